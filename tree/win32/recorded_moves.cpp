#include "tree/win32/recorded_moves.h"

#include <memory>
#include <optional>
#include <utility>

#include "tree/edit_texts.h"
#include "tree/item_kinds.h"
#include "tree/win32/move_rules.h"
#include "tree/sub_move_texts.h"

namespace ramulet {

namespace {

// The neighbour a keyboard move goes to: the node above or below, when it is a program item
// (the group nodes follow the program items) or, for a sub, when there is one (an assembly's
// node has no other children).
HTREEITEM neighbourInMove(const ProgramTree& tree, HTREEITEM item, KeyboardMove direction) {
    const HTREEITEM neighbour =
        direction == KeyboardMove::kUp ? tree.previousSibling(item) : tree.nextSibling(item);
    if (neighbour == nullptr)
        return nullptr;
    if (tree.itemLevel(item) == 3)
        return neighbour;
    return isProgramItemKind(kindOf(tree.itemTag(neighbour))) ? neighbour : nullptr;
}

// Why a keyboard move at either end moves nothing.
Text endOfListText(const ProgramTree& tree, HTREEITEM item, KeyboardMove direction) {
    const bool up = direction == KeyboardMove::kUp;
    if (tree.itemLevel(item) == 3)
        return up ? submovetext::kFirstSub : submovetext::kLastSub;
    return up ? edittext::kFirstItem : edittext::kLastItem;
}

}  // namespace

void installRecordedMoveHandlers(ProgramTree& tree, ProjectModel& model, StatusTip tip,
                                 EditHistory& history, std::function<void()> recorded) {
    // The before-drop rule knows where the record goes; the after-drop report says what the
    // step is called. One drop runs both, in this order.
    auto pending = std::make_shared<std::optional<EditStep>>();
    tree.setMayBeginDragHandler([&tree, tip](HWND, HTREEITEM dragged, HTREEITEM, bool) {
        return checkMovable(tree, tip, dragged);
    });
    tree.setBeforeDropHandler(
        [&tree, &model, tip, pending](HWND, HTREEITEM* dragged, HTREEITEM* target, bool* after) {
            DropDecision decision = applyDropToModel(tree, model, tip, *dragged, *target, *after);
            *pending = std::move(decision.step);
            return decision.proceed;
        });
    tree.setAfterDropHandler([&tree, &history, tip, pending, recorded = std::move(recorded)](
                                 HWND, HTREEITEM, HTREEITEM target, HTREEITEM newItem) {
        Text report;
        reportMove(
            tree,
            [&](const Text& message) {
                report = message;
                if (tip)
                    tip(message);
            },
            target, newItem);
        if (*pending) {
            (*pending)->report = std::move(report);
            history.record(std::move(**pending));
            pending->reset();
            if (recorded)
                recorded();
        }
        return true;
    });
}

bool moveSelectedItem(ProgramTree& tree, const StatusTip& tip, KeyboardMove direction) {
    const HTREEITEM item = tree.selectedItem();
    if (item == nullptr) {
        if (tip)
            tip(edittext::kNothingSelected);
        return false;
    }
    if (!checkMovable(tree, tip, item))
        return false;
    const HTREEITEM neighbour = neighbourInMove(tree, item, direction);
    if (neighbour == nullptr) {
        if (tip)
            tip(endOfListText(tree, item, direction));
        return false;
    }
    // Above: before the item above. Below: after the item below.
    return tree.moveItem(item, neighbour, direction == KeyboardMove::kDown);
}

bool canMoveSelectedItem(const ProgramTree& tree, KeyboardMove direction) {
    const HTREEITEM item = tree.selectedItem();
    return item != nullptr && checkMovable(tree, {}, item) &&
           neighbourInMove(tree, item, direction) != nullptr;
}

}  // namespace ramulet
