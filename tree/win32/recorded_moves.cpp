#include "tree/win32/recorded_moves.h"

#include <memory>
#include <optional>
#include <utility>

#include "tree/move_refusal.h"
#include "tree/node_scope.h"
#include "tree/win32/move_rules.h"
#include "tree/win32/tree_reorder.h"

namespace ramulet {

namespace {

// Where the drop of a key move goes, or why there is none.
struct KeyDrop {
    HTREEITEM target = nullptr;
    bool after = false;
    std::optional<MoveRefusal> refusal;  // shown when there is no target
};

KeyDrop keyDropOf(const ProgramTree& tree, const ProgramSection& working, HTREEITEM item,
                  KeyMove move, int places) {
    if (item == nullptr)
        return {nullptr, false, MoveRefusal::kNothingSelected};
    if (auto refusal = dragRefusalKindInLists(tree.itemLevel(item), tree.itemTag(item),
                                              tree.itemTag(tree.parentItem(item))))
        return {nullptr, false, refusal};
    const std::optional<OrderScope> scope = listScopeOf(tree, working, item);
    const HTREEITEM node = tree.parentItem(item);
    // The engine counts places in the list; they are the nodes' places only while the tree
    // shows the model's list.
    if (!scope || !showsList(tree, node, working, *scope))
        return {nullptr, false, MoveRefusal::kOutOfStep};
    const SiblingList siblings = tree.listSiblings(item);
    OrderOutcome outcome = decideKeyMove(working, *scope, siblings.position, move, places);
    if (outcome.result == OrderOutcome::Result::kRefused)
        return {nullptr, false, outcome.refusal.value_or(MoveRefusal::kCannotMove)};
    if (outcome.result == OrderOutcome::Result::kUnchanged || outcome.to < 1 ||
        static_cast<size_t>(outcome.to) > siblings.items.size())
        return {};
    // The first place is a drop onto the list's own node, as a drag there would be.
    if (move == KeyMove::kFirst)
        return {node, false, std::nullopt};
    return {siblings.items[static_cast<size_t>(outcome.to - 1)], outcome.after, std::nullopt};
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

bool moveSelectedItem(ProgramTree& tree, const ProgramSection& working, const StatusTip& tip,
                      KeyMove move, int places) {
    const HTREEITEM item = tree.selectedItem();
    const KeyDrop drop = keyDropOf(tree, working, item, move, places);
    if (drop.target == nullptr) {
        if (drop.refusal && tip)
            tip(refusalText(*drop.refusal));
        return false;
    }
    return tree.moveItem(item, drop.target, drop.after);
}

bool canMoveSelectedItem(const ProgramTree& tree, const ProgramSection& working, KeyMove move) {
    return keyDropOf(tree, working, tree.selectedItem(), move, 1).target != nullptr;
}

}  // namespace ramulet
