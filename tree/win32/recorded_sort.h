// Sorting the list under the selected node from the tree's context menu, by name or by the byte
// length of the names, recorded as one step of the edit history: the program items under the
// root, a program item's subs, or the items of the groups "全局变量", "自定义数据类型" and
// "Dll命令".
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <optional>

#include "model/project_model.h"
#include "tree/edit_history.h"
#include "tree/order_scope.h"
#include "tree/status_tip.h"
#include "tree/win32/program_tree.h"

namespace ramulet {

// The list whose items are the selected node's children, when the engine sorts it.
std::optional<OrderScope> sortScopeOfSelected(const ProgramTree& tree,
                                              const ProgramSection& working);

// Whether a sort applies to the selected node: it holds a list of at least two items (for
// subs, under a program item).
bool canSortSelectedList(const ProgramTree& tree, const ProgramSection& working);

// Sorts the list under the selected node by `key` (order_engine.h: for subs only the idList
// changes), records the change in `history` and says in the tip what happened: sorted, already
// in order, or refused and why. The tree is not touched; the step, when the order changed, is
// for the caller to show (showStep).
std::optional<EditStep> sortSelectedList(const ProgramTree& tree, ProjectModel& model,
                                         const StatusTip& tip, EditHistory& history, SortKey key);

}  // namespace ramulet
