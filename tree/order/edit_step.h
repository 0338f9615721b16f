// A change of order as the engine decides it: the list it reorders, the change itself, what it
// did in words and in ids. Carried out and taken back on the model by the list's source, so a
// step costs a few words for a move and one word per item for a sort, never copies of records.
#pragma once

#include <optional>

#include "container/bytes.h"
#include "model/project_model.h"
#include "tree/order/order_scope.h"
#include "tree/order/reordering.h"

namespace ramulet {

struct EditStep {
    OrderScope scope;
    Reordering change;  // of the stored list, from the order before the step to the order after
    Text report;        // what the step did, GBK (the move report, or the sort's name)
    // The place in the shown list of the item the step is about, before and after it: selected
    // in the tree when the step is taken back or made again. None for a step about no one item.
    std::optional<size_t> focusBefore;
    std::optional<size_t> focusAfter;
    // What the step did, by ids, so that it can be made again on a changed file.
    StepMeaning meaning;
};

enum class StepDirection { kForward, kBack };

// Puts the step's list in `model` into the order after the step (forward) or before it (back).
// False, with nothing changed, when the list is not one the step fits (another length, or no
// owner at the step's place).
[[nodiscard]] bool applyStep(ProjectModel& model, const EditStep& step, StepDirection direction);

// The step's inverse: the change taken back, with its meaning turned around.
EditStep inverseStep(const EditStep& step);

// How the shown items of the step's list change places when the step has just been made
// (forward) or taken back (back) in `model`: what the tree does to the nodes that show the list.
// Nullopt when that cannot be told (the list no longer fits the step).
std::optional<Reordering> shownChange(const ProjectModel& model, const EditStep& step,
                                      StepDirection direction);

}  // namespace ramulet
