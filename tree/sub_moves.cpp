/*
 * Carries sub drags and sub sorts to the order engine. A 1-based top-level item becomes the sub
 * scope of the assembly at item - 1, and the engine's outcome is copied into a SubMove or a
 * SubSort.
 */
#include "tree/sub_moves.h"

#include "tree/item_kinds.h"
#include "tree/order_engine.h"

namespace ramulet {

std::optional<MoveRefusal> dragRefusalKindAllowingSubs(int level, TreeNodeTag tag,
                                                       TreeNodeTag parentTag) {
    // A level-3 node whose parent is a program item is a sub and may be dragged; every other node
    // gets the plain rule.
    if (level == 3 && isProgramItemKind(kindOf(parentTag)))
        return std::nullopt;
    return dragRefusalKind(level, tag);
}

std::optional<Text> dragRefusalAllowingSubs(int level, TreeNodeTag tag, TreeNodeTag parentTag) {
    if (const std::optional<MoveRefusal> kind = dragRefusalKindAllowingSubs(level, tag, parentTag))
        return refusalText(*kind);
    return std::nullopt;
}

SubMove decideSubMove(const ProgramSection& working, const SubDrop& drop) {
    // An item outside the assemblies is refused before any scope could name an assembly that is
    // not there.
    if (drop.item < 1 || static_cast<size_t>(drop.item) > working.assemblies.size())
        return {
            SubMove::Result::Refused, refusalText(MoveRefusal::kCannotMove), 0, false, std::nullopt,
            MoveRefusal::kCannotMove};
    const OrderScope scope{OrderScope::Kind::kSubsOfAssembly, static_cast<size_t>(drop.item) - 1};
    OrderOutcome outcome =
        decideMove(working, scope, {drop.from, drop.target, drop.to, drop.after});
    // The result starts as NoMove; only a refused or changed outcome replaces it, so an unchanged
    // outcome stays NoMove.
    SubMove move{SubMove::Result::NoMove, std::move(outcome.report), outcome.to,
                 outcome.after,           std::move(outcome.step),   outcome.refusal};
    if (outcome.result == OrderOutcome::Result::kRefused)
        move.result = SubMove::Result::Refused;
    else if (outcome.result == OrderOutcome::Result::kChanged)
        move.result = SubMove::Result::Moved;
    return move;
}

SubSort decideSubSort(const ProgramSection& working, int item) {
    // Here an item outside the assemblies is refused as not a program item, unlike the move, which
    // refuses it as cannot-move.
    if (item < 1 || static_cast<size_t>(item) > working.assemblies.size())
        return {SubSort::Result::Refused, refusalText(MoveRefusal::kNotProgramItem), std::nullopt,
                MoveRefusal::kNotProgramItem};
    const OrderScope scope{OrderScope::Kind::kSubsOfAssembly, static_cast<size_t>(item) - 1};
    OrderOutcome outcome = decideSort(working, scope, SortKey::kNameLength);
    SubSort sort{SubSort::Result::Unchanged, std::move(outcome.report), std::move(outcome.step),
                 outcome.refusal};
    if (outcome.result == OrderOutcome::Result::kRefused)
        sort.result = SubSort::Result::Refused;
    else if (outcome.result == OrderOutcome::Result::kChanged)
        sort.result = SubSort::Result::Sorted;
    return sort;
}

}  // namespace ramulet
