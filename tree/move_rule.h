// Which items of a list may move, and next to which: the one rule per list, after the drop
// itself has been made sense of (drop_normalisation.h).
//
// - Top-level items: only program items (assemblies, window assemblies, classes) move, and
//   only next to one another; the group nodes that follow them never move.
// - An assembly's subs: a sub moves within its assembly when the idList can say its new order,
//   that is when its id and the target's each stand there exactly once and no other sub of the
//   assembly shares them.
// - Global variables, data types, DLL commands: every item shown moves within its group.
#pragma once

#include <optional>

#include "tree/move_refusal.h"
#include "tree/order_scope.h"
#include "tree/scope_list.h"

namespace ramulet {

// Whether the item at `place` (0-based in `list`) may start a move: nullopt for yes, else why not.
std::optional<MoveRefusal> draggedRefusal(const OrderScope& scope, const ScopeList& list,
                                          size_t place);

// Whether the item at `moving` may go next to the one at `anchor`.
std::optional<MoveRefusal> anchorRefusal(const OrderScope& scope, const ScopeList& list,
                                         size_t moving, size_t anchor);

// Whether the whole list may be sorted.
std::optional<MoveRefusal> sortRefusal(const OrderScope& scope, const ScopeList& list);

}  // namespace ramulet
