#include "tree/move_rule.h"

#include "tree/item_kinds.h"
#include "tree/move_texts.h"
#include "tree/sub_move_texts.h"

namespace ramulet {

namespace {

std::optional<Text> subStandingRefusal(IdStanding standing, const Text& missing,
                                       const Text& ambiguous) {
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

}  // namespace

std::optional<Text> draggedRefusal(const OrderScope& scope, const ScopeList& list, size_t place) {
    switch (scope.kind) {
        case OrderScope::Kind::kTopLevelItems:
            if (!isProgramItemKind(kindOf(list.ids[place])))
                return movetext::kNotProgramItem;
            return std::nullopt;
        case OrderScope::Kind::kSubsOfAssembly:
            // Only a program item's node shows subs that can move.
            if (!isProgramItemKind(kindOf(list.ownerId)))
                return kindOf(list.ids[place]) == kKindSub ? movetext::kNoSubMove
                                                           : movetext::kNoMove;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<Text> anchorRefusal(const OrderScope& scope, const ScopeList& list, size_t moving,
                                  size_t anchor) {
    switch (scope.kind) {
        case OrderScope::Kind::kTopLevelItems:
            if (!isProgramItemKind(kindOf(list.ids[anchor])))
                return movetext::kNotProgramItem;
            return std::nullopt;
        case OrderScope::Kind::kSubsOfAssembly:
            if (auto refusal = subStandingRefusal(
                    list.standings[moving], submovetext::kSubNotListed, submovetext::kSubIdShared))
                return refusal;
            return subStandingRefusal(list.standings[anchor], submovetext::kTargetNotListed,
                                      submovetext::kSubIdShared);
        default:
            return std::nullopt;
    }
}

std::optional<Text> sortRefusal(const OrderScope& scope, const ScopeList& list) {
    if (scope.kind != OrderScope::Kind::kSubsOfAssembly)
        return std::nullopt;
    if (!isProgramItemKind(kindOf(list.ownerId)))
        return movetext::kNotProgramItem;
    for (const IdStanding standing : list.standings) {
        if (auto refusal = subStandingRefusal(standing, submovetext::kSortNotListed,
                                              submovetext::kSortIdShared))
            return refusal;
    }
    return std::nullopt;
}

}  // namespace ramulet
