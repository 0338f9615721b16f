#include "tree/order/order_engine.h"

#include <algorithm>
#include <numeric>

#include "tree/history/edit_texts.h"
#include "tree/item_kinds.h"
#include "tree/order/list_sort.h"
#include "tree/order/list_kinds.h"
#include "tree/order/list_source.h"
#include "tree/order/order_texts.h"
#include "tree/order/sub_move_texts.h"

namespace ramulet {

namespace {

using Place = StepMeaning::Place;

// The change of the stored list when the item at shown place `from` goes to shown place `to`
// (both 0-based, `to` counted once it has left), next to the item at `anchor`.
std::optional<Reordering> storedMoveChange(const OrderList& list, size_t from, size_t to,
                                           size_t anchor, bool after) {
    if (list.storedMove == StoredMove::kNextToAnchor) {
        // In the stored list the value leaves its place and goes in right before or after the
        // anchor's, counted once it has left.
        const size_t source = list.storedPlaces[from];
        size_t destination = list.storedPlaces[anchor] + (after ? 1 : 0);
        if (destination > source)
            --destination;
        return Reordering::moveOne(list.storedSize, source, destination);
    }
    std::vector<size_t> shownOrder(list.size());
    std::iota(shownOrder.begin(), shownOrder.end(), size_t{0});
    if (!Reordering::moveOne(list.size(), from, to)->applyTo(shownOrder))
        return std::nullopt;
    return shownPlacesChange(list, shownOrder);
}

// A move decided on the list; `end` says what the caller asked for when it was first or last.
OrderOutcome decideMoveOn(const OrderList& list, const ListDrop& drop, std::optional<Place> end) {
    const int count = static_cast<int>(list.size());
    const int siblings = std::max(count, drop.siblings);
    if (drop.from < 1 || drop.from > siblings)
        return refusedOutcome(MoveRefusal::kNoSuchPosition);
    if (drop.from > count)
        return refusedOutcome(list.outsideRefusal);
    const auto fromPlace = static_cast<size_t>(drop.from - 1);
    if (const auto refusal = list.rulesOf(fromPlace).drag)
        return refusedOutcome(*refusal);
    const NormalisedDrop normal = normaliseDrop(drop, siblings);
    if (normal.result == NormalisedDrop::Result::kRefused)
        return refusedOutcome(*normal.refusal);
    OrderOutcome outcome;
    outcome.to = normal.to;
    outcome.after = normal.after;
    if (normal.result == NormalisedDrop::Result::kAlreadyThere)
        return outcome;
    if (normal.to > count)
        return refusedOutcome(list.outsideRefusal);
    if (const auto refusal = list.rulesOf(fromPlace).moving)
        return refusedOutcome(*refusal);
    const auto anchorPlace = static_cast<size_t>(normal.to - 1);
    if (const auto refusal = list.rulesOf(anchorPlace).anchor)
        return refusedOutcome(*refusal);
    size_t shownTo = anchorPlace + (normal.after ? 1 : 0);
    if (shownTo > fromPlace)
        --shownTo;
    if (list.firstPinned && shownTo == 0)
        return refusedOutcome(list.rulesOf(0).drag.value_or(MoveRefusal::kCannotMove));
    std::optional<Reordering> change =
        storedMoveChange(list, fromPlace, shownTo, anchorPlace, normal.after);
    if (!change)
        return refusedOutcome(MoveRefusal::kOutOfStep);

    StepMeaning meaning;
    meaning.action = StepMeaning::Action::kMove;
    meaning.assemblyId = list.ownerId;
    meaning.moved = list.ids[fromPlace];
    meaning.anchor = list.ids[anchorPlace];
    meaning.place = normal.ontoParent ? Place::kFirst
                                      : end.value_or(normal.after ? Place::kAfter : Place::kBefore);
    if (fromPlace == 0) {
        meaning.formerPlace = Place::kFirst;
    } else {
        meaning.formerPlace = Place::kAfter;
        meaning.formerAnchor = list.ids[fromPlace - 1];
    }

    outcome.result = OrderOutcome::Result::kChanged;
    outcome.report = moveReportText(meaning.moved, list.names[fromPlace], meaning.anchor,
                                    list.names[anchorPlace]);
    outcome.step = EditStep{list.scope, std::move(*change), outcome.report, fromPlace,
                            shownTo,    std::move(meaning)};
    return outcome;
}

}  // namespace

OrderOutcome refusedOutcome(MoveRefusal kind) {
    OrderOutcome outcome;
    outcome.result = OrderOutcome::Result::kRefused;
    outcome.report = refusalText(kind);
    outcome.refusal = kind;
    return outcome;
}

OrderOutcome decideMove(const OrderList& list, const ListDrop& drop) {
    return decideMoveOn(list, drop, std::nullopt);
}

OrderOutcome decideKeyMove(const OrderList& list, int from, KeyMove move, int places) {
    const int count = static_cast<int>(list.size());
    if (from < 1 || from > count || places < 1)
        return refusedOutcome(MoveRefusal::kNoSuchPosition);
    // An item that cannot move says so, wherever it stands.
    if (const auto refusal = list.rulesOf(static_cast<size_t>(from - 1)).drag)
        return refusedOutcome(*refusal);
    places = std::min(places, count);  // no further than the list's end, and no overflow
    const bool up = move == KeyMove::kUp || move == KeyMove::kFirst;
    if ((up && from == 1) || (!up && from == count))
        return refusedOutcome(up ? list.atFirst : list.atLast);
    // Up stops below a first item that stays first; right below it, the move is refused.
    const int highest = list.firstPinned && from > 2 ? 2 : 1;
    using Target = ListDrop::Target;
    switch (move) {
        case KeyMove::kUp:
            return decideMoveOn(list,
                                {from, Target::Sibling, std::max(highest, from - places), false},
                                std::nullopt);
        case KeyMove::kDown:
            return decideMoveOn(list, {from, Target::Sibling, std::min(count, from + places), true},
                                std::nullopt);
        case KeyMove::kFirst:
            return decideMoveOn(list, {from, Target::Parent, 0, false}, Place::kFirst);
        case KeyMove::kLast:
            break;
    }
    return decideMoveOn(list, {from, Target::Sibling, count, true}, Place::kLast);
}

OrderOutcome decideSort(const OrderList& list, SortKey key) {
    if (list.sortRefusal)
        return refusedOutcome(*list.sortRefusal);
    OrderOutcome outcome;
    outcome.report = sourceOf(list.scope.kind).sortReport(list, key);
    outcome.sortedBy = key;
    if (list.size() < 2)
        return outcome;
    if (list.sortItemsRefusal)
        return refusedOutcome(*list.sortItemsRefusal);

    std::optional<Reordering> change = shownPlacesChange(list, sortedOrder(list, key));
    if (!change || change->isIdentity())
        return outcome;

    StepMeaning meaning;
    meaning.action = StepMeaning::Action::kSort;
    meaning.assemblyId = list.ownerId;
    meaning.key = key;
    meaning.order = list.storedIds;
    std::optional<size_t> focus;
    if (list.scope.kind == OrderScope::Kind::kTopLevelItems)
        focus = 0;  // the first item, as the sort button selects it
    outcome.result = OrderOutcome::Result::kChanged;
    outcome.step =
        EditStep{list.scope, std::move(*change), outcome.report, focus, focus, std::move(meaning)};
    return outcome;
}

std::vector<size_t> sortedOrder(const OrderList& list, SortKey key) {
    // A first item that stays first keeps its place; the rest are sorted behind it.
    const size_t fixed = list.firstPinned && !list.names.empty() ? 1 : 0;
    const std::vector<Text> names(list.names.begin() + static_cast<std::ptrdiff_t>(fixed),
                                  list.names.end());
    std::vector<size_t> order(fixed, 0);
    for (const size_t i : sortOrder(names, key))
        order.push_back(i + fixed);
    return order;
}

OrderOutcome decideArrange(const OrderList& list, const std::vector<size_t>& shownOrder,
                           Text report) {
    std::vector<bool> named(list.size(), false);
    for (const size_t item : shownOrder) {
        if (shownOrder.size() != list.size() || item >= list.size() || named[item])
            return refusedOutcome(MoveRefusal::kNoSuchPosition);
        named[item] = true;
    }
    OrderOutcome outcome;
    outcome.report = std::move(report);
    bool identity = true;
    for (size_t i = 0; i < shownOrder.size() && identity; ++i)
        identity = shownOrder[i] == i;
    if (identity)
        return outcome;
    if (list.sortRefusal)
        return refusedOutcome(*list.sortRefusal);
    if (list.sortItemsRefusal)
        return refusedOutcome(*list.sortItemsRefusal);
    // An item that may not move keeps its place (a first item that stays first among them).
    for (size_t place = 0; place < shownOrder.size(); ++place) {
        if (const auto refusal = list.rulesOf(place).drag; refusal && shownOrder[place] != place)
            return refusedOutcome(*refusal);
    }
    std::optional<Reordering> change = shownPlacesChange(list, shownOrder);
    if (!change)
        return refusedOutcome(MoveRefusal::kOutOfStep);
    if (change->isIdentity())
        return outcome;
    StepMeaning meaning;
    meaning.action = StepMeaning::Action::kArrange;
    meaning.assemblyId = list.ownerId;
    meaning.order = list.storedIds;
    outcome.result = OrderOutcome::Result::kChanged;
    outcome.step = EditStep{list.scope,   std::move(*change), outcome.report,
                            std::nullopt, std::nullopt,       std::move(meaning)};
    return outcome;
}

OrderOutcome decideMove(const ProjectModel& model, const OrderScope& scope, const ListDrop& drop) {
    const std::optional<OrderList> list = orderList(model, scope);
    return list ? decideMove(*list, drop) : refusedOutcome(MoveRefusal::kCannotMove);
}

OrderOutcome decideKeyMove(const ProjectModel& model, const OrderScope& scope, int from,
                           KeyMove move, int places) {
    const std::optional<OrderList> list = orderList(model, scope);
    return list ? decideKeyMove(*list, from, move, places)
                : refusedOutcome(MoveRefusal::kCannotMove);
}

OrderOutcome decideSort(const ProjectModel& model, const OrderScope& scope, SortKey key) {
    const std::optional<OrderList> list = orderList(model, scope);
    return list ? decideSort(*list, key) : refusedOutcome(MoveRefusal::kNoSort);
}

Text sortStatusText(const OrderOutcome& outcome, const OrderScope& scope) {
    using Kind = OrderScope::Kind;
    const bool changed = outcome.result == OrderOutcome::Result::kChanged;
    if (outcome.result == OrderOutcome::Result::kRefused)
        return outcome.report;
    // The root's program items by name length: the button 自动排序, with texts of its own.
    if (scope.kind == Kind::kTopLevelItems && outcome.sortedBy == SortKey::kNameLength)
        return changed ? edittext::kSorted : edittext::kSortUnchanged;
    if (changed)
        return scope.kind == Kind::kSubsOfAssembly ? outcome.report
                                                   : outcome.report + ordertext::kEnd;
    return outcome.report + submovetext::kSortUnchanged;
}

}  // namespace ramulet
