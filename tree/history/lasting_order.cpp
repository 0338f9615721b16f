#include "tree/history/lasting_order.h"

#include <algorithm>
#include <utility>

namespace ramulet {

namespace {

bool contains(const std::vector<ListKey>& lists, const ListKey& list) {
    return std::find(lists.begin(), lists.end(), list) != lists.end();
}

// The steps of `steps` in `lists` (`inside`), or in no list of them, in their order.
std::vector<EditStep> stepsOf(const std::vector<EditStep>& steps, const std::vector<ListKey>& lists,
                              bool inside) {
    std::vector<EditStep> chosen;
    for (const EditStep& step : steps) {
        if (contains(lists, listKeyOf(step)) == inside)
            chosen.push_back(step);
    }
    return chosen;
}

// `model` with `steps` taken back, the last first: the order they were made on. Nullopt when
// one does not fit.
std::optional<ProjectModel> beforeSteps(const ProjectModel& model,
                                        const std::vector<EditStep>& steps) {
    ProjectModel earlier = model;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (!applyStep(earlier, *step, StepDirection::kBack))
            return std::nullopt;
    }
    return earlier;
}

}  // namespace

void LastingOrder::reset() {
    kept_.clear();
    bases_.clear();
    saved_.reset();
}

std::vector<EditStep> LastingOrder::stepsSinceOpening(const EditHistory& history) const {
    std::vector<EditStep> steps = kept_;
    const std::vector<EditStep> inEffect = history.stepsInEffect();
    steps.insert(steps.end(), inEffect.begin(), inEffect.end());
    return steps;
}

void LastingOrder::saved(const ProjectModel& model, const EditHistory& history) {
    Saved saved{stepsSinceOpening(history), {}};
    std::vector<ListKey> lists;
    for (const EditStep& step : saved.steps) {
        if (const ListKey list = listKeyOf(step); !contains(lists, list))
            lists.push_back(list);
    }
    // A list first changed since the last read: its order before the steps is the order at the
    // history's start, made once for all such lists.
    std::optional<std::optional<ProjectModel>> atStart;
    std::vector<ListBase> bases;
    for (const ListKey& list : lists) {
        std::optional<std::vector<ObjectId>> now = shownIdsOf(model, list);
        if (!now)
            continue;
        const auto known = std::find_if(bases_.begin(), bases_.end(),
                                        [&](const ListBase& base) { return base.list == list; });
        std::optional<std::vector<ObjectId>> before;
        if (known != bases_.end()) {
            before = known->before;
        } else {
            if (!atStart)
                atStart = beforeSteps(model, history.stepsInEffect());
            if (*atStart)
                before = shownIdsOf(**atStart, list);
        }
        // Without the order before, the steps changed nothing that could be told.
        if (!before)
            before = now;
        bases.push_back({list, *before});
        saved.lists.push_back({list, std::move(*before), std::move(*now)});
    }
    bases_ = std::move(bases);
    saved_ = std::move(saved);
}

std::optional<LastingOrder::Lost> LastingOrder::reloaded(const ProjectModel& model,
                                                         const EditHistory& history) {
    const std::optional<std::vector<EditStep>> savedInHistory = history.savedSteps();
    if (!savedInHistory)
        return std::nullopt;
    // The steps behind the file last saved here that no reload has set aside.
    std::vector<EditStep> behindSave = kept_;
    behindSave.insert(behindSave.end(), savedInHistory->begin(), savedInHistory->end());
    Lost lost;
    if (saved_)
        lost.lists = listsThatLostOrder(saved_->lists, model);
    const std::vector<EditStep>& offered =
        history.modified() || !saved_ ? behindSave : saved_->steps;
    lost.steps = stepsOf(offered, lost.lists, true);
    kept_ = stepsOf(behindSave, lost.lists, false);
    return lost;
}

void LastingOrder::keptFileOrder(const std::vector<ListKey>& lists) {
    std::erase_if(bases_, [&](const ListBase& base) { return contains(lists, base.list); });
}

}  // namespace ramulet
