#include "tree/order/order_engine.h"

#include <algorithm>
#include <numeric>

#include "tree/history/edit_texts.h"
#include "tree/item_kinds.h"
#include "tree/order/list_kinds.h"
#include "tree/order/list_sort.h"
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
    meaning.moved = {list.ids[fromPlace]};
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
    outcome.report = moveReportText(list.ids[fromPlace], list.names[fromPlace], meaning.anchor,
                                    list.names[anchorPlace]);
    outcome.step = EditStep{list.scope, std::move(*change), outcome.report, fromPlace,
                            shownTo,    std::move(meaning)};
    return outcome;
}

// A key move past the start (first) or the end of the list, in the list's own words.
OrderOutcome refusedAtEnd(const OrderList& list, bool first) {
    OrderOutcome outcome = refusedOutcome(first ? MoveRefusal::kAtFirst : MoveRefusal::kAtLast);
    outcome.report = (first ? list.atFirst : list.atLast)->gbk();
    return outcome;
}

// The places of a block (1-based, any order) as 0-based places in ascending order, each once;
// nullopt when one lies outside the list.
std::optional<std::vector<size_t>> blockPlaces(const OrderList& list, std::span<const int> block) {
    std::vector<size_t> places;
    places.reserve(block.size());
    for (const int place : block) {
        if (place < 1 || static_cast<size_t>(place) > list.size())
            return std::nullopt;
        places.push_back(static_cast<size_t>(place - 1));
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

// The first refusal of a member's rule `rule`, in the block's order, naming that member.
std::optional<OrderOutcome> memberRefusal(const OrderList& list, const std::vector<size_t>& block,
                                          std::optional<MoveRefusal> ItemRules::*rule) {
    for (const size_t place : block) {
        if (const auto refusal = list.rulesOf(place).*rule) {
            OrderOutcome outcome = refusedOutcome(*refusal);
            outcome.report = memberRefusalText(list.ids[place], list.names[place], outcome.report);
            return outcome;
        }
    }
    return std::nullopt;
}

// The stored change of a block gathered next to the item at `anchor` (shown place): in the
// stored list the block's values leave their places, every other value (ids no item shows
// among them) keeps its order, and the block goes in right before or after the anchor's value.
std::optional<Reordering> gatheredStoredChange(const OrderList& list,
                                               const std::vector<size_t>& block,
                                               const std::vector<size_t>& shownOrder, size_t anchor,
                                               bool after) {
    if (list.storedMove == StoredMove::kShownPlaces)
        return shownPlacesChange(list, shownOrder);
    std::vector<bool> inBlock(list.storedSize, false);
    for (const size_t place : block) {
        if (list.storedPlaces[place] >= list.storedSize || inBlock[list.storedPlaces[place]])
            return std::nullopt;
        inBlock[list.storedPlaces[place]] = true;
    }
    std::vector<size_t> sources;
    sources.reserve(list.storedSize);
    for (size_t value = 0; value < list.storedSize; ++value) {
        if (!inBlock[value])
            sources.push_back(value);
    }
    const auto at = std::find(sources.begin(), sources.end(), list.storedPlaces[anchor]);
    if (at == sources.end())
        return std::nullopt;
    std::vector<size_t> moved;
    for (const size_t place : block)
        moved.push_back(list.storedPlaces[place]);
    sources.insert(at + (after ? 1 : 0), moved.begin(), moved.end());
    return Reordering::fromSources(std::move(sources));
}

// The shown order with the block taken out and put in at `insertAt` among the other items.
std::vector<size_t> gatheredOrder(size_t count, const std::vector<size_t>& block, size_t insertAt) {
    std::vector<bool> inBlock(count, false);
    for (const size_t place : block)
        inBlock[place] = true;
    std::vector<size_t> order;
    order.reserve(count);
    for (size_t place = 0; place < count; ++place) {
        if (order.size() == insertAt)
            order.insert(order.end(), block.begin(), block.end());
        if (!inBlock[place])
            order.push_back(place);
    }
    if (order.size() < count)  // at the end
        order.insert(order.end(), block.begin(), block.end());
    return order;
}

bool isIdentity(const std::vector<size_t>& order) {
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] != i)
            return false;
    }
    return true;
}

