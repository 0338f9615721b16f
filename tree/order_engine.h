// The order engine: for any list of the program section (order_scope.h) it decides a move or a
// sort, giving either the refusal or the edit step that makes the change; applyStep
// (edit_history.h) carries a step out and takes it back. The window, its keys and menu, the
// command line and the fuzz target all decide through it.
//
// One file each holds the parts: drop_normalisation.h what a drop means, move_rule.h which
// items may move and where, list_sort.h the sorts, scope_list.h the lists themselves.
#pragma once

#include <optional>

#include "model/program_section.h"
#include "tree/drop_normalisation.h"
#include "tree/edit_history.h"
#include "tree/move_refusal.h"
#include "tree/order_scope.h"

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

// A drop among the items of `scope`; changes nothing.
OrderOutcome decideMove(const ProgramSection& working, const OrderScope& scope,
                        const ListDrop& drop);

// The moves of the keyboard and the context menu. Up and down by `places` count as a drop before
// or after the item they pass (the list's end when fewer are left); first and last as a drop
// onto the parent and after the last item. At the end of the list already: refused with the
// text that says so.
enum class KeyMove { kUp, kDown, kFirst, kLast };
OrderOutcome decideKeyMove(const ProgramSection& working, const OrderScope& scope, int from,
                           KeyMove move, int places = 1);

// The sort of the whole list by `key`. Unchanged when the list stands in that order already.
OrderOutcome decideSort(const ProgramSection& working, const OrderScope& scope, SortKey key);

// The status bar text of a sort's outcome: the report, ended by whether the order changed.
Text sortStatusText(const OrderOutcome& outcome, const OrderScope& scope);

// The step's inverse: the change taken back, with its meaning turned around.
EditStep inverseStep(const EditStep& step);

}  // namespace ramulet
