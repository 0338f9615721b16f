// The move rules of the tree box, with every accepted move also recorded as a step of the edit
// history, and the moves of the keyboard and the context menu (up, down, by a page, to the
// first or the last place) through the same rules and the same drop as a drag.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>

#include "model/project_model.h"
#include "tree/edit_history.h"
#include "tree/order_engine.h"
#include "tree/status_tip.h"
#include "tree/win32/program_tree.h"

namespace ramulet {

// Registers checkMovable, applyMoveToModel and reportMove as the tree's drag handlers, as
// installMoveHandlers does, and records each move they carry out in `history` with its report;
// `recorded` is called after each. `tree`, `model` and `history` are not owned and must outlive
// the registration.
void installRecordedMoveHandlers(ProgramTree& tree, ProjectModel& model, StatusTip tip,
                                 EditHistory& history, std::function<void()> recorded);

// Moves the selected item (a program item, a sub within its assembly, an item within its group)
// as the order engine's key move decides (order_engine.h): up or down by `places`, stopping at
// the list's end, or to its first or last place. The move is the drop of a drag onto the
// sibling it passes (onto the list's own node for the first place), so it runs the tree's drop
// handlers, which apply it to `working` and record it. An item that cannot be dragged shows the
// same refusal; at the end of its list nothing moves and the tip says why. True when it moved.
bool moveSelectedItem(ProgramTree& tree, const ProgramSection& working, const StatusTip& tip,
                      KeyMove move, int places = 1);

// Whether moveSelectedItem would move the selected item (for the context menu), asked quietly.
bool canMoveSelectedItem(const ProgramTree& tree, const ProgramSection& working, KeyMove move);

}  // namespace ramulet
