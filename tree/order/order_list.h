// One list as the order engine sees it: its items in the order the tree shows them, where each
// stands in the stored list that a change of order rewrites, and the rules of the list. The
// engine decides on this alone; which section the list belongs to is its source's business
// (list_source.h).
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "container/bytes.h"
#include "model/program_section.h"
#include "tree/order/move_refusal.h"
#include "tree/order/order_scope.h"

namespace ramulet {

// What an item of the list may do; nullopt where it may.
struct ItemRules {
    std::optional<MoveRefusal> drag;    // start a move at all (asked as a drag begins)
    std::optional<MoveRefusal> moving;  // go to another place, once a drop is known to move it
    std::optional<MoveRefusal> anchor;  // have another item put next to it

    bool operator==(const ItemRules&) const = default;
};

// How a change of the shown order changes the stored list.
enum class StoredMove {
    // The moved value leaves its place in the stored list and goes in right next to its
    // anchor's value; values between the two places shift by one (an assembly's idList, which
    // may hold ids that no shown sub has).
    kNextToAnchor,
    // The shown items take the places that the shown items held, in the new order; every other
    // value keeps its place (the constant table, whose entries of one class are shown apart
    // from the others and from the entries the tree does not show).
    kShownPlaces,
};

struct OrderList {
    OrderScope scope;
    std::vector<ObjectId> ids;  // shown order
    std::vector<Text> names;    // GBK, in the same order
    // Where each item stands in the stored list; meaningless where its rules refuse it.
    std::vector<size_t> storedPlaces;
    std::vector<ItemRules> rules;  // empty: every item may do everything
    size_t storedSize = 0;         // the length of the stored list
    // The values of the stored list, in order: what a sort keeps as its meaning.
    std::vector<ObjectId> storedIds;
    StoredMove storedMove = StoredMove::kShownPlaces;

    ObjectId ownerId = 0;  // for subs: the assembly's id, and its name
    Text ownerName;
    // The first item stays first: it never moves, nothing goes before it, and a sort sorts the
    // rest.
    bool firstPinned = false;
    // Refusals of the whole list: of every sort, whatever its length; of a sort of two or more
    // items (an item whose place cannot be told); of a drop onto a sibling node past the items.
    std::optional<MoveRefusal> sortRefusal;
    std::optional<MoveRefusal> sortItemsRefusal;
    MoveRefusal outsideRefusal = MoveRefusal::kNoSuchPosition;
    // What a key move at the start or the end of the list says (kAtFirst, kAtLast): the texts of
    // its kind's row in the table of list kinds.
    const ProgramText* atFirst = &edittext::kFirstItem;
    const ProgramText* atLast = &edittext::kLastItem;

    // The name of the damaged section the list belongs to (refuseAllInDamagedSection); the
    // refusal's text names it.
    Text damagedSection;

    size_t size() const { return ids.size(); }
    const ItemRules& rulesOf(size_t place) const {
        static const ItemRules kFree;
        return rules.empty() ? kFree : rules[place];
    }
};

// A list of a section the load could not read whole: every item stays where it is, and no sort
// runs, each refused with kSectionDamaged and a text that names the section.
inline void refuseAllInDamagedSection(OrderList& list, const Text& sectionName) {
    list.rules.assign(list.size(),
                      ItemRules{MoveRefusal::kSectionDamaged, std::nullopt, std::nullopt});
    list.sortRefusal = MoveRefusal::kSectionDamaged;
    list.damagedSection = sectionName;
}

}  // namespace ramulet
