/*
 * Records reordering steps on a program section and replays them in either direction. Each
 * EditStep holds a Reordering for one scope, and applyStep applies it, or its inverse, to the
 * matching list. EditHistory keeps steps_, applied_ as the number of steps in effect, saved_ as
 * the number that matches the saved file (or none when that is unknown), and lost_, which is set
 * when a failed replay emptied the history. record drops any redo tail, and undo and redo clear
 * lost_ before they try.
 */
#include "tree/edit_history.h"

#include <utility>

#include "tree/edit_texts.h"
#include "tree/name_length_sort.h"
#include "tree/order_engine.h"

namespace ramulet {

// Positions are counted from 1. With count 5, from 2, to 4 and after, before is 5 and destination
// is 4, giving moveOne(5, 1, 3). With from 4 and before 2, destination stays 2, giving moveOne(5,
// 3, 1). A move that changes nothing yields no step.
std::optional<EditStep> topLevelMoveStep(size_t count, int from, int to, bool after, Text report) {
    if (from < 1 || to < 1 || static_cast<size_t>(from) > count || static_cast<size_t>(to) > count)
        return std::nullopt;
    // The place, counted before the move, in front of which the item goes; once it has left
    // its own place, every place after that is one less.
    const size_t before = static_cast<size_t>(after ? to + 1 : to);
    const size_t source = static_cast<size_t>(from);
    const size_t destination = before > source ? before - 1 : before;
    std::optional<Reordering> change = Reordering::moveOne(count, source - 1, destination - 1);
    if (!change || change->isIdentity())
        return std::nullopt;
    return EditStep{{}, std::move(*change), std::move(report), source - 1, destination - 1, {}};
}

// The meaning lists the assembly ids in their order before the sort. first is 0 unless there are
// no assemblies.
EditStep topLevelSortStep(const std::vector<AssemblyRecord>& assemblies) {
    // An exchange sort of places always yields a whole permutation.
    Reordering change = Reordering::fromSources(nameLengthSortOrder(assemblies))
                            .value_or(Reordering(assemblies.size()));
    std::optional<size_t> first;
    if (!assemblies.empty())
        first = 0;
    StepMeaning meaning;
    meaning.action = StepMeaning::Action::kSort;
    meaning.order.reserve(assemblies.size());
    for (const AssemblyRecord& a : assemblies)
        meaning.order.push_back(a.key.id);
    return EditStep{{}, std::move(change), edittext::kSortReport, first, first, std::move(meaning)};
}

// Returns false when the assembly index is past the end or when applyTo fails.
bool applyStep(ProgramSection& working, const EditStep& step, StepDirection direction) {
    const Reordering change =
        direction == StepDirection::kForward ? step.change : step.change.inverse();
    switch (step.scope.kind) {
        case OrderScope::Kind::kTopLevelItems:
            return change.applyTo(working.assemblies);
        case OrderScope::Kind::kSubsOfAssembly:
            if (step.scope.assembly >= working.assemblies.size())
                return false;
            return change.applyTo(working.assemblies[step.scope.assembly].idList);
        case OrderScope::Kind::kGlobals:
            return change.applyTo(working.globals);
        case OrderScope::Kind::kDataTypes:
            return change.applyTo(working.dataTypes);
        case OrderScope::Kind::kDllCommands:
            return change.applyTo(working.dllCommands);
    }
    return false;
}

void EditHistory::reset() {
    steps_.clear();
    applied_ = 0;
    saved_ = 0;
    lost_ = false;
}

void EditHistory::record(EditStep step) {
    // A saved point inside the tail that is about to be erased can no longer be reached, so it
    // becomes unknown.
    if (saved_ && *saved_ > applied_)
        saved_.reset();
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(applied_), steps_.end());
    steps_.push_back(std::move(step));
    applied_ = steps_.size();
    lost_ = false;
}

// The returned pointer points into steps_ and stays valid only until the next record, reset,
// startFrom or dropAll. A failed replay empties the whole history.
const EditStep* EditHistory::undo(ProgramSection& working) {
    lost_ = false;
    if (!canUndo())
        return nullptr;
    const EditStep& step = steps_[applied_ - 1];
    if (!applyStep(working, step, StepDirection::kBack)) {
        dropAll();
        return nullptr;
    }
    --applied_;
    return &step;
}

const EditStep* EditHistory::redo(ProgramSection& working) {
    lost_ = false;
    if (!canRedo())
        return nullptr;
    const EditStep& step = steps_[applied_];
    if (!applyStep(working, step, StepDirection::kForward)) {
        dropAll();
        return nullptr;
    }
    ++applied_;
    return &step;
}

// Returns the steps that lead from the saved state to the current one. With saved 5 and applied 3,
// these are the inverses of steps_[4] and then steps_[3].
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

// Every given step counts as applied, and reset leaves saved_ at 0, so the state before all of
// them counts as the saved one.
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
