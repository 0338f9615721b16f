// move and sort on nodes named by their paths: 1-based positions as the tree shows them,
// joined by dots ("3" is the root's third child, "3.2" the second child of that; "0" is the
// root). The lists are the order engine's: the root's program items, an assembly's subs, and
// the items of the groups of global variables, data types and DLL commands.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "model/project_model.h"
#include "tree/language.h"
#include "tree/order/order_scope.h"
#include "tree/tree_builder.h"

namespace ramulet {

using NodePath = std::vector<int>;

// "0" is the root (an empty path); otherwise whole numbers joined by dots. nullopt when the text
// is no path. A 0 inside a longer path is kept: it names no node.
std::optional<NodePath> parseNodePath(const std::string& text);

// Drops the node at `from` before the node at `to` (after it with `after`), or onto its parent
// when `to` is `from`'s parent (then first; `after` counts for nothing). nullopt when the project
// is to be saved; otherwise the exit status after the message: 2 for a path that names no node
// (with the positions there are), 1 for a refusal (the window's status text).
std::optional<int> runPathMove(ProjectModel& model, ProgramTreeContent& tree, const NodePath& from,
                               const NodePath& to, bool after, std::ostream& out, std::ostream& err,
                               Language language = Language::kEnglish);

// Sorts the children of the node at `node` by `key`, with the same exit statuses.
std::optional<int> runPathSort(ProjectModel& model, ProgramTreeContent& tree, const NodePath& node,
                               SortKey key, std::ostream& out, std::ostream& err,
                               Language language = Language::kEnglish);

}  // namespace ramulet
