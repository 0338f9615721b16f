#include "tree/win32/move_rules.h"

#include <algorithm>
#include <vector>

#include "tree/item_kinds.h"
#include "tree/move_refusal.h"
#include "tree/node_scope.h"
#include "tree/order_engine.h"
#include "tree/top_level_move.h"
#include "tree/win32/tree_reorder.h"

namespace ramulet {

namespace {

bool refuse(const StatusTip& tip, MoveRefusal kind) {
    if (tip)
        tip(refusalText(kind));
    return false;
}

}  // namespace

bool checkMovable(const ProgramTree& tree, const StatusTip& tip, HTREEITEM dragged) {
    if (const std::optional<MoveRefusal> refusal = dragRefusalKindInLists(
            tree.itemLevel(dragged), tree.itemTag(dragged), tree.itemTag(tree.parentItem(dragged))))
        return refuse(tip, *refusal);
    return true;
}

namespace {

DropDecision refuseDrop(const StatusTip& tip, MoveRefusal kind) {
    refuse(tip, kind);
    return {};
}

// A program item dropped among the root's children.
DropDecision applyTopLevelDrop(const ProgramTree& tree, ProjectModel& model, const StatusTip& tip,
                               HTREEITEM dragged, HTREEITEM& target, bool& after) {
    // The drop in positions among the dragged item's siblings; the rule does the rest.
    const SiblingList siblings = tree.listSiblings(dragged);
    const HTREEITEM parent = tree.parentItem(dragged);
    TopLevelDrop drop{siblings.position, TopLevelDrop::Target::Sibling, 0, after};
    if (tree.parentItem(target) == parent) {
        const auto at = std::find(siblings.items.begin(), siblings.items.end(), target);
        drop.to =
            at == siblings.items.end() ? 0 : static_cast<int>(at - siblings.items.begin()) + 1;
    } else {
        // Another level: only a target whose first child is a sibling (the root) can take it.
        const HTREEITEM first = tree.firstChild(target);
        drop.target = first != nullptr && tree.parentItem(first) == parent
                          ? TopLevelDrop::Target::Parent
                          : TopLevelDrop::Target::Elsewhere;
    }
    std::vector<TreeNodeTag> tags;
    tags.reserve(siblings.items.size());
    for (const HTREEITEM item : siblings.items)
        tags.push_back(tree.itemTag(item));

    std::vector<AssemblyRecord>& assemblies = model.workingProgram().assemblies;
    const TopLevelMove move = decideTopLevelMove(drop, tags, assemblies.size());
    if (move.refusalKind)
        return refuseDrop(tip, *move.refusalKind);
    target = siblings.items[static_cast<size_t>(move.to - 1)];
    after = move.after;
    DropDecision decision{true, topLevelStepOf(model.workingProgram(), drop, move)};
    applyTopLevelMove(move, assemblies);
    return decision;
}

// The list the item dropped at level 3 stands in: the subs of a program item (the root's first
// children are the working assemblies, in order), or the items of a group.
std::optional<OrderScope> innerListScope(const ProgramTree& tree, const ProgramSection& working,
                                         HTREEITEM owner) {
    const int position = tree.listSiblings(owner).position;
    if (position >= 1 && static_cast<size_t>(position) <= working.assemblies.size())
        return OrderScope{OrderScope::Kind::kSubsOfAssembly, static_cast<size_t>(position) - 1};
    return groupScope(tree.itemTag(owner));
}

}  // namespace

std::optional<OrderScope> listScopeOf(const ProgramTree& tree, const ProgramSection& working,
                                      HTREEITEM item) {
    switch (tree.itemLevel(item)) {
        case 2:
            return OrderScope{};
        case 3:
            return innerListScope(tree, working, tree.parentItem(item));
        default:
            return std::nullopt;
    }
}

namespace {

// An item of an inner list (a sub, a global variable, a data type, a DLL command) dropped
// somewhere: it moves within its own list, a drop onto the list's node going first; any other
// target is refused.
DropDecision applyInnerDrop(const ProgramTree& tree, ProjectModel& model, const StatusTip& tip,
                            HTREEITEM dragged, HTREEITEM& target, bool& after) {
    const HTREEITEM owner = tree.parentItem(dragged);
    const SiblingList items = tree.listSiblings(dragged);
    ListDrop drop{items.position, ListDrop::Target::Elsewhere, 0, after};
    if (target == owner) {
        drop.target = ListDrop::Target::Parent;
    } else if (tree.parentItem(target) == owner) {
        drop.target = ListDrop::Target::Sibling;
        const auto at = std::find(items.items.begin(), items.items.end(), target);
        drop.to = at == items.items.end() ? 0 : static_cast<int>(at - items.items.begin()) + 1;
    }
    ProgramSection& working = model.workingProgram();
    const std::optional<OrderScope> scope = innerListScope(tree, working, owner);
    if (!scope)
        return refuseDrop(tip, MoveRefusal::kCannotMove);
    // The places the rule works on are the nodes' places: the node must show the model's list.
    if (drop.target != ListDrop::Target::Elsewhere && !showsList(tree, owner, working, *scope))
        return refuseDrop(tip, MoveRefusal::kOutOfStep);

    OrderOutcome outcome = decideMove(working, *scope, drop);
    switch (outcome.result) {
        case OrderOutcome::Result::kRefused:
            return refuseDrop(tip, outcome.refusal.value_or(MoveRefusal::kCannotMove));
        case OrderOutcome::Result::kUnchanged:
            return {};
        case OrderOutcome::Result::kChanged:
            break;
    }
    if (!outcome.step || !applyStep(working, *outcome.step, StepDirection::kForward))
        return refuseDrop(tip, MoveRefusal::kOutOfStep);
    target = items.items[static_cast<size_t>(outcome.to - 1)];
    after = outcome.after;
    return {true, std::move(outcome.step)};
}

}  // namespace

DropDecision applyDropToModel(const ProgramTree& tree, ProjectModel& model, const StatusTip& tip,
                              HTREEITEM& dragged, HTREEITEM& target, bool& after) {
    // The may-begin-drag rule lets only program items (level 2) and the items of the lists
    // under them (level 3) start.
    if (tree.itemLevel(dragged) == 3)
        return applyInnerDrop(tree, model, tip, dragged, target, after);
    return applyTopLevelDrop(tree, model, tip, dragged, target, after);
}

bool applyMoveToModel(const ProgramTree& tree, ProjectModel& model, const StatusTip& tip,
                      HTREEITEM& dragged, HTREEITEM& target, bool& after) {
    return applyDropToModel(tree, model, tip, dragged, target, after).proceed;
}

bool reportMove(const ProgramTree& tree, const StatusTip& tip, HTREEITEM target,
                HTREEITEM newItem) {
    if (tip)
        tip(moveReportText(tree.itemTag(newItem), tree.itemText(newItem), tree.itemTag(target),
                           tree.itemText(target)));
    return true;
}

void installMoveHandlers(ProgramTree& tree, ProjectModel& model, StatusTip tip) {
    tree.setMayBeginDragHandler([&tree, tip](HWND, HTREEITEM dragged, HTREEITEM, bool) {
        return checkMovable(tree, tip, dragged);
    });
    tree.setBeforeDropHandler(
        [&tree, &model, tip](HWND, HTREEITEM* dragged, HTREEITEM* target, bool* after) {
            return applyMoveToModel(tree, model, tip, *dragged, *target, *after);
        });
    tree.setAfterDropHandler([&tree, tip](HWND, HTREEITEM, HTREEITEM target, HTREEITEM newItem) {
        return reportMove(tree, tip, target, newItem);
    });
}

}  // namespace ramulet
