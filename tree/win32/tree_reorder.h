// Reordering nodes of the tree box in place, and showing a step of the edit history there.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "tree/edit_history.h"
#include "tree/win32/program_tree.h"
#include "tree/reordering.h"

namespace ramulet {

// Puts the first change.size() children of `parent` into the new order. Each item keeps its
// subtree, texts, tags, expanded state and selection; the children after them keep their
// places. False, with nothing changed, when `parent` has fewer children than that.
bool reorderChildren(ProgramTree& tree, HTREEITEM parent, const Reordering& change);

// Shows a step that has just been taken back (kBack) or made again (kForward) on the model: the
// nodes of its list are reordered as the model now has them, the root is expanded, and the item
// the step is about is selected and scrolled into view. False when the tree cannot show the
// step by reordering (the caller then rebuilds the tree from the model), and for a step of an
// assembly's subs, which sub_tree_reorder.h shows.
bool showStep(ProgramTree& tree, const EditStep& step, StepDirection direction);

}  // namespace ramulet
