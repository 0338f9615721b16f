/*
 * Keeps entries_ split by applied_: the entries before it are in effect, and the rest can be made
 * again. Recording first erases that redoable tail. Undo and redo carry one whole entry through
 * applyEntry, which makes all of its steps or none; when it fails, the whole history is dropped.
 * saved_ counts the entries in effect at the last load or save, and the step queries flatten
 * entries with stepsOf.
 */
#include "tree/history/edit_history.h"

#include <utility>

#include "tree/order/edit_step.h"

namespace ramulet {

namespace {

using Entry = std::vector<EditStep>;

// The steps of entries [begin, end), in the order they were made.
std::vector<EditStep> stepsOf(const std::vector<Entry>& entries, size_t begin, size_t end) {
    std::vector<EditStep> steps;
    for (size_t i = begin; i < end; ++i)
        steps.insert(steps.end(), entries[i].begin(), entries[i].end());
    return steps;
}

}  // namespace

void EditHistory::reset() {
    entries_.clear();
    applied_ = 0;
    saved_ = 0;
    lost_ = false;
}

void EditHistory::record(EditStep step) {
    Entry entry;
    entry.push_back(std::move(step));
    push(std::move(entry));
}

void EditHistory::recordGroup(std::vector<EditStep> steps) {
    if (!steps.empty())
        push(std::move(steps));
}

void EditHistory::push(Entry entry) {
    // With five entries, applied_ 3 and saved_ 4, the saved order lies in the tail about to be
    // erased and can no longer be reached. With saved_ 3 it is kept, and modified() turns true.
    if (saved_ && *saved_ > applied_)
        saved_.reset();
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(applied_), entries_.end());
    entries_.push_back(std::move(entry));
    applied_ = entries_.size();
    lost_ = false;
}

bool EditHistory::applyEntry(ProjectModel& model, const Entry& entry, StepDirection direction) {
    const bool forward = direction == StepDirection::kForward;
    const StepDirection undoDirection = forward ? StepDirection::kBack : StepDirection::kForward;
    // Forward from the first step, back from the last.
    for (size_t done = 0; done < entry.size(); ++done) {
        // For an undo of three steps, done 0, 1, 2 map to at 2, 1, 0.
        const size_t at = forward ? done : entry.size() - 1 - done;
        if (applyStep(model, entry[at], direction))
            continue;
        // The steps carried out so far are put back, so that the model is as it was.
        while (done > 0) {
            --done;
            (void)applyStep(model, entry[forward ? done : entry.size() - 1 - done], undoDirection);
        }
        return false;
    }
    return true;
}

std::span<const EditStep> EditHistory::undoEntry(ProjectModel& model) {
    // Cleared first, so lost() speaks only of this call.
    lost_ = false;
    if (!canUndo())
        return {};
    const Entry& entry = entries_[applied_ - 1];
    if (!applyEntry(model, entry, StepDirection::kBack)) {
        dropAll();
        return {};
    }
    --applied_;
    // The span points into entries_ and stays valid only until the next record, reset or drop.
    return entry;
}

std::span<const EditStep> EditHistory::redoEntry(ProjectModel& model) {
    lost_ = false;
    if (!canRedo())
        return {};
    const Entry& entry = entries_[applied_];
    if (!applyEntry(model, entry, StepDirection::kForward)) {
        dropAll();
        return {};
    }
    ++applied_;
    return entry;
}

const EditStep* EditHistory::undo(ProjectModel& model) {
    const std::span<const EditStep> steps = undoEntry(model);
    return steps.empty() ? nullptr : &steps.front();
}

const EditStep* EditHistory::redo(ProjectModel& model) {
    const std::span<const EditStep> steps = redoEntry(model);
    return steps.empty() ? nullptr : &steps.back();
}

std::vector<EditStep> EditHistory::stepsInEffect() const {
    return stepsOf(entries_, 0, applied_);
}

std::optional<std::vector<EditStep>> EditHistory::savedSteps() const {
    if (!saved_)
        return std::nullopt;
    return stepsOf(entries_, 0, *saved_);
}

std::optional<std::vector<EditStep>> EditHistory::unsavedSteps() const {
    if (!saved_)
        return std::nullopt;
    // If the saved point is at or before now, the answer is the steps of entries [saved_,
    // applied_). Otherwise, with saved_ 3 and applied_ 1, entries 2 then 1 are walked, each from
    // its last step, giving the inverse steps in the order that reverts them.
    if (applied_ >= *saved_)
        return stepsOf(entries_, *saved_, applied_);
    std::vector<EditStep> steps;
    for (size_t i = *saved_; i > applied_; --i) {
        const Entry& entry = entries_[i - 1];
        for (auto step = entry.rbegin(); step != entry.rend(); ++step)
            steps.push_back(inverseStep(*step));
    }
    return steps;
}

void EditHistory::startFrom(std::vector<EditStep> steps) {
    reset();
    // reset leaves saved_ at 0 and push never clears it here, so all of these steps count as
    // unsaved.
    for (EditStep& step : steps)
        record(std::move(step));
}

void EditHistory::dropAll() {
    // The order on screen is what it is; whether it is the saved one is no longer known.
    entries_.clear();
    applied_ = 0;
    // With saved_ empty, modified() stays true, and savedSteps and unsavedSteps return nullopt.
    saved_.reset();
    lost_ = true;
}

}  // namespace ramulet
