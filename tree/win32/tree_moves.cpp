/*
 * Turns the tree box's order gestures (a drop, a key move, a sort) into decisions of the order
 * engine and commits them. Each move goes through decideSelectionMove, and each sort through
 * decideSortUnder. Before the engine decides, showsList must confirm that the tree's children
 * match the model's list. commit then passes the decided step to commitStep, with showStep as the
 * way the tree displays it. Every outcome is reported through the status tip, and a change the
 * tree failed to show makes the tree rebuild from the model.
 */
#include "tree/win32/tree_moves.h"

#include <algorithm>
#include <utility>

#include "tree/history/commit_step.h"
#include "tree/item_kinds.h"
#include "tree/order/list_kinds.h"
#include "tree/order/list_source.h"
#include "tree/win32/node_address.h"
#include "tree/win32/tree_reorder.h"

namespace ramulet {

TreeMoves::TreeMoves(ProgramTree& tree, ProjectModel& model, EditHistory& history, StatusTip tip,
                     std::function<void()> recorded, std::function<void()> rebuild)
    : tree_(tree),
      model_(model),
      history_(history),
      tip_(std::move(tip)),
      recorded_(std::move(recorded)),
      rebuild_(std::move(rebuild)) {
    // The status tip shows a refusal as soon as the drag begins, so an unmovable node never starts
    // a drag.
    tree_.setMayBeginDragHandler(
        [this](HWND, HTREEITEM dragged, HTREEITEM, bool) { return checkMovable(dragged); });
    // The change is shown by reordering the tree in place; the tree box copies nothing.
    tree_.setBeforeDropHandler([this](HWND, HTREEITEM* dragged, HTREEITEM* target, bool* after) {
        // The result of drop is not passed on. The handler answers false whether or not the items
        // moved, because showStep has already reordered the nodes.
        drop(*dragged, *target, *after);
        return false;
    });
}

void TreeMoves::show(const Text& text) const {
    if (tip_)
        tip_(text);
}

bool TreeMoves::checkMovable(HTREEITEM dragged) {
    // The engine judges whether a node may move from its address and from the size of the list it
    // sits in.
    const int siblings = static_cast<int>(tree_.listSiblings(dragged).items.size());
    if (const auto refusal = dragRefusal(model_, nodeAddress(tree_, dragged), siblings)) {
        show(dragRefusalText(model_, nodeAddress(tree_, dragged), *refusal));
        return false;
    }
    return true;
}

OrderOutcome TreeMoves::decideMoveOf(HTREEITEM item, HTREEITEM target, bool after,
                                     std::optional<KeyMove> keyMove, int places) const {
    if (item == nullptr)
        return refusedOutcome(MoveRefusal::kNothingSelected);
    const NodeAddress address = nodeAddress(tree_, item);
    const int siblings = static_cast<int>(tree_.listSiblings(item).items.size());
    if (const auto refusal = dragRefusal(model_, address, siblings))
        return refusedOutcome(*refusal);
    // The engine counts places in the model's list; they are the nodes' places only while the
    // tree shows that list.
    const NodeList list = listUnder(model_, NodeSpan(address).first(address.size() - 1));
    // A parent without an order scope is reported as kOutOfStep here, not with its own refusal,
    // just as a tree that no longer matches the model is.
    if (!std::holds_alternative<OrderScope>(list) ||
        !showsList(tree_, tree_.parentItem(item), model_, std::get<OrderScope>(list)))
        return refusedOutcome(MoveRefusal::kOutOfStep);
    if (keyMove)
        return decideKeyMoveAt(model_, address, siblings, *keyMove, places);
    return decideDrop(model_, address, siblings, nodeAddress(tree_, target), after);
}

OrderOutcome TreeMoves::decideSelectionMove(const std::vector<HTREEITEM>& items, HTREEITEM target,
                                            bool after, std::optional<KeyMove> keyMove,
                                            int places) const {
    // An empty selection becomes a null item, which decideMoveOf refuses as kNothingSelected. One
    // item takes the single-move path.
    if (items.size() < 2)
        return decideMoveOf(items.empty() ? nullptr : items.front(), target, after, keyMove,
                            places);
    // Every item is looked up among the first item's siblings, so an item under another parent
    // refuses the whole move.
    const HTREEITEM parent = tree_.parentItem(items.front());
    const std::vector<HTREEITEM> siblings = tree_.listChildren(parent);
    const int count = static_cast<int>(siblings.size());
    std::vector<int> block;
    for (const HTREEITEM item : items) {
        const auto found = std::find(siblings.begin(), siblings.end(), item);
        if (found == siblings.end())
            return refusedOutcome(MoveRefusal::kOutOfStep);
        // Places are 1-based and kept in the order of `items`. For example, a selection of the
        // first and third children gives {1, 3}.
        block.push_back(static_cast<int>(found - siblings.begin()) + 1);
        // A node that may not start a move (a group node beside the program items, say) is
        // named, as the engine names an item its list's rules keep in place.
        const NodeAddress address = nodeAddress(tree_, item);
        // An empty address is the root, which never moves.
        if (address.empty())
            return refusedOutcome(MoveRefusal::kRootFixed);
        if (const auto refusal = dragRefusal(model_, address, count)) {
            OrderOutcome outcome = refusedOutcome(*refusal);
            // The refusal names the selected node that blocks the move, by its tag and text.
            outcome.report = memberRefusalText(address.back().tag, address.back().text,
                                               dragRefusalText(model_, address, *refusal));
            return outcome;
        }
    }
    const NodeAddress parentAddress = nodeAddress(tree_, parent);
    const NodeList list = listUnder(model_, parentAddress);
    // Unlike the single-item path, the list's own refusal is passed on as it is.
    if (const MoveRefusal* refusal = std::get_if<MoveRefusal>(&list))
        return refusedOutcome(*refusal);
    if (!showsList(tree_, parent, model_, std::get<OrderScope>(list)))
        return refusedOutcome(MoveRefusal::kOutOfStep);
    if (keyMove)
        return decideBlockKeyMoveAt(model_, parentAddress, block, count, *keyMove, places);
    return decideBlockDrop(model_, parentAddress, block, count, nodeAddress(tree_, target), after);
}

bool TreeMoves::commit(const OrderOutcome& outcome, const Text& status) {
    switch (outcome.result) {
        case OrderOutcome::Result::kRefused:
            show(outcome.report);
            return false;
        case OrderOutcome::Result::kUnchanged:
            if (!status.empty())
                show(status);
            return false;
        case OrderOutcome::Result::kChanged:
            break;
    }
    // A change without a step cannot be shown or recorded, so it counts as out of step.
    if (!outcome.step) {
        show(refusalText(MoveRefusal::kOutOfStep));
        return false;
    }
    bool shown = false;
    // The callback shows only the first step. `shown` records whether the tree already displays
    // it, and that decides whether a failed commit needs a rebuild.
    const CommitAnswer answer =
        commitStep(model_, &history_, *outcome.step, [&](std::span<const EditStep> steps) {
            shown = showStep(tree_, model_, steps.front(), StepDirection::kForward);
            return shown;
        });
    if (!answer.made) {
        // The model is as it was; the tree may have been reordered halfway, so it shows the
        // model anew.
        if (!shown && rebuild_)
            rebuild_();
        show(answer.report);
        return false;
    }
    // A caller's status text takes precedence over the report of commitStep.
    show(status.empty() ? answer.report : status);
    if (recorded_)
        recorded_();
    return true;
}

bool TreeMoves::drop(HTREEITEM dragged, HTREEITEM target, bool after) {
    // A drag that starts on a selected item carries the whole selection.
    std::vector<HTREEITEM> items = tree_.selectedItems();
    // A drag from an unselected item moves that item alone, whatever else is selected.
    if (std::find(items.begin(), items.end(), dragged) == items.end())
        items = {dragged};
    // A drop is always decided as a move of one place onto the target. The key-move count is
    // unused.
    return commit(decideSelectionMove(items, target, after, std::nullopt, 1));
}

bool TreeMoves::moveSelected(KeyMove move, int places) {
    return commit(decideSelectionMove(tree_.selectedItems(), nullptr, false, move, places));
}

bool TreeMoves::canMoveSelected(KeyMove move) const {
    // The decision is made without a commit, so the model, the tree, the history and the tip are
    // left as they are.
    return decideSelectionMove(tree_.selectedItems(), nullptr, false, move, 1).result ==
           OrderOutcome::Result::kChanged;
}

bool TreeMoves::sortList(HTREEITEM node, SortKey key) {
    if (node == nullptr) {
        show(refusalText(MoveRefusal::kNoSort));
        return false;
    }
    const NodeAddress address = nodeAddress(tree_, node);
    const NodeList list = listUnder(model_, address);
    // The sort works on the model's list; the node must show it, or the tree could not follow.
    if (const OrderScope* scope = std::get_if<OrderScope>(&list);
        scope != nullptr && !showsList(tree_, node, model_, *scope)) {
        show(refusalText(MoveRefusal::kOutOfStep));
        return false;
    }
    const OrderOutcome outcome = decideSortUnder(model_, address, key);
    const OrderScope* scope = std::get_if<OrderScope>(&list);
    // sortStatusText needs the scope, so without one the engine's report is the status.
    return commit(outcome, scope != nullptr ? sortStatusText(outcome, *scope) : outcome.report);
}

bool TreeMoves::canSortList(HTREEITEM node) const {
    if (node == nullptr)
        return false;
    const NodeList list = listUnder(model_, nodeAddress(tree_, node));
    const OrderScope* scope = std::get_if<OrderScope>(&list);
    if (scope == nullptr)
        return false;
    const std::optional<OrderList> items = orderList(model_, *scope);
    // A list of zero or one item, or one that carries a sortRefusal, cannot be sorted.
    return items && items->size() >= 2 && !items->sortRefusal;
}

}  // namespace ramulet
