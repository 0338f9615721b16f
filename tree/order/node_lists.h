// The lists as the program tree shows them: which list the children of a node make, whether a
// node may start a move, and moves and sorts asked of nodes. The window's tree box and the
// command line name nodes the same way, so both ask here and nowhere else.
//
// The root's children are the top-level program items (in the order of the working list), then
// the group nodes; each program item's children are its subs; a group node's children are its
// list's items: the global variables, data types, DLL commands, windows and constants, and one
// level further down, under "资源表", the sounds and the pictures. A group node is told by its
// group (tree_node.h): several share a tag.
#pragma once

#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "container/bytes.h"
#include "model/project_model.h"
#include "tree/order/order_engine.h"
#include "tree/tree_node.h"

namespace ramulet {

// One node on the way down from the root: its place among its siblings (from 1), its tag, its
// text (GBK) and, for a group node or a heading, which one it is.
struct NodeStep {
    int position = 0;
    TreeNodeTag tag = 0;
    Text text;
    NodeGroup group = NodeGroup::kNone;

    bool operator==(const NodeStep&) const = default;
};
// A node, by the steps from one of the root's children down to it; the root's is empty.
using NodeAddress = std::vector<NodeStep>;
using NodeSpan = std::span<const NodeStep>;

// The list the children of a node show; otherwise why they cannot be reordered (kCannotMove
// where they are no list at all, kOutOfStep where the node is not the program item the model has
// there, or the refusal of a list that keeps its order).
using NodeList = std::variant<OrderScope, MoveRefusal>;
NodeList listUnder(const ProjectModel& model, NodeSpan node);

// The may-begin-drag rule: nullopt when the node may start a move, else why not. `siblings` is
// how many children its parent has.
std::optional<MoveRefusal> dragRefusal(const ProjectModel& model, NodeSpan node, int siblings);
// The status text of such a refusal: a list of a damaged section names the section.
Text dragRefusalText(const ProjectModel& model, NodeSpan node, MoveRefusal kind);

// The drop of the node `dragged` (among `siblings` children of its parent) onto `target`: before
// or after it when it is a sibling, first when it is the parent, refused when it is elsewhere.
OrderOutcome decideDrop(const ProjectModel& model, NodeSpan dragged, int siblings, NodeSpan target,
                        bool after);

// A key move of the node within its list.
OrderOutcome decideKeyMoveAt(const ProjectModel& model, NodeSpan node, int siblings, KeyMove move,
                             int places = 1);

// The same for a block: the children of `parent` at the positions `block` (from 1; `parent`
// has `siblings` children) moved together (order_engine.h, decideBlockMove). A single position
// is the move of that node.
OrderOutcome decideBlockDrop(const ProjectModel& model, NodeSpan parent, std::span<const int> block,
                             int siblings, NodeSpan target, bool after);
OrderOutcome decideBlockKeyMoveAt(const ProjectModel& model, NodeSpan parent,
                                  std::span<const int> block, int siblings, KeyMove move,
                                  int places = 1);

// The sort of the children of `node`.
OrderOutcome decideSortUnder(const ProjectModel& model, NodeSpan node, SortKey key);

// The address of the node at `path` (positions from 1) under `root`, or nullopt when the path
// leaves the tree.
std::optional<NodeAddress> addressOf(const TreeNode& root, std::span<const int> path);

}  // namespace ramulet
