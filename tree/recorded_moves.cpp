#include "tree/recorded_moves.h"

#include <memory>
#include <optional>
#include <utility>

#include "tree/edit_texts.h"
#include "tree/item_kinds.h"
#include "tree/move_rules.h"

namespace ramulet {

namespace {

// The neighbour a keyboard move goes to: the item above or below, when it is a program item.
HTREEITEM neighbourProgramItem(const ProgramTree& tree, HTREEITEM item, KeyboardMove direction) {
    const HTREEITEM neighbour =
        direction == KeyboardMove::kUp ? tree.previousSibling(item) : tree.nextSibling(item);
    if (neighbour == nullptr || !isProgramItemKind(kindOf(tree.itemTag(neighbour))))
        return nullptr;
    return neighbour;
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
    tree.setBeforeDropHandler([&tree, &model, tip, pending](HWND, HTREEITEM* dragged,
                                                            HTREEITEM* target, bool* after) {
        pending->reset();
        const size_t count = model.workingProgram().assemblies.size();
        const int from = tree.listSiblings(*dragged).position;
        if (!applyMoveToModel(tree, model, tip, *dragged, *target, *after))
            return false;
        // The places before the move, as the rule left the target: the same numbers it moved
        // the record by.
        *pending = topLevelMoveStep(count, from, tree.listSiblings(*target).position, *after, {});
        return true;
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
    const HTREEITEM neighbour = neighbourProgramItem(tree, item, direction);
    if (neighbour == nullptr) {
        if (tip)
            tip(direction == KeyboardMove::kUp ? edittext::kFirstItem : edittext::kLastItem);
        return false;
    }
    // Above: before the item above. Below: after the item below.
    return tree.moveItem(item, neighbour, direction == KeyboardMove::kDown);
}

bool canMoveSelectedItem(const ProgramTree& tree, KeyboardMove direction) {
    const HTREEITEM item = tree.selectedItem();
    return item != nullptr && checkMovable(tree, {}, item) &&
           neighbourProgramItem(tree, item, direction) != nullptr;
}

}  // namespace ramulet
