/*
 * Makes recorded EditSteps again on a reloaded model by the ids they name, not by their stored
 * places. For each step, replayOne finds the list afresh through scopeNow and orderList and
 * rebuilds the step from its meaning. Moves look up their items by id and go through the engine's
 * move decisions, sorts are decided again, and arrangements map their end order onto the stored
 * ids as they are now. Each try yields an Attempt, either a new EditStep or a Why. replaySteps
 * applies the rebuilt steps in order, so each later step sees the model as the earlier ones left
 * it.
 */
#include "tree/order/step_replay.h"

#include <algorithm>
#include <unordered_map>
#include <variant>

#include "tree/order/list_kinds.h"
#include "tree/order/list_source.h"
#include "tree/order/order_engine.h"
#include "tree/order/replay_texts.h"

namespace ramulet {

namespace {

using Place = StepMeaning::Place;

// refusal is set only for kRefusedNow, from a refused outcome.
struct Why {
    LeftOutReason reason;
    std::optional<MoveRefusal> refusal;
};
// Either the step made again, or why it cannot be.
using Attempt = std::variant<EditStep, Why>;

// A subs scope is found again from the assembly id kept in the meaning, since the assembly may
// stand elsewhere in the reloaded file; other scopes are used as recorded. A nullopt here means
// the list is gone.
std::optional<OrderScope> scopeNow(const ProgramSection& working, const EditStep& step) {
    if (step.scope.kind != OrderScope::Kind::kSubsOfAssembly)
        return step.scope;
    return subsScopeOf(working, step.meaning.assemblyId);
}

// The item's 1-based place in the list, or why it has none.
std::variant<int, Why> placeOf(const OrderList& list, ObjectId id) {
    // The second search starts after the first hit. For example, ids [7, 3, 7] give kIdNotUnique
    // for 7 and place 2 for 3.
    const auto first = std::find(list.ids.begin(), list.ids.end(), id);
    if (first == list.ids.end())
        return Why{LeftOutReason::kItemGone, std::nullopt};
    if (std::find(first + 1, list.ids.end(), id) != list.ids.end())
        return Why{LeftOutReason::kIdNotUnique, std::nullopt};
    return static_cast<int>(first - list.ids.begin()) + 1;
}

// A refused outcome keeps its refusal for the text, an unchanged one means nothing to do, and a
// changed one gives up its step as the attempt.
Attempt fromOutcome(OrderOutcome outcome) {
    switch (outcome.result) {
        case OrderOutcome::Result::kRefused:
            return Why{LeftOutReason::kRefusedNow, outcome.refusal};
        case OrderOutcome::Result::kUnchanged:
            return Why{LeftOutReason::kNothingToDo, std::nullopt};
        case OrderOutcome::Result::kChanged:
            break;
    }
    return std::move(*outcome.step);
}

// A block of several items made again: all its items must still be in the list.
Attempt replayBlock(const OrderList& list, const StepMeaning& meaning) {
    std::vector<int> block;
    // The first id in the block that is missing or repeated stops the whole block with that
    // reason.
    for (const ObjectId id : meaning.moved) {
        const std::variant<int, Why> place = placeOf(list, id);
        if (const Why* why = std::get_if<Why>(&place))
            return *why;
        block.push_back(std::get<int>(place));
    }
    OrderOutcome outcome;
    switch (meaning.place) {
        case Place::kFirst:
        case Place::kLast:
            outcome = decideBlockKeyMove(
                list, block, meaning.place == Place::kFirst ? KeyMove::kFirst : KeyMove::kLast);
            // Gathered at that end already.
            if (outcome.refusal && atListEnd(*outcome.refusal))
                return Why{LeftOutReason::kNothingToDo, std::nullopt};
            // A refusal at the list's end means the block is gathered there already, so it counts
            // as nothing to do rather than refused.
            return fromOutcome(std::move(outcome));
        case Place::kBefore:
        case Place::kAfter:
            break;
    }
    const std::variant<int, Why> anchor = placeOf(list, meaning.anchor);
    if (const Why* why = std::get_if<Why>(&anchor))
        return *why;
    // The drop is built from the block's first place, with the anchor as a sibling, after it only
    // when the meaning says kAfter.
    const ListDrop drop{block.front(), ListDrop::Target::Sibling, std::get<int>(anchor),
                        meaning.place == Place::kAfter};
    return fromOutcome(decideBlockMove(list, block, drop));
}

Attempt replayMove(const OrderList& list, const StepMeaning& meaning) {
    // A move that names no item has nothing left to move, so it is reported as item gone.
    if (meaning.moved.empty())
        return Why{LeftOutReason::kItemGone, std::nullopt};
    if (meaning.moved.size() != 1)
        return replayBlock(list, meaning);
    const std::variant<int, Why> from = placeOf(list, meaning.moved.front());
    if (const Why* why = std::get_if<Why>(&from))
        return *why;
    const int moved = std::get<int>(from);
    // An item already at the end it is asked to go to is left out as nothing to do, before the key
    // move could refuse it at the list's end.
    if ((meaning.place == Place::kFirst && moved == 1) ||
        (meaning.place == Place::kLast && moved == static_cast<int>(list.size())))
        return Why{LeftOutReason::kNothingToDo, std::nullopt};
    switch (meaning.place) {
        case Place::kFirst:
            return fromOutcome(decideKeyMove(list, moved, KeyMove::kFirst));
        case Place::kLast:
            return fromOutcome(decideKeyMove(list, moved, KeyMove::kLast));
        case Place::kBefore:
        case Place::kAfter:
            break;
    }
    const std::variant<int, Why> anchor = placeOf(list, meaning.anchor);
    if (const Why* why = std::get_if<Why>(&anchor))
        return *why;
    // The item is dropped as a sibling of the anchor found by id, after it only for kAfter.
    const ListDrop drop{moved, ListDrop::Target::Sibling, std::get<int>(anchor),
                        meaning.place == Place::kAfter};
    return fromOutcome(decideMove(list, drop));
}

// The stored list put into the order the arrangement ends with, when it holds the same values,
// each once.
Attempt replayArrange(const OrderList& list, const EditStep& step) {
    const Why changed{LeftOutReason::kItemsChanged, std::nullopt};
    // meaning.order holds the stored values before the step; applying the step's change gives the
    // order it ended with. A length mismatch means the items changed.
    std::vector<ObjectId> target = step.meaning.order;
    if (!step.change.applyTo(target))
        return changed;
    const std::vector<ObjectId>& now = list.storedIds;
    // Ids as they stand now, mapped to their places; a repeated id leaves no single place to take
    // an entry from.
    std::unordered_map<ObjectId, size_t> placeNow;
    for (size_t i = 0; i < now.size(); ++i) {
        if (!placeNow.emplace(now[i], i).second)
            return Why{LeftOutReason::kIdNotUnique, std::nullopt};
    }
    if (target.size() != now.size())
        return changed;
    // Each target id takes its entry from its current place. For example, target [B, A, C] with
    // now [A, B, C] gives sources [1, 0, 2]. An id missing from now means the items changed.
    std::vector<size_t> sources;
    sources.reserve(target.size());
    for (const ObjectId id : target) {
        const auto found = placeNow.find(id);
        if (found == placeNow.end())
            return changed;
        sources.push_back(found->second);
    }
    // This fails only when a place repeats, which happens when the target names an id twice.
    std::optional<Reordering> change = Reordering::fromSources(std::move(sources));
    if (!change)
        return Why{LeftOutReason::kIdNotUnique, std::nullopt};
    if (change->isIdentity())
        return Why{LeftOutReason::kNothingToDo, std::nullopt};
    // The order is reset to the stored ids as they are now, so taking this step back starts from
    // the list as it stands; no focus places are carried over.
    StepMeaning meaning = step.meaning;
    meaning.order = now;
    return EditStep{list.scope,   std::move(*change), step.report,
                    std::nullopt, std::nullopt,       std::move(meaning)};
}

Attempt replayOne(const ProjectModel& model, const EditStep& step) {
    const Why gone{LeftOutReason::kListGone, std::nullopt};
    // A missing scope or list both count as the list being gone.
    const std::optional<OrderScope> scope = scopeNow(model.workingProgram(), step);
    if (!scope)
        return gone;
    const std::optional<OrderList> list = orderList(model, *scope);
    if (!list)
        return gone;
    switch (step.meaning.action) {
        case StepMeaning::Action::kMove:
            return replayMove(*list, step.meaning);
        case StepMeaning::Action::kSort:
            return fromOutcome(decideSort(*list, step.meaning.key));
        case StepMeaning::Action::kArrange:
            break;
    }
    return replayArrange(*list, step);
}

// Maps each reason to its text; kNothingToDo falls through to the last return.
const ProgramText& reasonText(LeftOutReason reason) {
    switch (reason) {
        case LeftOutReason::kListGone:
            return replaytext::kListGone;
        case LeftOutReason::kItemGone:
            return replaytext::kItemGone;
        case LeftOutReason::kIdNotUnique:
            return replaytext::kIdNotUnique;
        case LeftOutReason::kItemsChanged:
            return replaytext::kItemsChanged;
        case LeftOutReason::kRefusedNow:
            return replaytext::kRefusedNow;
        case LeftOutReason::kNothingToDo:
            break;
    }
    return replaytext::kNothingToDo;
}

// The text is the step's report, then the reason in brackets; only a refusal adds its own text
// after the reason.
LeftOutStep leftOut(const EditStep& step, const Why& why) {
    Text reason = reasonText(why.reason);
    if (why.reason == LeftOutReason::kRefusedNow && why.refusal)
        reason += refusalText(*why.refusal).gbk();
    return {step, why.reason, why.refusal,
            step.report + replaytext::kOpen + reason + replaytext::kClose};
}

}  // namespace

ReplayedSteps replaySteps(ProjectModel& model, const std::vector<EditStep>& steps) {
    ReplayedSteps result;
    for (const EditStep& step : steps) {
        const Attempt attempt = replayOne(model, step);
        if (const EditStep* made = std::get_if<EditStep>(&attempt)) {
            // A rebuilt step that applyStep turns down is recorded as left out because the items
            // changed.
            if (applyStep(model, *made, StepDirection::kForward)) {
                result.made.push_back(*made);
                continue;
            }
            result.leftOut.push_back(leftOut(step, {LeftOutReason::kItemsChanged, std::nullopt}));
            continue;
        }
        result.leftOut.push_back(leftOut(step, std::get<Why>(attempt)));
    }
    return result;
}

}  // namespace ramulet
