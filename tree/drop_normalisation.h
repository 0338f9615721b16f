// What a drop among the items of one list means, before any rule about the items themselves:
// a drop onto the list's own parent node goes before the first item; a drop onto the item
// itself, or to the place where it already stands, changes nothing; a drop before an item
// further down is a drop after the item above it, which the tree and the move report then name;
// a drop onto any other node crosses levels and is refused.
#pragma once

#include <optional>

#include "container/bytes.h"
#include "tree/move_refusal.h"

namespace ramulet {

// A drop as the tree sees it, in positions among the dragged node's siblings, counted from 1.
struct ListDrop {
    enum class Target {
        Sibling,    // a sibling of the dragged node, at `to`
        Parent,     // the node the siblings hang under
        Elsewhere,  // any node on another level
    };
    int from = 0;
    Target target = Target::Sibling;
    int to = 0;
    bool after = false;  // the lower half of the target's label
};

struct NormalisedDrop {
    enum class Result { kMove, kAlreadyThere, kRefused };
    Result result = Result::kMove;
    std::optional<Text> refusal;             // when refused: its text
    std::optional<MoveRefusal> refusalKind;  // and its kind
    // Where the item goes: before or after the sibling at `to`.
    int to = 0;
    bool after = false;
    bool ontoParent = false;  // the drop was onto the parent node: the item goes first
};

// `count` siblings. Out of range positions are refused as a drop without siblings.
NormalisedDrop normaliseDrop(const ListDrop& drop, int count);

// The parent-target and downward rewrite alone, for a caller that checks "already there" itself.
void rewriteDrop(const ListDrop& drop, int& to, bool& after);

// Whether the item at `from` already stands where a drop before or after `to` would put it.
bool alreadyThere(int from, int to, bool after);

}  // namespace ramulet
