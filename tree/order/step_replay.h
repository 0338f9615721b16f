// Making steps again on a freshly loaded file, by what they meant (ids), not by places: after
// the file changed on disk, the places of a step may name other items, while its ids still
// name the same ones.
#pragma once

#include <optional>
#include <vector>

#include "model/project_model.h"
#include "tree/order/edit_step.h"
#include "tree/order/move_refusal.h"

namespace ramulet {

// Why a step could not be made again.
enum class LeftOutReason {
    kListGone,      // its list is no longer there (the assembly of subs is gone)
    kItemGone,      // an item it names is gone
    kIdNotUnique,   // an id it names stands more than once in the list
    kItemsChanged,  // the list holds other items than the order it puts them in
    kRefusedNow,    // the rules refuse it now (`refusal` says why)
    kNothingToDo,   // the list stands that way already
};

struct LeftOutStep {
    EditStep step;  // as it was given
    LeftOutReason reason = LeftOutReason::kNothingToDo;
    std::optional<MoveRefusal> refusal;  // for kRefusedNow
    Text text;  // GBK: the step's report and why it was left out, as the window names it
};

struct ReplayedSteps {
    std::vector<EditStep> made;  // as made again on the model, in order
    std::vector<LeftOutStep> leftOut;
};

// Makes each of `steps` again on `model`, in order, by its meaning. A step whose list or items
// are gone, whose ids are no longer unique in their list, that the rule refuses now or that
// would change nothing is left out; the others are carried out on `model`.
ReplayedSteps replaySteps(ProjectModel& model, const std::vector<EditStep>& steps);

}  // namespace ramulet
