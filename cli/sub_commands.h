// move-sub and sort-subs: the order of one assembly's subs, as a drag or the sort of the window
// program changes it. They are the path commands move ITEM.FROM and sort ITEM --by length,
// spelled with the positions of the subs apart.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "model/project_model.h"
#include "tree/language.h"
#include "tree/tree_builder.h"

namespace ramulet {

// ITEM, and for move-sub FROM and TO, as positions the tree shows: ITEM among the root's
// children, FROM and TO among the nodes under ITEM, counted from 1; TO may be 0 for ITEM's own
// node (a drop there goes before its first sub).
struct SubCommand {
    bool move = false;  // move-sub; otherwise sort-subs
    int item = 0;
    int from = 0;
    int to = 0;
    bool after = false;
};

// Reads the positions given after FILE. Writes why and gives nullopt when one is no number.
std::optional<SubCommand> parseSubCommand(bool move, const std::vector<std::string>& positions,
                                          bool after, std::ostream& err, Language language);

// Carries the command out on the loaded project and rebuilds `tree`. nullopt when the project
// is to be saved; otherwise the exit status, after the message: 2 for a position that does not
// exist (naming the valid positions), 1 for a refusal (the window's status text).
std::optional<int> runSubCommand(const SubCommand& command, ProjectModel& model,
                                 ProgramTreeContent& tree, std::ostream& out, std::ostream& err,
                                 Language language);

}  // namespace ramulet