// The step of a block of several items put into `shownOrder`; `anchor` names the item the
// report puts them next to.
OrderOutcome blockStep(const OrderList& list, const std::vector<size_t>& block,
                       const std::vector<size_t>& shownOrder, std::optional<Reordering> change,
                       size_t anchor, Place place) {
    if (!change)
        return refusedOutcome(MoveRefusal::kOutOfStep);
    StepMeaning meaning;
    meaning.action = StepMeaning::Action::kMove;
    meaning.assemblyId = list.ownerId;
    std::vector<Text> names;
    for (const size_t member : block) {
        meaning.moved.push_back(list.ids[member]);
        names.push_back(list.names[member]);
    }
    meaning.anchor = list.ids[anchor];
    meaning.place = place;
    meaning.order = list.storedIds;
    OrderOutcome outcome;
    outcome.result = OrderOutcome::Result::kChanged;
    outcome.to = static_cast<int>(anchor) + 1;
    outcome.after = place == Place::kAfter || place == Place::kLast;
    outcome.report =
        blockReportText(list.ids[block.front()], names, list.ids[anchor], list.names[anchor]);
    const size_t firstAfter = static_cast<size_t>(
        std::find(shownOrder.begin(), shownOrder.end(), block.front()) - shownOrder.begin());
    outcome.step = EditStep{list.scope,    std::move(*change), outcome.report,
                            block.front(), firstAfter,         std::move(meaning)};
    return outcome;
}

// A drop of a block of two items or more: the block goes together, in its order, before or
// after the target, or first for a drop onto the parent.
OrderOutcome decideBlockOn(const OrderList& list, const std::vector<size_t>& block,
                           const ListDrop& drop, std::optional<Place> end) {
    const int count = static_cast<int>(list.size());
    const int siblings = std::max(count, drop.siblings);
    if (const auto refusal = memberRefusal(list, block, &ItemRules::drag))
        return *refusal;
    std::vector<bool> inBlock(list.size(), false);
    for (const size_t place : block)
        inBlock[place] = true;
    std::vector<size_t> others;
    for (size_t place = 0; place < list.size(); ++place) {
        if (!inBlock[place])
            others.push_back(place);
    }
    using Target = ListDrop::Target;
    size_t insertAt = 0;  // among the others
    size_t anchor = 0;
    Place place = Place::kFirst;
    switch (drop.target) {
        case Target::Elsewhere:
            return refusedOutcome(MoveRefusal::kCrossLevel);
        case Target::Parent:
            if (others.empty())
                return OrderOutcome{};
            anchor = others.front();
            break;
        case Target::Sibling: {
            if (drop.to < 1 || drop.to > siblings)
                return refusedOutcome(MoveRefusal::kNoSuchPosition);
            if (drop.to > count)
                return refusedOutcome(list.outsideRefusal);
            anchor = static_cast<size_t>(drop.to - 1);
            // A drop onto an item of the block moves nothing.
            if (inBlock[anchor])
                return OrderOutcome{};
            insertAt = static_cast<size_t>(std::find(others.begin(), others.end(), anchor) -
                                           others.begin()) +
                       (drop.after ? 1 : 0);
            place = end.value_or(drop.after ? Place::kAfter : Place::kBefore);
            break;
        }
    }
    const std::vector<size_t> order = gatheredOrder(list.size(), block, insertAt);
    if (isIdentity(order))
        return OrderOutcome{};
    if (const auto refusal = memberRefusal(list, block, &ItemRules::moving))
        return *refusal;
    if (const auto refusal = list.rulesOf(anchor).anchor)
        return refusedOutcome(*refusal);
    if (list.firstPinned && order.front() != 0)
        return refusedOutcome(list.rulesOf(0).drag.value_or(MoveRefusal::kCannotMove));
    const bool after = drop.target == Target::Sibling && drop.after;
    return blockStep(list, block, order, gatheredStoredChange(list, block, order, anchor, after),
                     anchor, place);
}

// The stored change of a block shifted by `by` places into `shownOrder`. In a list kept next to
// an anchor each item in turn goes next to the item it now stands beside (up: from the first,
// before the item `by` places above; down: from the last, after the one `by` places below), so
// that values no item shows keep their places.
std::optional<Reordering> shiftedStoredChange(const OrderList& list,
                                              const std::vector<size_t>& block,
                                              const std::vector<size_t>& shownOrder, bool up,
                                              size_t by) {
    if (list.storedMove == StoredMove::kShownPlaces)
        return shownPlacesChange(list, shownOrder);
    std::vector<size_t> stored(list.storedSize);
    std::iota(stored.begin(), stored.end(), size_t{0});
    std::vector<size_t> shown(list.size());
    std::iota(shown.begin(), shown.end(), size_t{0});
    for (size_t i = 0; i < block.size(); ++i) {
        const size_t member = up ? block[i] : block[block.size() - 1 - i];
        const size_t from = member;  // the moves before it kept its shown place
        const size_t to = up ? from - by : from + by;
        const size_t anchorValue = list.storedPlaces[shown[to]];
        const size_t value = list.storedPlaces[member];
        const auto old = std::find(stored.begin(), stored.end(), value);
        if (old == stored.end() || value == anchorValue)
            return std::nullopt;
        stored.erase(old);
        const auto at = std::find(stored.begin(), stored.end(), anchorValue);
        if (at == stored.end())
            return std::nullopt;
        stored.insert(at + (up ? 0 : 1), value);
        const size_t item = shown[from];
        shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(from));
        shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(to), item);
    }
    return Reordering::fromSources(std::move(stored));
}

