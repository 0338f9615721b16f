// The subs of an assembly in the tree box: whether a node shows the subs the model has under
// its assembly, and showing a change of their order (a move's undo or redo, a sort) by
// reordering the node's children in place.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "model/program_section.h"
#include "tree/edit_history.h"
#include "tree/win32/program_tree.h"

namespace ramulet {

// Whether the children of `node` carry the ids of the subs that the working assembly at
// `assembly` (0-based) shows, in that order: then a child's place is the sub's place.
bool showsModelSubs(const ProgramTree& tree, const ProgramSection& working, size_t assembly,
                    HTREEITEM node);

// Shows a step of one assembly's subs that has just been made (kForward) or taken back (kBack)
// in `working`: the children of the assembly's node are reordered as the model now shows them,
// the root is expanded, and the moved sub is selected and scrolled into view (for a sort, which
// is about no one sub, the assembly's node, expanded). False when the tree cannot show the step
// that way (the caller then rebuilds the tree from the model).
bool showSubStep(ProgramTree& tree, const ProgramSection& working, const EditStep& step,
                 StepDirection direction);

}  // namespace ramulet
