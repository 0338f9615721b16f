// Which list of the order engine a node's children make: the root's program items, an
// assembly's subs, or the items of the groups "全局变量", "自定义数据类型" and "Dll命令".
// Nodes are named by their paths of 1-based positions as the tree shows them; the root's path
// is empty.
#pragma once

#include <optional>
#include <span>

#include "container/bytes.h"

#include "model/program_section.h"
#include "tree/move_refusal.h"
#include "tree/order_scope.h"
#include "tree/tree_node.h"

namespace ramulet {

// The scope of the children of the node at `path` under `root` (the tree built from `working`),
// or nullopt when the engine does not reorder them (or there is no such node).
std::optional<OrderScope> childScope(const ProgramSection& working, const TreeNode& root,
                                     std::span<const int> path);

// The scope of a group node's items, by the group node's tag.
std::optional<OrderScope> groupScope(TreeNodeTag groupTag);

// The may-begin-drag rule over every list: a node at `level` (the root being 1) carrying `tag`
// under a parent carrying `parentTag` may start a drag when it is a program item, a sub of a
// program item (sub_moves.h) or an item of the groups of global variables, data types and DLL
// commands. nullopt for yes, else why not.
std::optional<MoveRefusal> dragRefusalKindInLists(int level, TreeNodeTag tag,
                                                  TreeNodeTag parentTag);
// The same as the status text that says why not.
std::optional<Text> dragRefusalInLists(int level, TreeNodeTag tag, TreeNodeTag parentTag);

}  // namespace ramulet
