// The move rules of the program tree: which items may be dragged, how an accepted drop is
// mirrored in the project model, and the report after a move.
//
// The top-level program items (assemblies, window assemblies, classes) move among themselves.
// They are the first children of the root "程序数据", in the order of the working assembly
// list, so a node's place among its siblings is its record's place in the list. A sub moves
// within its assembly only, which changes the order of the ids in that assembly's idList
// (sub_moves.h); a global variable, a data type or a DLL command within its group, which
// changes the order of that table's records. The order engine (order_engine.h) decides every
// drop below the root's children. Refusals are reported through the status tip and leave tree and
// model as they were.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <optional>

#include "model/project_model.h"
#include "tree/edit_history.h"
#include "tree/status_tip.h"
#include "tree/win32/program_tree.h"

namespace ramulet {

// The may-begin-drag rule: yes for a program item directly under the root, for a sub directly
// under a program item and for an item of one of the three groups; otherwise shows why not and
// says no.
bool checkMovable(const ProgramTree& tree, const StatusTip& tip, HTREEITEM dragged);

// The list the item stands in: the program items for a node directly under the root, an
// assembly's subs or a group's items for a node under one of those. Nullopt for any other node.
std::optional<OrderScope> listScopeOf(const ProgramTree& tree, const ProgramSection& working,
                                      HTREEITEM item);

// What the before-drop rule did.
struct DropDecision {
    bool proceed = false;  // the model has followed; the tree carries the drop out
    // The change of order made in the model, when there is one (a program item dropped onto
    // the root while it is first already changes nothing, and the tree still redraws it).
    std::optional<EditStep> step;
};

// The before-drop rule. For a program item: moves its AssemblyRecord in the working program
// section to where the tree is about to put the node. For a sub: moves its id in its
// assembly's idList. For a group's item: moves its record in its table. Rewrites target and after
// for the tree where the drop is expressed differently (a drop onto the parent node goes before its
// first child, a downward drop before a node goes after the one above it). Shows why a drop is
// refused and does not proceed, with the model unchanged; a drop below the root's children that
// changes nothing does not proceed either, quietly.
DropDecision applyDropToModel(const ProgramTree& tree, ProjectModel& model, const StatusTip& tip,
                              HTREEITEM& dragged, HTREEITEM& target, bool& after);

// applyDropToModel as a yes or no.
bool applyMoveToModel(const ProgramTree& tree, ProjectModel& model, const StatusTip& tip,
                      HTREEITEM& dragged, HTREEITEM& target, bool& after);

// The after-drop report: the kinds and texts of the moved copy and of the target. Always yes,
// so that the tree deletes the dragged item.
bool reportMove(const ProgramTree& tree, const StatusTip& tip, HTREEITEM target, HTREEITEM newItem);

// Registers the three rules as the tree's may-begin-drag, before-drop and after-drop handlers.
// `tree` and `model` are not owned and must outlive the registration.
void installMoveHandlers(ProgramTree& tree, ProjectModel& model, StatusTip tip);

}  // namespace ramulet