// Alt+Up and Alt+Down on a block: every item moves by the same number of places, keeping the
// gaps between them, as far as the first or last item can go.
OrderOutcome decideBlockShift(const OrderList& list, const std::vector<size_t>& block, bool up,
                              int places) {
    if (const auto refusal = memberRefusal(list, block, &ItemRules::drag))
        return *refusal;
    const size_t count = list.size();
    const size_t highest = list.firstPinned ? 1 : 0;
    const size_t room =
        up ? (block.front() > highest ? block.front() - highest : 0) : count - 1 - block.back();
    if (room == 0) {
        if (up && list.firstPinned && block.front() == 1)
            return refusedOutcome(list.rulesOf(0).drag.value_or(MoveRefusal::kCannotMove));
        return refusedAtEnd(list, up);
    }
    const size_t by = std::min(room, static_cast<size_t>(places));
    std::vector<size_t> order(count, count);
    std::vector<bool> taken(count, false);
    for (const size_t member : block) {
        const size_t to = up ? member - by : member + by;
        order[to] = member;
        taken[member] = true;
    }
    size_t next = 0;
    for (size_t place = 0; place < count; ++place) {
        if (order[place] != count)
            continue;
        while (taken[next])
            ++next;
        order[place] = next++;
    }
    if (const auto refusal = memberRefusal(list, block, &ItemRules::moving))
        return *refusal;
    // Every other item whose place changes is passed by the block: each item of it goes next to
    // one of them.
    std::vector<bool> inBlock(count, false);
    for (const size_t member : block)
        inBlock[member] = true;
    for (size_t place = 0; place < count; ++place) {
        if (const auto refusal = list.rulesOf(order[place]).anchor;
            refusal && !inBlock[order[place]] && order[place] != place)
            return refusedOutcome(*refusal);
    }
    // The item the first (up) or the last (down) passes is the one the report names.
    const size_t anchor = up ? block.front() - by : block.back() + by;
    OrderOutcome outcome =
        blockStep(list, block, order, shiftedStoredChange(list, block, order, up, by), anchor,
                  up ? Place::kBefore : Place::kAfter);
    // The items went by places, not next to one item: kept as the order it made.
    if (outcome.step)
        outcome.step->meaning.action = StepMeaning::Action::kArrange;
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

namespace {

// The refusal of a list of a damaged section names the section.
OrderOutcome namingSection(const OrderList& list, OrderOutcome outcome) {
    if (outcome.refusal == MoveRefusal::kSectionDamaged && !list.damagedSection.empty())
        outcome.report = ordertext::kSectionDamagedBefore.gbk() + list.damagedSection +
                         ordertext::kSectionDamagedAfter.gbk();
    return outcome;
}

}  // namespace

OrderOutcome refusedOutcome(const OrderList& list, MoveRefusal kind) {
    return namingSection(list, refusedOutcome(kind));
}

namespace {

OrderOutcome decideMoveUnnamed(const OrderList& list, const ListDrop& drop) {
    return decideMoveOn(list, drop, std::nullopt);
}

OrderOutcome decideBlockMoveUnnamed(const OrderList& list, std::span<const int> block,
                                    const ListDrop& drop) {
    const std::optional<std::vector<size_t>> places = blockPlaces(list, block);
    if (!places || places->empty())
        return refusedOutcome(MoveRefusal::kNoSuchPosition);
    if (places->size() == 1) {
        ListDrop one = drop;
        one.from = static_cast<int>(places->front()) + 1;
        return decideMoveOn(list, one, std::nullopt);
    }
    return decideBlockOn(list, *places, drop, std::nullopt);
}

OrderOutcome decideBlockKeyMoveUnnamed(const OrderList& list, std::span<const int> block,
                                       KeyMove move, int places) {
    const std::optional<std::vector<size_t>> members = blockPlaces(list, block);
    if (!members || members->empty() || places < 1)
        return refusedOutcome(MoveRefusal::kNoSuchPosition);
    if (members->size() == 1)
        return decideKeyMove(list, static_cast<int>(members->front()) + 1, move, places);
    using Target = ListDrop::Target;
    switch (move) {
        case KeyMove::kUp:
        case KeyMove::kDown:
            return decideBlockShift(list, *members, move == KeyMove::kUp, places);
        case KeyMove::kFirst:
        case KeyMove::kLast:
            break;
    }
    const bool first = move == KeyMove::kFirst;
    // Already gathered at that end: nothing moves, and the status bar says so.
    const size_t n = members->size();
    const size_t highest = list.firstPinned ? 1 : 0;
    const size_t start = first ? highest : list.size() - n;
    if (members->front() == start && members->back() == start + n - 1) {
        if (first && list.firstPinned && members->front() == 1)
            return refusedOutcome(list.rulesOf(0).drag.value_or(MoveRefusal::kCannotMove));
        return refusedAtEnd(list, first);
    }
    // First: before the first other item (after a first item that stays first); last: after the
    // last other item.
    std::vector<bool> inBlock(list.size(), false);
    for (const size_t place : *members)
        inBlock[place] = true;
    std::optional<size_t> anchor;
    if (first) {
        for (size_t place = highest; place < list.size() && !anchor; ++place) {
            if (!inBlock[place])
                anchor = place;
        }
    } else {
        for (size_t place = list.size(); place > 0 && !anchor; --place) {
            if (!inBlock[place - 1])
                anchor = place - 1;
        }
    }
    if (!anchor)
        return refusedAtEnd(list, first);
    const ListDrop drop{static_cast<int>(members->front()) + 1, Target::Sibling,
                        static_cast<int>(*anchor) + 1, !first};
    return decideBlockOn(list, *members, drop, first ? Place::kFirst : Place::kLast);
}

OrderOutcome decideKeyMoveUnnamed(const OrderList& list, int from, KeyMove move, int places) {
    const int count = static_cast<int>(list.size());
    if (from < 1 || from > count || places < 1)
        return refusedOutcome(MoveRefusal::kNoSuchPosition);
    // An item that cannot move says so, wherever it stands.
    if (const auto refusal = list.rulesOf(static_cast<size_t>(from - 1)).drag)
        return refusedOutcome(*refusal);
    places = std::min(places, count);  // no further than the list's end, and no overflow
    const bool up = move == KeyMove::kUp || move == KeyMove::kFirst;
    if ((up && from == 1) || (!up && from == count))
        return refusedAtEnd(list, up);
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

OrderOutcome decideSortUnnamed(const OrderList& list, SortKey key) {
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

}  // namespace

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

namespace {

OrderOutcome decideArrangeUnnamed(const OrderList& list, const std::vector<size_t>& shownOrder,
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

}  // namespace

OrderOutcome decideMove(const OrderList& list, const ListDrop& drop) {
    return namingSection(list, decideMoveUnnamed(list, drop));
}

OrderOutcome decideKeyMove(const OrderList& list, int from, KeyMove move, int places) {
    return namingSection(list, decideKeyMoveUnnamed(list, from, move, places));
}

OrderOutcome decideSort(const OrderList& list, SortKey key) {
    return namingSection(list, decideSortUnnamed(list, key));
}

OrderOutcome decideArrange(const OrderList& list, const std::vector<size_t>& shownOrder,
                           Text report) {
    return namingSection(list, decideArrangeUnnamed(list, shownOrder, std::move(report)));
}

OrderOutcome decideBlockMove(const OrderList& list, std::span<const int> block,
                             const ListDrop& drop) {
    return namingSection(list, decideBlockMoveUnnamed(list, block, drop));
}

OrderOutcome decideBlockKeyMove(const OrderList& list, std::span<const int> block, KeyMove move,
                                int places) {
    return namingSection(list, decideBlockKeyMoveUnnamed(list, block, move, places));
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

OrderOutcome decideBlockMove(const ProjectModel& model, const OrderScope& scope,
                             std::span<const int> block, const ListDrop& drop) {
    const std::optional<OrderList> list = orderList(model, scope);
    return list ? decideBlockMove(*list, block, drop) : refusedOutcome(MoveRefusal::kCannotMove);
}

OrderOutcome decideBlockKeyMove(const ProjectModel& model, const OrderScope& scope,
                                std::span<const int> block, KeyMove move, int places) {
    const std::optional<OrderList> list = orderList(model, scope);
    return list ? decideBlockKeyMove(*list, block, move, places)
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
