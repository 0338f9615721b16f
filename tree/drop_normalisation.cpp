/*
 * Turns a raw drop among siblings into a move, a no-op or a refusal. normaliseDrop checks the
 * level first, then the range, then alreadyThere, and only then calls rewriteDrop. rewriteDrop
 * turns a parent drop into a drop before position 1 and a downward drop-before into a drop after
 * the item above.
 */
#include "tree/drop_normalisation.h"

namespace ramulet {

// With from 3, each of these is true: to 3 in either half, before 4, and after 2.
bool alreadyThere(int from, int to, bool after) {
    return to == from || (!after && to == from + 1) || (after && to == from - 1);
}

void rewriteDrop(const ListDrop& drop, int& to, bool& after) {
    to = drop.to;
    after = drop.after;
    if (drop.target == ListDrop::Target::Parent) {
        to = 1;
        after = false;
    }
    // Before 5 from position 2 becomes after 4, which is the same place named by the item above.
    if (drop.from < to && !after) {
        --to;
        after = true;
    }
}

NormalisedDrop normaliseDrop(const ListDrop& drop, int count) {
    NormalisedDrop result;
    const auto refuse = [&](MoveRefusal kind) {
        result.result = NormalisedDrop::Result::kRefused;
        result.refusal = refusalText(kind);
        result.refusalKind = kind;
        return result;
    };
    if (drop.target == ListDrop::Target::Elsewhere)
        return refuse(MoveRefusal::kCrossLevel);
    result.ontoParent = drop.target == ListDrop::Target::Parent;
    const int to = result.ontoParent ? 1 : drop.to;
    const bool after = result.ontoParent ? false : drop.after;
    // The range is checked on the position after the parent rewrite, so a parent drop only needs
    // count of at least 1.
    if (drop.from < 1 || drop.from > count || to < 1 || to > count)
        return refuse(MoveRefusal::kNoSuchPosition);
    if (alreadyThere(drop.from, to, after)) {
        result.result = NormalisedDrop::Result::kAlreadyThere;
        result.to = to;
        result.after = after;
        return result;
    }
    // rewriteDrop reads the drop itself, so it fills result.to and result.after from scratch.
    rewriteDrop(drop, result.to, result.after);
    return result;
}

}  // namespace ramulet
