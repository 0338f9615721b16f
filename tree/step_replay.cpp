/*
 * Replays recorded edit steps on a reloaded section by finding their items again by id. Each
 * step's scope is found again and its list is rebuilt by scopeList. Moves and sorts are then
 * decided afresh by the order engine, and arrangements are rebuilt as a reordering of the stored
 * list. A step that succeeds is applied at once, so later steps see the order that earlier ones
 * made.
 */
#include "tree/step_replay.h"

#include <algorithm>
#include <unordered_map>
#include <variant>

#include "tree/order_engine.h"
#include "tree/replay_texts.h"
#include "tree/scope_list.h"

namespace ramulet {

namespace {

using Place = StepMeaning::Place;

// Either the step made again, or why it cannot be.
using Attempt = std::variant<EditStep, Text>;

// Sub scopes are found again by the assembly's id, since its place among the assemblies may have
// changed; other scopes are kept as given.
std::optional<OrderScope> scopeNow(const ProgramSection& working, const EditStep& step) {
    if (step.scope.kind != OrderScope::Kind::kSubsOfAssembly)
        return step.scope;
    return subsScopeOf(working, step.meaning.assemblyId);
}

// The item's 1-based place in the list, or why it has none.
std::variant<int, Text> placeOf(const ScopeList& list, ObjectId id) {
    const auto first = std::find(list.ids.begin(), list.ids.end(), id);
    if (first == list.ids.end())
        return Text(replaytext::kItemGone);
    // An id listed twice cannot name one place, so it is refused rather than taking the first.
    if (std::find(first + 1, list.ids.end(), id) != list.ids.end())
        return Text(replaytext::kIdNotUnique);
    return static_cast<int>(first - list.ids.begin()) + 1;
}

Attempt fromOutcome(OrderOutcome outcome) {
    switch (outcome.result) {
        case OrderOutcome::Result::kRefused:
            return replaytext::kRefusedNow + outcome.report;
        case OrderOutcome::Result::kUnchanged:
            return Text(replaytext::kNothingToDo);
        case OrderOutcome::Result::kChanged:
            break;
    }
    return std::move(*outcome.step);
}

Attempt replayMove(const ProgramSection& working, const OrderScope& scope, const ScopeList& list,
                   const StepMeaning& meaning) {
    const std::variant<int, Text> from = placeOf(list, meaning.moved);
    if (const Text* why = std::get_if<Text>(&from))
        return *why;
    const int moved = std::get<int>(from);
    const bool first = meaning.place == Place::kFirst;
    // A move to first or last that the item already holds is answered here, before the engine
    // would refuse it as already at the end.
    if ((first && moved == 1) ||
        (meaning.place == Place::kLast && moved == static_cast<int>(list.size())))
        return Text(replaytext::kNothingToDo);
    switch (meaning.place) {
        case Place::kFirst:
            return fromOutcome(decideKeyMove(working, scope, moved, KeyMove::kFirst));
        case Place::kLast:
            return fromOutcome(decideKeyMove(working, scope, moved, KeyMove::kLast));
        case Place::kBefore:
        case Place::kAfter:
            break;
    }
    const std::variant<int, Text> anchor = placeOf(list, meaning.anchor);
    if (const Text* why = std::get_if<Text>(&anchor))
        return *why;
    // Both places are 1-based places in the list as it stands now, not the recorded ones.
    const ListDrop drop{moved, ListDrop::Target::Sibling, std::get<int>(anchor),
                        meaning.place == Place::kAfter};
    return fromOutcome(decideMove(working, scope, drop));
}

// The stored list put into the order the arrangement ends with, when it holds the same values,
// each once.
Attempt replayArrange(const ProgramSection& working, const OrderScope& scope, const ScopeList& list,
                      const EditStep& step) {
    std::vector<ObjectId> target = step.meaning.order;
    // Applying the recorded change to the order it started from gives the order it ended with: if
    // the change turns {A, B, C} into {C, A, B}, that is the target.
    if (!step.change.applyTo(target))
        return Text(replaytext::kItemsChanged);
    std::vector<ObjectId> now = list.ids;
    // For subs the stored list is the idList, not the shown ids; scope.assembly is in range
    // because scopeList found the list.
    if (scope.kind == OrderScope::Kind::kSubsOfAssembly) {
        const std::vector<int32_t>& idList = working.assemblies[scope.assembly].idList;
        now.assign(idList.begin(), idList.end());
    }
    std::unordered_map<ObjectId, size_t> placeNow;
    for (size_t i = 0; i < now.size(); ++i) {
        if (!placeNow.emplace(now[i], i).second)
            return Text(replaytext::kIdNotUnique);
    }
    // Ids added or dropped since the step show up as a size difference or as a target id that is
    // not found.
    if (target.size() != now.size())
        return Text(replaytext::kItemsChanged);
    // Each source is the current place of the id the target wants at that place: target {C, A, B}
    // over now {B, A, C} gives {2, 1, 0}.
    std::vector<size_t> sources;
    sources.reserve(target.size());
    for (const ObjectId id : target) {
        const auto found = placeNow.find(id);
        if (found == placeNow.end())
            return Text(replaytext::kItemsChanged);
        sources.push_back(found->second);
    }
    std::optional<Reordering> change = Reordering::fromSources(std::move(sources));
    if (!change)
        return Text(replaytext::kIdNotUnique);
    if (change->isIdentity())
        return Text(replaytext::kNothingToDo);
    StepMeaning meaning = step.meaning;
    // The new step's meaning starts from the order now, so its change applies to that list.
    meaning.order = std::move(now);
    return EditStep{scope,        std::move(*change), step.report,
                    std::nullopt, std::nullopt,       std::move(meaning)};
}

Attempt replayOne(const ProgramSection& working, const EditStep& step) {
    const std::optional<OrderScope> scope = scopeNow(working, step);
    if (!scope)
        return Text(replaytext::kListGone);
    const std::optional<ScopeList> list = scopeList(working, *scope);
    if (!list)
        return Text(replaytext::kListGone);
    switch (step.meaning.action) {
        case StepMeaning::Action::kMove:
            return replayMove(working, *scope, *list, step.meaning);
        case StepMeaning::Action::kSort:
            return fromOutcome(decideSort(working, *scope, step.meaning.key));
        case StepMeaning::Action::kArrange:
            break;
    }
    return replayArrange(working, *scope, *list, step);
}

}  // namespace

ReplayedSteps replaySteps(ProgramSection& working, const std::vector<EditStep>& steps) {
    ReplayedSteps result;
    for (const EditStep& step : steps) {
        Attempt attempt = replayOne(working, step);
        if (EditStep* made = std::get_if<EditStep>(&attempt)) {
            if (applyStep(working, *made, StepDirection::kForward)) {
                result.made.push_back(std::move(*made));
                continue;
            }
            // A step that cannot be applied is left out like one whose items changed.
            attempt = Text(replaytext::kItemsChanged);
        }
        // The left-out text is the step's report, followed by the reason between the opening and
        // closing texts.
        result.leftOut.push_back(
            {step, step.report + replaytext::kOpen + std::get<Text>(attempt) + replaytext::kClose});
    }
    return result;
}

}  // namespace ramulet
