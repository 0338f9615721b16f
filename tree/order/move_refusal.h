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
    // A key move up past the start of a list, and down past its end: of the program items, an
    // assembly's subs, the global variables, the data types, the DLL commands.
    kFirstItem,
    kFirstSub,
    kFirstGlobal,
    kFirstDataType,
    kFirstDllCommand,
    kLastItem,
    kLastSub,
    kLastGlobal,
    kLastDataType,
    kLastDllCommand,
    kLastWindow,
    kFirstConstant,
    kLastConstant,
    kFirstPicture,
    kLastPicture,
    kFirstSound,
    kLastSound,
};

// The number of kinds: each kind's value is below it.
inline constexpr int kRefusalKindCount = static_cast<int>(MoveRefusal::kLastSound) + 1;

// Whether the refusal is a key move at the start or the end of its list.
constexpr bool atListEnd(MoveRefusal kind) {
    switch (kind) {
        case MoveRefusal::kFirstItem:
        case MoveRefusal::kFirstSub:
        case MoveRefusal::kFirstGlobal:
        case MoveRefusal::kFirstDataType:
        case MoveRefusal::kFirstDllCommand:
        case MoveRefusal::kLastItem:
        case MoveRefusal::kLastSub:
        case MoveRefusal::kLastGlobal:
        case MoveRefusal::kLastDataType:
        case MoveRefusal::kLastDllCommand:
        case MoveRefusal::kLastWindow:
        case MoveRefusal::kFirstConstant:
        case MoveRefusal::kLastConstant:
        case MoveRefusal::kFirstPicture:
        case MoveRefusal::kLastPicture:
        case MoveRefusal::kFirstSound:
        case MoveRefusal::kLastSound:
            return true;
        default:
            return false;
    }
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
        case MoveRefusal::kFirstItem:
            return edittext::kFirstItem;
        case MoveRefusal::kFirstSub:
            return submovetext::kFirstSub;
        case MoveRefusal::kFirstGlobal:
            return ordertext::kFirstGlobal;
        case MoveRefusal::kFirstDataType:
            return ordertext::kFirstDataType;
        case MoveRefusal::kFirstDllCommand:
            return ordertext::kFirstDllCommand;
        case MoveRefusal::kLastItem:
            return edittext::kLastItem;
        case MoveRefusal::kLastSub:
            return submovetext::kLastSub;
        case MoveRefusal::kLastGlobal:
            return ordertext::kLastGlobal;
        case MoveRefusal::kLastDataType:
            return ordertext::kLastDataType;
        case MoveRefusal::kLastDllCommand:
            return ordertext::kLastDllCommand;
        case MoveRefusal::kLastWindow:
            return ordertext::kLastWindow;
        case MoveRefusal::kFirstConstant:
            return ordertext::kFirstConstant;
        case MoveRefusal::kLastConstant:
            return ordertext::kLastConstant;
        case MoveRefusal::kFirstPicture:
            return ordertext::kFirstPicture;
        case MoveRefusal::kLastPicture:
            return ordertext::kLastPicture;
        case MoveRefusal::kFirstSound:
            return ordertext::kFirstSound;
        case MoveRefusal::kLastSound:
            return ordertext::kLastSound;
    }
    return movetext::kMoveFailed;
}

}  // namespace ramulet
