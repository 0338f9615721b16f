/*
 * Applies the move rules to a ScopeList whose ids, owner and standings are already gathered.
 * draggedRefusal judges the start of a drag, anchorRefusal the place next to another item, and
 * sortRefusal a whole sort. Each returns nullopt to allow. Only the top-level items and an
 * assembly's subs are checked; every other scope kind passes all three.
 */
#include "tree/move_rule.h"

#include "tree/item_kinds.h"

namespace ramulet {

namespace {

// Maps an id's standing to the refusal the caller names for it, and a unique id passes. Callers
// pass different pairs, so the message says whether the dragged sub, the target or a sort is at
// fault.
std::optional<MoveRefusal> subStandingRefusal(IdStanding standing, MoveRefusal missing,
                                              MoveRefusal ambiguous) {
    switch (standing) {
        case IdStanding::kMissing:
            return missing;
        case IdStanding::kAmbiguous:
            return ambiguous;
        case IdStanding::kUnique:
            break;
    }
    return std::nullopt;
}

std::optional<MoveRefusal> programItemRefusal(ObjectId id) {
    if (isProgramItemKind(kindOf(id)))
        return std::nullopt;
    return MoveRefusal::kNotProgramItem;
}

}  // namespace

std::optional<MoveRefusal> draggedRefusal(const OrderScope& scope, const ScopeList& list,
                                          size_t place) {
    switch (scope.kind) {
        case OrderScope::Kind::kTopLevelItems:
            // `place` must be a valid index into list.ids; nothing here checks it.
            return programItemRefusal(list.ids[place]);
        case OrderScope::Kind::kSubsOfAssembly:
            // Only a program item's node shows subs that can move.
            if (!isProgramItemKind(kindOf(list.ownerId)))
                return kindOf(list.ids[place]) == kKindSub ? MoveRefusal::kSubCannotMove
                                                           : MoveRefusal::kCannotMove;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<MoveRefusal> anchorRefusal(const OrderScope& scope, const ScopeList& list,
                                         size_t moving, size_t anchor) {
    switch (scope.kind) {
        case OrderScope::Kind::kTopLevelItems:
            return programItemRefusal(list.ids[anchor]);
        case OrderScope::Kind::kSubsOfAssembly:
            // The moving sub is checked before the anchor, so when both are unlisted the dragged
            // sub's refusal is reported.
            if (auto refusal = subStandingRefusal(
                    list.standings[moving], MoveRefusal::kSubNotListed, MoveRefusal::kSubIdShared))
                return refusal;
            return subStandingRefusal(list.standings[anchor], MoveRefusal::kTargetNotListed,
                                      MoveRefusal::kSubIdShared);
        default:
            return std::nullopt;
    }
}

std::optional<MoveRefusal> sortRefusal(const OrderScope& scope, const ScopeList& list) {
    if (scope.kind != OrderScope::Kind::kSubsOfAssembly)
        return std::nullopt;
    // Under an owner that is not a program item, the sort is refused before any standing is looked
    // at.
    if (!isProgramItemKind(kindOf(list.ownerId)))
        return MoveRefusal::kNotProgramItem;
    // The first standing that is not unique, in list order, decides the refusal.
    for (const IdStanding standing : list.standings) {
        if (auto refusal = subStandingRefusal(standing, MoveRefusal::kSortNotListed,
                                              MoveRefusal::kSortIdShared))
            return refusal;
    }
    return std::nullopt;
}

}  // namespace ramulet
