// Why a move or a sort is refused: one kind per refusal, and the status text of each. Callers
// decide by the kind; the text is only ever shown.
#pragma once

#include <cstdint>

#include "container/program_text.h"
#include "tree/history/edit_texts.h"
#include "tree/order/move_texts.h"
#include "tree/order/order_texts.h"
#include "tree/order/sub_move_texts.h"

namespace ramulet {

enum class MoveRefusal : uint8_t {
    kRootFixed,               // the root node never moves
    kNotProgramItem,          // only program items move or have their subs sorted
    kSubCannotMove,           // a sub of a node that is no program item
    kCannotMove,              // a node of no list that moves, or a list that does not exist
    kCrossLevel,              // a drop onto a node of another level
    kNoSuchPosition,          // a position outside the list
    kOutOfStep,               // the tree no longer shows the model's list
    kSubNotListed,            // the dragged sub's id is missing from the assembly's idList
    kTargetNotListed,         // the target sub's id is missing from it
    kSubIdShared,             // a sub's id stands there more than once or is shared
    kSortNotListed,           // a sub to sort is missing from the idList
    kSortIdShared,            // a sub to sort shares its id
    kNothingSelected,         // a key move with no item selected
    kNoSort,                  // a sort of a node whose children are no list that sorts
    kModulesKeepOrder,        // the module references keep the order they have
    kExternalFilesKeepOrder,  // so do the external file records
    kStartupWindowFirst,      // the first window starts the program and stays first
    kSectionDamaged,          // the list's section could not be read whole: it is saved as read
    // A key move up past the start of a list, and down past its end. The text is the list's
    // own, from its row in the table of list kinds (list_kinds.h); refusalText gives the
    // program items'.
    kAtFirst,
    kAtLast,
};

// The number of kinds: each kind's value is below it.
inline constexpr int kRefusalKindCount = static_cast<int>(MoveRefusal::kAtLast) + 1;

// Whether the refusal is a key move at the start or the end of its list.
constexpr bool atListEnd(MoveRefusal kind) {
    return kind == MoveRefusal::kAtFirst || kind == MoveRefusal::kAtLast;
}

// The status text of each kind (GBK by conversion, without "Tip："): the one place where a
// refusal's kind is turned into its text.
constexpr const ProgramText& refusalText(MoveRefusal kind) {
    switch (kind) {
        case MoveRefusal::kRootFixed:
            return movetext::kRootFixed;
        case MoveRefusal::kNotProgramItem:
            return movetext::kNotProgramItem;
        case MoveRefusal::kSubCannotMove:
            return movetext::kNoSubMove;
        case MoveRefusal::kCannotMove:
            return movetext::kNoMove;
        case MoveRefusal::kCrossLevel:
            return movetext::kCrossLevel;
        case MoveRefusal::kNoSuchPosition:
            return movetext::kNoSiblings;
        case MoveRefusal::kOutOfStep:
            return movetext::kMoveFailed;
        case MoveRefusal::kSubNotListed:
            return submovetext::kSubNotListed;
        case MoveRefusal::kTargetNotListed:
            return submovetext::kTargetNotListed;
        case MoveRefusal::kSubIdShared:
            return submovetext::kSubIdShared;
        case MoveRefusal::kSortNotListed:
            return submovetext::kSortNotListed;
        case MoveRefusal::kSortIdShared:
            return submovetext::kSortIdShared;
        case MoveRefusal::kNothingSelected:
            return edittext::kNothingSelected;
        case MoveRefusal::kNoSort:
            return ordertext::kNoSort;
        case MoveRefusal::kModulesKeepOrder:
            return ordertext::kModulesKeepOrder;
        case MoveRefusal::kExternalFilesKeepOrder:
            return ordertext::kExternalFilesKeepOrder;
        case MoveRefusal::kStartupWindowFirst:
            return ordertext::kStartupWindowFirst;
        case MoveRefusal::kSectionDamaged:
            return ordertext::kSectionDamaged;
        case MoveRefusal::kAtFirst:
            return edittext::kFirstItem;
        case MoveRefusal::kAtLast:
            return edittext::kLastItem;
    }
    return movetext::kMoveFailed;
}

}  // namespace ramulet
