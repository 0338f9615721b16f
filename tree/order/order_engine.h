// The order engine: for any list (order_list.h) it decides a move, a key move or a sort, giving
// either the refusal or the edit step that makes the change; applyStep (edit_step.h) carries a
// step out and takes it back. The window, its keys and menu, the command line, order files and
// the fuzz targets all decide through it; node_lists.h finds the list a tree node stands in.
//
// The parts: drop_normalisation.h what a drop means, list_sort.h the sorts, list_source.h the
// lists themselves and their rules, step_replay.h steps made again on a changed file.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "model/project_model.h"
#include "tree/order/drop_normalisation.h"
#include "tree/order/edit_step.h"
#include "tree/order/move_refusal.h"
#include "tree/order/order_list.h"
#include "tree/order/order_scope.h"

namespace ramulet {

struct OrderOutcome {
    enum class Result { kChanged, kUnchanged, kRefused };
    Result result = Result::kUnchanged;
    // The move report or the sort's report (without the ending the status bar adds, see
    // sortStatusText), or the refusal. GBK, without "Tip：".
    Text report;
    // For a move: where the tree puts the node, before or after the sibling at `to` (1-based,
    // counted before the move).
    int to = 0;
    bool after = false;
    std::optional<EditStep> step;        // when the order changes
    std::optional<SortKey> sortedBy;     // for a sort that is not refused: its key
    std::optional<MoveRefusal> refusal;  // when refused: why, the kind of `report`
};

// An outcome refused for `kind`, with its text.
OrderOutcome refusedOutcome(MoveRefusal kind);
// The same for a refusal in the list: a list of a damaged section names the section.
OrderOutcome refusedOutcome(const OrderList& list, MoveRefusal kind);

// A drop among the items of the list; changes nothing.
OrderOutcome decideMove(const OrderList& list, const ListDrop& drop);

// The moves of the keyboard and the context menu. Up and down by `places` count as a drop before
// or after the item they pass (the list's end when fewer are left); first and last as a drop
// onto the parent and after the last item. At the end of the list already: refused with the
// text that says so.
enum class KeyMove { kUp, kDown, kFirst, kLast };
OrderOutcome decideKeyMove(const OrderList& list, int from, KeyMove move, int places = 1);

// A move of several items of the list at once: the items at the 1-based places `block` (in any
// order; a place named twice counts once) go as one block, in their present order, to the drop
// place (`drop.from` is not asked). A block of one is a move of that one item. The block moves
// only if every item of it may: otherwise the refusal of the first that may not. A drop onto an
// item of the block, or to where the block already stands together, changes nothing.
OrderOutcome decideBlockMove(const OrderList& list, std::span<const int> block,
                             const ListDrop& drop);

// The key moves of a block: up and down move every item by `places` (as far as the first or
// the last item can go), keeping the gaps between them, refused with the list's end text when
// the first or last item stands there; first and last gather the block at that end.
OrderOutcome decideBlockKeyMove(const OrderList& list, std::span<const int> block, KeyMove move,
                                int places = 1);

// The sort of the whole list by `key`. Unchanged when the list stands in that order already.
OrderOutcome decideSort(const OrderList& list, SortKey key);

// The shown order that sort makes, whether or not the list's rules allow it: entry i is item
// result[i]. A first item that stays first keeps its place.
std::vector<size_t> sortedOrder(const OrderList& list, SortKey key);

// The list put into a whole new order: entry i of the new shown order is item shownOrder[i].
// Refused as a sort of the list would be, and where an item that may not move would have to;
// unchanged when it is the order already. `report` names the step.
OrderOutcome decideArrange(const OrderList& list, const std::vector<size_t>& shownOrder,
                           Text report);

// The same on the list of `scope` in `model`; a scope that names no list is refused.
OrderOutcome decideMove(const ProjectModel& model, const OrderScope& scope, const ListDrop& drop);
OrderOutcome decideKeyMove(const ProjectModel& model, const OrderScope& scope, int from,
                           KeyMove move, int places = 1);
OrderOutcome decideBlockMove(const ProjectModel& model, const OrderScope& scope,
                             std::span<const int> block, const ListDrop& drop);
OrderOutcome decideBlockKeyMove(const ProjectModel& model, const OrderScope& scope,
                                std::span<const int> block, KeyMove move, int places = 1);
OrderOutcome decideSort(const ProjectModel& model, const OrderScope& scope, SortKey key);

// The status bar text of a sort's outcome: the report, ended by whether the order changed.
Text sortStatusText(const OrderOutcome& outcome, const OrderScope& scope);

}  // namespace ramulet
