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

// A path, or a range of paths: the nodes from `first` to the sibling at position `last`.
struct NodeRange {
    NodePath first;
    int last = 0;  // the last position of `first` for a single path

    bool operator==(const NodeRange&) const = default;
};

// Several nodes of one list: paths and ranges of paths joined by commas, "3.2,3.5,3.7-3.9" (a
// range names the nodes from its first path to its last, which differ in their last position
// alone, the first not after the last). nullopt when the text is no such list.
std::optional<std::vector<NodeRange>> parseNodePaths(const std::string& text);

// Drops the nodes at `from` (one node, or several of one list moved as one block in their
// present order) before the node at `to` (after it with `after`), or onto their parent when `to`
// is it (then first; `after` counts for nothing). nullopt when the project is to be saved;
// otherwise the exit status after the message: 2 for a path that names no node (with the
// positions there are) or nodes of two lists, 1 for a refusal (the window's status text).
std::optional<int> runPathMove(ProjectModel& model, ProgramTreeContent& tree,
                               const std::vector<NodeRange>& from, const NodePath& to, bool after,
                               std::ostream& out, std::ostream& err,
                               Language language = Language::kEnglish);

// Sorts the children of the node at `node` by `key`, with the same exit statuses.
std::optional<int> runPathSort(ProjectModel& model, ProgramTreeContent& tree, const NodePath& node,
                               SortKey key, std::ostream& out, std::ostream& err,
                               Language language = Language::kEnglish);

}  // namespace ramulet
