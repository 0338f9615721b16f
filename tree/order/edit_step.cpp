#include "tree/order/edit_step.h"

#include <utility>

#include "tree/order/list_kinds.h"
#include "tree/order/list_source.h"

namespace ramulet {

bool applyStep(ProjectModel& model, const EditStep& step, StepDirection direction) {
    return sourceOf(step.scope.kind)
        .reorder(model, step.scope,
                 direction == StepDirection::kForward ? step.change : step.change.inverse());
}

EditStep inverseStep(const EditStep& step) {
    EditStep back{step.scope,      step.change.inverse(), step.report,
                  step.focusAfter, step.focusBefore,      step.meaning};
    StepMeaning& meaning = back.meaning;
    switch (step.meaning.action) {
        case StepMeaning::Action::kMove:
            if (meaning.moved.size() <= 1) {
                std::swap(meaning.place, meaning.formerPlace);
                std::swap(meaning.anchor, meaning.formerAnchor);
                break;
            }
            [[fallthrough]];  // a block came from several places: taken back as an arrangement
        case StepMeaning::Action::kSort:
        case StepMeaning::Action::kArrange: {
            // Taken back, the list goes into the order it had before: the values before the step
            // are the order after the inverse, and the order after the step the one before it.
            std::vector<ObjectId> after = step.meaning.order;
            step.change.applyTo(after);
            meaning.action = StepMeaning::Action::kArrange;
            meaning.order = std::move(after);
            break;
        }
    }
    return back;
}

std::optional<Reordering> shownChange(const ProjectModel& model, const EditStep& step,
                                      StepDirection direction) {
    return sourceOf(step.scope.kind)
        .shownChange(model, step.scope,
                     direction == StepDirection::kForward ? step.change : step.change.inverse());
}

}  // namespace ramulet
