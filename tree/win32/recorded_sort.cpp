/*
 * Finds the ordered list that the selected tree node heads, checks whether it may be sorted, and
 * sorts it in the working program as one recorded edit step. sortScopeOfSelected maps the node's
 * tree level to an order scope, and both canSortSelectedList and sortSelectedList start from it.
 * sortSelectedList first requires the node to show the model's list. It then lets the order engine
 * decide, applies the step forward, records it and reports in the tip. Reordering the tree itself
 * is left to the caller.
 */
#include "tree/win32/recorded_sort.h"

#include "tree/item_kinds.h"
#include "tree/move_refusal.h"
#include "tree/node_scope.h"
#include "tree/order_engine.h"
#include "tree/scope_list.h"
#include "tree/win32/tree_reorder.h"

namespace ramulet {

namespace {

void show(const StatusTip& tip, const Text& text) {
    if (tip)
        tip(text);
}

}  // namespace

std::optional<OrderScope> sortScopeOfSelected(const ProgramTree& tree,
                                              const ProgramSection& working) {
    const HTREEITEM item = tree.selectedItem();
    if (item == nullptr)
        return std::nullopt;
    switch (tree.itemLevel(item)) {
        case 1:
            return OrderScope{};
        case 2: {
            // The program items come first under the root, in the order of the working list.
            const int position = tree.listSiblings(item).position;
            // With three assemblies, position 2 gives the subs of assembly index 1. Position 4
            // falls past the program items, so the node is read as a group by its tag.
            if (position >= 1 && static_cast<size_t>(position) <= working.assemblies.size())
                return OrderScope{OrderScope::Kind::kSubsOfAssembly,
                                  static_cast<size_t>(position) - 1};
            return groupScope(tree.itemTag(item));
        }
        default:
            return std::nullopt;
    }
}

bool canSortSelectedList(const ProgramTree& tree, const ProgramSection& working) {
    const std::optional<OrderScope> scope = sortScopeOfSelected(tree, working);
    if (!scope)
        return false;
    // A node in the program items' places that is not a program-item kind has no subs list to
    // sort.
    if (scope->kind == OrderScope::Kind::kSubsOfAssembly &&
        !isProgramItemKind(kindOf(tree.itemTag(tree.selectedItem()))))
        return false;
    const std::optional<ScopeList> list = scopeList(working, *scope);
    // A list of fewer than two items has nothing to reorder.
    return list && list->size() >= 2;
}

std::optional<EditStep> sortSelectedList(const ProgramTree& tree, ProjectModel& model,
                                         const StatusTip& tip, EditHistory& history, SortKey key) {
    ProgramSection& working = model.workingProgram();
    const std::optional<OrderScope> scope = sortScopeOfSelected(tree, working);
    if (!scope) {
        show(tip, refusalText(MoveRefusal::kNotProgramItem));
        return std::nullopt;
    }
    // The sort works on the model's list; the node must show it, or the tree could not follow.
    if (!showsList(tree, tree.selectedItem(), working, *scope)) {
        show(tip, refusalText(MoveRefusal::kOutOfStep));
        return std::nullopt;
    }
    OrderOutcome outcome = decideSort(working, *scope, key);
    const Text status = sortStatusText(outcome, *scope);
    if (outcome.result != OrderOutcome::Result::kChanged) {
        show(tip, status);
        return std::nullopt;
    }
    // The step is applied before it is recorded, so the history only holds steps that took effect
    // in the model.
    if (!outcome.step || !applyStep(working, *outcome.step, StepDirection::kForward)) {
        show(tip, refusalText(MoveRefusal::kOutOfStep));
        return std::nullopt;
    }
    history.record(*outcome.step);
    show(tip, status);
    // The step goes back to the caller, which still has to show the new order in the tree.
    return std::move(outcome.step);
}

}  // namespace ramulet
