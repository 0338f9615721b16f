// Sorting the top-level program items of the working program section. (Moving one is the move
// rule's: tree/top_level_move.h.)
#pragma once

#include <vector>

#include "model/project_model.h"

namespace ramulet {

// Exchange sort by the byte length of the names, shortest first; equal keys are not exchanged
// with each other but may be carried past one another.
void sortAssembliesByNameLength(std::vector<AssemblyRecord>& assemblies);

}  // namespace ramulet
