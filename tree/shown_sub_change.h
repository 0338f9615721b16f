// How a change of one assembly's idList reorders the subs its node shows, so that the tree box
// shows an undo, a redo or a sort of those subs by reordering the node's children in place.
#pragma once

#include <optional>

#include "model/program_section.h"
#include "tree/edit_history.h"
#include "tree/reordering.h"

namespace ramulet {

// `working` is the section just after `step` was made (kForward) or taken back (kBack). The
// change from the order the step's assembly node showed before that to the order it shows now,
// over the node's children. Nullopt when the step is not one of an assembly's subs or no longer
// fits the section.
std::optional<Reordering> shownSubsChange(const ProgramSection& working, const EditStep& step,
                                          StepDirection direction);

}  // namespace ramulet
