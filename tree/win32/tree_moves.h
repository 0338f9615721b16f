// Every change of order in the tree box: a drag, a key move, a sort from the context menu and
// the sort button. The order engine decides each one on the node's list (tree/order/
// node_lists.h); the model follows, the tree box shows it, the status tip reports it and the
// edit history records it. The three drag handlers of the tree wrapper are this object's
// checkMovable, applyMoveToModel and reportMove; a key move is the drop of a drag onto the
// sibling it passes (onto the list's own node for the first place), through the same handlers.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <optional>

#include "model/project_model.h"
#include "tree/history/edit_history.h"
#include "tree/order/node_lists.h"
#include "tree/status_tip.h"
#include "tree/win32/node_address.h"
#include "tree/win32/program_tree.h"

namespace ramulet {

class TreeMoves {
  public:
    // Registers the drag handlers with `tree`. `tree`, `model` and `history` are not owned and
    // must outlive this object; `recorded` is called after each change is recorded.
    TreeMoves(ProgramTree& tree, ProjectModel& model, EditHistory& history, StatusTip tip,
              std::function<void()> recorded = {});
    // The handlers hold this object's address.
    TreeMoves(const TreeMoves&) = delete;
    TreeMoves& operator=(const TreeMoves&) = delete;

    // The may-begin-drag rule: yes when the engine lets the node start a move; otherwise shows
    // why not and says no.
    bool checkMovable(HTREEITEM dragged);
    // The before-drop rule: decides the drop, carries the change out on the model and points
    // `target` and `after` where the tree puts the node (a drop onto the parent goes before the
    // first item, a downward drop before a node goes after the one above it). A refused drop is
    // shown and does not proceed; a drop that changes nothing does not proceed, quietly.
    bool applyMoveToModel(HTREEITEM& dragged, HTREEITEM& target, bool& after);
    // The after-drop report: shows the move's report and records the step. Always yes, so that
    // the tree deletes the dragged item.
    bool reportMove();

    // Moves the selected item up or down by `places` (stopping at the list's end), or to its
    // first or last place. An item that cannot move shows why. True when it moved.
    bool moveSelected(KeyMove move, int places = 1);
    // Whether moveSelected would move the selected item, asked quietly (for the context menu).
    bool canMoveSelected(KeyMove move) const;

    // Sorts the list under `node` (the root: the program items) by `key` in the model, records
    // it and says in the tip what happened: sorted, already in order, or refused and why. The
    // step, when the order changed, for the caller to show in the tree (showStep).
    std::optional<EditStep> sortList(HTREEITEM node, SortKey key);
    // Whether a sort applies to the node: its children are a list of two items or more that
    // sorts.
    bool canSortList(HTREEITEM node) const;

  private:
    // A move of `item` as the engine decides it, after checking that the tree shows the model's
    // list there; `keyMove` for a key move, otherwise a drop onto `target`.
    OrderOutcome decideMoveOf(HTREEITEM item, HTREEITEM target, bool after,
                              std::optional<KeyMove> keyMove, int places) const;
    void show(const Text& text) const;

    ProgramTree& tree_;
    ProjectModel& model_;
    EditHistory& history_;
    StatusTip tip_;
    std::function<void()> recorded_;
    // A key move decided before its drop runs; the drop carries it out instead of deciding again.
    std::optional<OrderOutcome> decidedKeyMove_;
    // The step the before-drop rule made, for the after-drop report to record.
    std::optional<EditStep> pending_;
};

}  // namespace ramulet
