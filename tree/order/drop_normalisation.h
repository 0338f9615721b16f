// What a drop among the items of one list means, before any rule about the items themselves:
// a drop onto the list's own parent node goes before the first item; a drop onto the item
// itself, or to the place where it already stands, changes nothing; a drop before an item
// further down is a drop after the item above it, which the tree and the move report then name;
// a drop onto any other node crosses levels and is refused.
#pragma once

#include <optional>

#include "tree/order/move_refusal.h"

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
    // How many siblings there are, when the tree shows other nodes after the list's items at
    // their level (the groups after the program items at the root); 0: exactly the items.
    int siblings = 0;
};

struct NormalisedDrop {
    enum class Result { kMove, kAlreadyThere, kRefused };
    Result result = Result::kMove;
    std::optional<MoveRefusal> refusal;  // when refused: why
    // Where the item goes: before or after the sibling at `to`.
    int to = 0;
    bool after = false;
    bool ontoParent = false;  // the drop was onto the parent node: the item goes first
};

// `count` siblings. Out of range positions are refused as a drop without siblings.
NormalisedDrop normaliseDrop(const ListDrop& drop, int count);

}  // namespace ramulet
