// The order of the automatic sort: the top-level items by the byte length of their names,
// shortest first, as the exchange sort makes it.
#pragma once

#include <cstddef>
#include <vector>

#include "model/program_section.h"

namespace ramulet {

// Entry i of the sorted list is entry result[i] of `assemblies`. For i from the first place to
// the last, and j from the place after i to the last, the entries at i and j are exchanged when
// the name at i is longer than the name at j; equal lengths are never exchanged with each
// other, but one may be carried past another by an exchange with a third.
std::vector<size_t> nameLengthSortOrder(const std::vector<AssemblyRecord>& assemblies);

}  // namespace ramulet
