#include "tree/history/saved_order.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "tree/order/list_kinds.h"
#include "tree/order/list_source.h"

namespace ramulet {

namespace {

using Kind = OrderScope::Kind;

std::optional<OrderScope> scopeIn(const ProjectModel& model, const ListKey& list) {
    if (list.scope.kind != Kind::kSubsOfAssembly)
        return list.scope;
    return subsScopeOf(model.workingProgram(), list.ownerId);
}

// Where an id stands in each of the three lists, and how often it stands there (at most 2).
struct Places {
    std::array<size_t, 3> place{};
    std::array<uint8_t, 3> count{};
};

}  // namespace

ListKey listKeyOf(const EditStep& step) {
    if (step.scope.kind != Kind::kSubsOfAssembly)
        return {step.scope, 0};
    return {OrderScope{Kind::kSubsOfAssembly, 0}, step.meaning.assemblyId};
}

std::optional<std::vector<ObjectId>> shownIdsOf(const ProjectModel& model, const ListKey& list) {
    const std::optional<OrderScope> scope = scopeIn(model, list);
    if (!scope)
        return std::nullopt;
    std::optional<OrderList> shown = orderList(model, *scope);
    if (!shown)
        return std::nullopt;
    return std::move(shown->ids);
}

bool keepsChangedOrder(std::span<const ObjectId> before, std::span<const ObjectId> saved,
                       std::span<const ObjectId> now) {
    std::unordered_map<ObjectId, Places> places;
    places.reserve(saved.size());
    const std::span<const ObjectId> lists[] = {before, saved, now};
    for (size_t which = 0; which < 3; ++which) {
        for (size_t i = 0; i < lists[which].size(); ++i) {
            Places& p = places[lists[which][i]];
            p.place[which] = i;
            p.count[which] = static_cast<uint8_t>(std::min(2, p.count[which] + 1));
        }
    }
    // Walking the items in saved order: an earlier item that stands after this one both before
    // the steps and now is a pair the steps turned round and the new file turned back. A Fenwick
    // tree over the places before (counted from the end) keeps the furthest place now, plus one,
    // of the items walked so far.
    const size_t size = before.size();
    std::vector<size_t> furthest(size + 1, 0);
    for (const ObjectId id : saved) {
        const Places& p = places[id];
        if (p.count != std::array<uint8_t, 3>{1, 1, 1})
            continue;
        const size_t fromEnd = size - 1 - p.place[0];
        const size_t placeNow = p.place[2] + 1;
        size_t best = 0;
        for (size_t i = fromEnd; i > 0; i -= i & (~i + 1))
            best = std::max(best, furthest[i]);
        if (best > placeNow)
            return false;
        for (size_t i = fromEnd + 1; i <= size; i += i & (~i + 1))
            furthest[i] = std::max(furthest[i], placeNow);
    }
    return true;
}

std::vector<ListKey> listsThatLostOrder(std::span<const SavedList> lists,
                                        const ProjectModel& model) {
    std::vector<ListKey> lost;
    for (const SavedList& list : lists) {
        const std::optional<std::vector<ObjectId>> now = shownIdsOf(model, list.list);
        if (now && !keepsChangedOrder(list.before, list.saved, *now))
            lost.push_back(list.list);
    }
    return lost;
}

}  // namespace ramulet
