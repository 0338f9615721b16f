#include "tree/win32/tree_moves.h"

#include <utility>

#include "tree/order/list_kinds.h"
#include "tree/order/list_source.h"
#include "tree/win32/node_address.h"
#include "tree/win32/tree_reorder.h"

namespace ramulet {

TreeMoves::TreeMoves(ProgramTree& tree, ProjectModel& model, EditHistory& history, StatusTip tip,
                     std::function<void()> recorded)
    : tree_(tree),
      model_(model),
      history_(history),
      tip_(std::move(tip)),
      recorded_(std::move(recorded)) {
    tree_.setMayBeginDragHandler(
        [this](HWND, HTREEITEM dragged, HTREEITEM, bool) { return checkMovable(dragged); });
    tree_.setBeforeDropHandler([this](HWND, HTREEITEM* dragged, HTREEITEM* target, bool* after) {
        return applyMoveToModel(*dragged, *target, *after);
    });
    tree_.setAfterDropHandler(
        [this](HWND, HTREEITEM, HTREEITEM, HTREEITEM) { return reportMove(); });
}

void TreeMoves::show(const Text& text) const {
    if (tip_)
        tip_(text);
}

bool TreeMoves::checkMovable(HTREEITEM dragged) {
    const int siblings = static_cast<int>(tree_.listSiblings(dragged).items.size());
    if (const auto refusal = dragRefusal(model_, nodeAddress(tree_, dragged), siblings)) {
        show(refusalText(*refusal));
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
    if (!std::holds_alternative<OrderScope>(list) ||
        !showsList(tree_, tree_.parentItem(item), model_, std::get<OrderScope>(list)))
        return refusedOutcome(MoveRefusal::kOutOfStep);
    if (keyMove)
        return decideKeyMoveAt(model_, address, siblings, *keyMove, places);
    return decideDrop(model_, address, siblings, nodeAddress(tree_, target), after);
}

bool TreeMoves::applyMoveToModel(HTREEITEM& dragged, HTREEITEM& target, bool& after) {
    pending_.reset();
    OrderOutcome outcome = decidedKeyMove_ ? std::move(*decidedKeyMove_)
                                           : decideMoveOf(dragged, target, after, std::nullopt, 1);
    decidedKeyMove_.reset();
    switch (outcome.result) {
        case OrderOutcome::Result::kRefused:
            show(outcome.report);
            return false;
        case OrderOutcome::Result::kUnchanged:
            return false;
        case OrderOutcome::Result::kChanged:
            break;
    }
    const SiblingList siblings = tree_.listSiblings(dragged);
    if (!outcome.step || outcome.to < 1 ||
        static_cast<size_t>(outcome.to) > siblings.items.size() ||
        !applyStep(model_, *outcome.step, StepDirection::kForward)) {
        show(refusalText(MoveRefusal::kOutOfStep));
        return false;
    }
    target = siblings.items[static_cast<size_t>(outcome.to - 1)];
    after = outcome.after;
    pending_ = std::move(outcome.step);
    return true;
}

bool TreeMoves::reportMove() {
    if (!pending_)
        return true;
    show(pending_->report);
    history_.record(std::move(*pending_));
    pending_.reset();
    if (recorded_)
        recorded_();
    return true;
}

bool TreeMoves::moveSelected(KeyMove move, int places) {
    const HTREEITEM item = tree_.selectedItem();
    OrderOutcome outcome = decideMoveOf(item, nullptr, false, move, places);
    if (outcome.result == OrderOutcome::Result::kRefused) {
        show(outcome.report);
        return false;
    }
    if (outcome.result == OrderOutcome::Result::kUnchanged)
        return false;
    // The drop of a drag: onto the list's own node for the first place, otherwise before or
    // after the sibling the move passes.
    const SiblingList siblings = tree_.listSiblings(item);
    if (outcome.to < 1 || static_cast<size_t>(outcome.to) > siblings.items.size())
        return false;
    const HTREEITEM target = move == KeyMove::kFirst
                                 ? tree_.parentItem(item)
                                 : siblings.items[static_cast<size_t>(outcome.to - 1)];
    const bool after = move == KeyMove::kFirst ? false : outcome.after;
    decidedKeyMove_ = std::move(outcome);
    const bool moved = tree_.moveItem(item, target, after);
    decidedKeyMove_.reset();
    return moved;
}

bool TreeMoves::canMoveSelected(KeyMove move) const {
    return decideMoveOf(tree_.selectedItem(), nullptr, false, move, 1).result ==
           OrderOutcome::Result::kChanged;
}

std::optional<EditStep> TreeMoves::sortList(HTREEITEM node, SortKey key) {
    if (node == nullptr) {
        show(refusalText(MoveRefusal::kNoSort));
        return std::nullopt;
    }
    const NodeAddress address = nodeAddress(tree_, node);
    const NodeList list = listUnder(model_, address);
    // The sort works on the model's list; the node must show it, or the tree could not follow.
    if (const OrderScope* scope = std::get_if<OrderScope>(&list);
        scope != nullptr && !showsList(tree_, node, model_, *scope)) {
        show(refusalText(MoveRefusal::kOutOfStep));
        return std::nullopt;
    }
    OrderOutcome outcome = decideSortUnder(model_, address, key);
    const OrderScope* scope = std::get_if<OrderScope>(&list);
    const Text status = scope != nullptr ? sortStatusText(outcome, *scope) : outcome.report;
    if (outcome.result != OrderOutcome::Result::kChanged) {
        show(status);
        return std::nullopt;
    }
    if (!outcome.step || !applyStep(model_, *outcome.step, StepDirection::kForward)) {
        show(refusalText(MoveRefusal::kOutOfStep));
        return std::nullopt;
    }
    history_.record(*outcome.step);
    show(status);
    if (recorded_)
        recorded_();
    return std::move(outcome.step);
}

bool TreeMoves::canSortList(HTREEITEM node) const {
    if (node == nullptr)
        return false;
    const NodeList list = listUnder(model_, nodeAddress(tree_, node));
    const OrderScope* scope = std::get_if<OrderScope>(&list);
    if (scope == nullptr)
        return false;
    const std::optional<OrderList> items = orderList(model_, *scope);
    return items && items->size() >= 2 && !items->sortRefusal;
}

}  // namespace ramulet
