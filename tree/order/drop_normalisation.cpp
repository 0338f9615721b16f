/*
 * Turns a raw drop in 1-based sibling positions into a canonical one: refused, already in place,
 * or a move before or after a sibling. A drop before a lower item is rewritten as a drop after the
 * item above it.
 */
#include "tree/order/drop_normalisation.h"

namespace ramulet {

namespace {

// Whether the item at `from` already stands where a drop before or after `to` would put it.
bool alreadyThere(int from, int to, bool after) {
    // Example: for an item at 3, a drop onto 3, before 4 or after 2 all leave it at 3.
    return to == from || (!after && to == from + 1) || (after && to == from - 1);
}

}  // namespace

NormalisedDrop normaliseDrop(const ListDrop& drop, int count) {
    NormalisedDrop result;
    const auto refuse = [&](MoveRefusal kind) {
        result.result = NormalisedDrop::Result::kRefused;
        result.refusal = kind;
        return result;
    };
    if (drop.target == ListDrop::Target::Elsewhere)
        return refuse(MoveRefusal::kCrossLevel);
    result.ontoParent = drop.target == ListDrop::Target::Parent;
    // A drop onto the parent becomes a drop before position 1, whatever to and after said.
    result.to = result.ontoParent ? 1 : drop.to;
    result.after = result.ontoParent ? false : drop.after;
    // Checked after the parent case, so with count 0 even a drop onto the parent is refused.
    if (drop.from < 1 || drop.from > count || result.to < 1 || result.to > count)
        return refuse(MoveRefusal::kNoSuchPosition);
    if (alreadyThere(drop.from, result.to, result.after)) {
        result.result = NormalisedDrop::Result::kAlreadyThere;
        return result;
    }
    // Example: from 2, "before 5" becomes "after 4"; the item still lands between 4 and 5.
    if (drop.from < result.to && !result.after) {
        --result.to;
        result.after = true;
    }
    return result;
}

}  // namespace ramulet
