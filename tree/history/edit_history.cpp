#include "tree/history/edit_history.h"

#include <utility>

#include "tree/order/edit_step.h"

namespace ramulet {

void EditHistory::reset() {
    steps_.clear();
    applied_ = 0;
    saved_ = 0;
    lost_ = false;
}

void EditHistory::record(EditStep step) {
    if (saved_ && *saved_ > applied_)
        saved_.reset();
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(applied_), steps_.end());
    steps_.push_back(std::move(step));
    applied_ = steps_.size();
    lost_ = false;
}

const EditStep* EditHistory::undo(ProjectModel& model) {
    lost_ = false;
    if (!canUndo())
        return nullptr;
    const EditStep& step = steps_[applied_ - 1];
    if (!applyStep(model, step, StepDirection::kBack)) {
        dropAll();
        return nullptr;
    }
    --applied_;
    return &step;
}

const EditStep* EditHistory::redo(ProjectModel& model) {
    lost_ = false;
    if (!canRedo())
        return nullptr;
    const EditStep& step = steps_[applied_];
    if (!applyStep(model, step, StepDirection::kForward)) {
        dropAll();
        return nullptr;
    }
    ++applied_;
    return &step;
}

std::optional<std::vector<EditStep>> EditHistory::unsavedSteps() const {
    if (!saved_)
        return std::nullopt;
    std::vector<EditStep> steps;
    if (applied_ >= *saved_) {
        steps.assign(steps_.begin() + static_cast<std::ptrdiff_t>(*saved_),
                     steps_.begin() + static_cast<std::ptrdiff_t>(applied_));
        return steps;
    }
    for (size_t i = *saved_; i > applied_; --i)
        steps.push_back(inverseStep(steps_[i - 1]));
    return steps;
}

void EditHistory::startFrom(std::vector<EditStep> steps) {
    reset();
    steps_ = std::move(steps);
    applied_ = steps_.size();
}

void EditHistory::dropAll() {
    // The order on screen is what it is; whether it is the saved one is no longer known.
    steps_.clear();
    applied_ = 0;
    saved_.reset();
    lost_ = true;
}

}  // namespace ramulet
