// Reordering nodes of the tree box in place, and showing a step of the edit history there: one
// way for every list the order engine knows and every kind of step (a move, a sort, an undo, a
// redo).
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "model/project_model.h"
#include "tree/order/edit_step.h"
#include "tree/order/order_scope.h"
#include "tree/order/reordering.h"
#include "tree/win32/program_tree.h"

namespace ramulet {

// Puts the first change.size() children of `parent` into the new order. Each item keeps its
// subtree, texts, tags, expanded state and selection; the children after them keep their
// places. False, with nothing changed, when `parent` has fewer children than that.
bool reorderChildren(ProgramTree& tree, HTREEITEM parent, const Reordering& change);

// The node whose children show the list of `scope`, as the engine maps nodes to lists: the root
// for the program items, the program item's node for its subs, the group node for a group's
// items. Null when the tree shows no such node (a group that is empty, or a tree out of step
// with `model`).
HTREEITEM listNode(const ProgramTree& tree, const ProjectModel& model, const OrderScope& scope);

// Whether the children of `node` carry the ids of the list of `scope` in `model`, in that order
// (for the program items: the root's first children, before the groups): then a child's place
// is the item's place in the list.
bool showsList(const ProgramTree& tree, HTREEITEM node, const ProjectModel& model,
               const OrderScope& scope);

// Shows a step that has just been made (kForward) or taken back (kBack) in `model`: the nodes
// of its list are reordered as the model now shows them, the root is expanded, and the item the
// step is about is selected and scrolled into view (for a step about no one item, the list's
// node, expanded). False when the tree cannot show the step by reordering (the caller then
// rebuilds the tree from the model).
bool showStep(ProgramTree& tree, const ProjectModel& model, const EditStep& step,
              StepDirection direction);

}  // namespace ramulet
