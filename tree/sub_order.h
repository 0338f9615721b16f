// The subs that an assembly's node shows, and in which order.
//
// A sub belongs to the assembly whose id its ownerId names. When several assemblies share an id,
// the first of them in the table shows all those subs and the others show none; a sub whose
// owner is no assembly is shown nowhere.
//
// The sub table is in creation order. The order in which the author arranged an assembly's subs
// in the language's own editor is kept in the assembly's idList, as the subs' ids. So a node
// shows first the subs whose id stands in its idList, by the place where the id first occurs
// there, then the subs whose id is missing from it, in table order. Subs that share an id keep
// their table order among themselves. Showing this order changes nothing in the file.
#pragma once

#include <cstddef>
#include <vector>

#include "model/program_section.h"

namespace ramulet {

// Indexes into `program.subs`, one list per assembly of `program.assemblies`, each in the order
// the assembly's node shows its subs.
std::vector<std::vector<size_t>> shownSubs(const ProgramSection& program);

// The same for one assembly (an index into `program.assemblies`); empty when it is out of range.
std::vector<size_t> shownSubsOf(const ProgramSection& program, size_t assembly);

// The same, as the node would show them if the assembly's idList were `idList`: the order of
// another moment of an undo or redo.
std::vector<size_t> shownSubsOf(const ProgramSection& program, size_t assembly,
                                const std::vector<int32_t>& idList);

}  // namespace ramulet
