// Every change of order in the tree box: a drag, a key move, a sort from the context menu and
// the sort button. The tree box only reports the gesture (the drop of a drag, a key); this object
// has the order engine decide it on the node's list (tree/order/node_lists.h), and commits it
// (tree/history/commit_step.h): the model changes, the tree box shows the change through
// showStep, the same function that shows an undo and a redo, and the edit history records it. A
// change the tree cannot show is taken back from the model and the tree, and the status bar
// says so; it never counts as made.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <optional>
#include <vector>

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
    // must outlive this object; `recorded` is called after each change is recorded; `rebuild`
    // shows the model anew when the tree could not show a change (none: not asked).
    TreeMoves(ProgramTree& tree, ProjectModel& model, EditHistory& history, StatusTip tip,
              std::function<void()> recorded = {}, std::function<void()> rebuild = {});
    // The handlers hold this object's address.
    TreeMoves(const TreeMoves&) = delete;
    TreeMoves& operator=(const TreeMoves&) = delete;

    // The may-begin-drag rule: yes when the engine lets the node start a move; otherwise shows
    // why not and says no.
    bool checkMovable(HTREEITEM dragged);
    // The drop of a drag, as the tree box reports it: decided, committed and shown here. True
    // when the items moved. (The tree box's handler always answers no, so that the tree box
    // itself copies and deletes nothing.)
    bool drop(HTREEITEM dragged, HTREEITEM target, bool after);

    // Moves the selected item up or down by `places` (stopping at the list's end), or to its
    // first or last place; several selected items move as a block (order_engine.h,
    // decideBlockKeyMove). An item that cannot move shows why. True when it moved.
    bool moveSelected(KeyMove move, int places = 1);
    // Whether moveSelected would move the selected item, asked quietly (for the context menu).
    bool canMoveSelected(KeyMove move) const;

    // Sorts the list under `node` (the root: the program items) by `key`, shows it, records it
    // and says in the tip what happened: sorted, already in order, or refused and why. True
    // when the order changed.
    bool sortList(HTREEITEM node, SortKey key);
    // Whether a sort applies to the node: its children are a list of two items or more that
    // sorts.
    bool canSortList(HTREEITEM node) const;

  private:
    // A move of `item` as the engine decides it, after checking that the tree shows the model's
    // list there; `keyMove` for a key move, otherwise a drop onto `target`.
    OrderOutcome decideMoveOf(HTREEITEM item, HTREEITEM target, bool after,
                              std::optional<KeyMove> keyMove, int places) const;
    // The same for several siblings selected together; a single item is decideMoveOf's.
    OrderOutcome decideSelectionMove(const std::vector<HTREEITEM>& items, HTREEITEM target,
                                     bool after, std::optional<KeyMove> keyMove, int places) const;
    // Commits a change the engine decided and shows `status` (the step's report when empty);
    // true when the change was made and shown.
    bool commit(const OrderOutcome& outcome, const Text& status = {});
    void show(const Text& text) const;

    ProgramTree& tree_;
    ProjectModel& model_;
    EditHistory& history_;
    StatusTip tip_;
    std::function<void()> recorded_;
    std::function<void()> rebuild_;
};

}  // namespace ramulet
