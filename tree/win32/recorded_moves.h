// The move rules of the tree box, with every accepted move also recorded as a step of the edit
// history, and the keyboard's moves one place up or down through the same rules and the same
// drop as a drag.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>

#include "model/project_model.h"
#include "tree/edit_history.h"
#include "tree/win32/program_tree.h"
#include "tree/status_tip.h"

namespace ramulet {

// Registers checkMovable, applyMoveToModel and reportMove as the tree's drag handlers, as
// installMoveHandlers does, and records each move they carry out in `history` with its report;
// `recorded` is called after each. `tree`, `model` and `history` are not owned and must outlive
// the registration.
void installRecordedMoveHandlers(ProgramTree& tree, ProjectModel& model, StatusTip tip,
                                 EditHistory& history, std::function<void()> recorded);

enum class KeyboardMove { kUp, kDown };

// Moves the selected item (a program item, or a sub within its assembly) one place up (before
// the item above it) or down (after the item below it), as a drop there would. The
// may-begin-drag rule is asked first, so an item that cannot be dragged shows the same refusal;
// at either end of the program items, or of the assembly's subs, nothing moves and the tip says
// why. True when the item moved.
bool moveSelectedItem(ProgramTree& tree, const StatusTip& tip, KeyboardMove direction);

// Whether moveSelectedItem would move the selected item (for the context menu), asked quietly.
bool canMoveSelectedItem(const ProgramTree& tree, KeyboardMove direction);

}  // namespace ramulet
