/*
 * Carries steps out on the model, shows them, and records them only after both succeed. commitStep
 * puts its one step in a vector for commitSteps. When a step does not fit, or show returns false,
 * the steps already made are taken back and the out-of-step refusal is returned. commitMadeSteps
 * only records and reports.
 */
#include "tree/history/commit_step.h"

#include <utility>

#include "tree/order/move_refusal.h"

namespace ramulet {

namespace {

CommitAnswer outOfStep() {
    return CommitAnswer{false, refusalText(MoveRefusal::kOutOfStep).gbk()};
}

// Takes back the first `count` of `steps`, the last first: each was made on the order the one
// before it left.
void takeBack(ProjectModel& model, const std::vector<EditStep>& steps, size_t count) {
    // With steps A, B, C and C failing, count is 2, so B goes back, then A; the step that failed
    // is not taken back.
    while (count > 0) {
        --count;
        (void)applyStep(model, steps[count], StepDirection::kBack);
    }
}

}  // namespace

CommitAnswer commitStep(ProjectModel& model, EditHistory* history, EditStep step,
                        const ShowSteps& show) {
    std::vector<EditStep> steps;
    steps.push_back(std::move(step));
    return commitSteps(model, history, std::move(steps), show);
}

CommitAnswer commitSteps(ProjectModel& model, EditHistory* history, std::vector<EditStep> steps,
                         const ShowSteps& show) {
    for (size_t done = 0; done < steps.size(); ++done) {
        if (applyStep(model, steps[done], StepDirection::kForward))
            continue;
        takeBack(model, steps, done);
        return outOfStep();
    }
    if (show && !show(steps)) {
        takeBack(model, steps, steps.size());
        return outOfStep();
    }
    return commitMadeSteps(history, std::move(steps));
}

CommitAnswer commitMadeSteps(EditHistory* history, std::vector<EditStep> steps) {
    if (steps.empty())
        return CommitAnswer{};
    // The answer is built before the steps are moved into the history.
    CommitAnswer answer{true, steps.back().report};
    if (history != nullptr)
        history->recordGroup(std::move(steps));
    return answer;
}

}  // namespace ramulet
