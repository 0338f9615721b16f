// Sorting the subs of the selected program item by the byte length of their names, from the
// tree's context menu, recorded as one step of the edit history.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <optional>

#include "model/project_model.h"
#include "tree/edit_history.h"
#include "tree/win32/program_tree.h"
#include "tree/status_tip.h"

namespace ramulet {

// Whether the sort applies to the selected node: a program item with at least two subs.
bool canSortSubsOfSelectedItem(const ProgramTree& tree);

// Sorts the subs of the selected program item (sub_moves.h: only its idList changes), records
// the change in `history` and says in the tip what happened: sorted, already in order, or
// refused and why. The tree is not touched; the step, when the order changed, is for the caller
// to show (showSubStep).
std::optional<EditStep> sortSubsOfSelectedItem(const ProgramTree& tree, ProjectModel& model,
                                               const StatusTip& tip, EditHistory& history);

}  // namespace ramulet
