#include "tree/win32/move_rules.h"

#include <algorithm>
#include <vector>

#include "tree/item_kinds.h"
#include "tree/move_texts.h"
#include "tree/sub_moves.h"
#include "tree/top_level_move.h"
#include "tree/win32/sub_tree_reorder.h"

namespace ramulet {

namespace {

bool refuse(const StatusTip& tip, const Text& message) {
    if (tip)
        tip(message);
    return false;
}

}  // namespace

bool checkMovable(const ProgramTree& tree, const StatusTip& tip, HTREEITEM dragged) {
    if (const std::optional<Text> refusal = dragRefusalAllowingSubs(
            tree.itemLevel(dragged), tree.itemTag(dragged), tree.itemTag(tree.parentItem(dragged))))
        return refuse(tip, *refusal);
    return true;
}

namespace {

DropDecision refuseDrop(const StatusTip& tip, const Text& message) {
    refuse(tip, message);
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
    if (move.refusal)
        return refuseDrop(tip, *move.refusal);
    target = siblings.items[static_cast<size_t>(move.to - 1)];
    after = move.after;
    DropDecision decision{true, topLevelStepOf(model.workingProgram(), drop, move)};
    applyTopLevelMove(move, assemblies);
    return decision;
}

// A sub dropped somewhere: it moves among the subs of its own assembly, a drop onto the
// assembly's node going before its first sub; any other target is refused.
DropDecision applySubDrop(const ProgramTree& tree, ProjectModel& model, const StatusTip& tip,
                          HTREEITEM dragged, HTREEITEM& target, bool& after) {
    const HTREEITEM owner = tree.parentItem(dragged);
    const SiblingList subs = tree.listSiblings(dragged);
    SubDrop drop{tree.listSiblings(owner).position, subs.position, SubDrop::Target::Elsewhere, 0,
                 after};
    if (target == owner) {
        drop.target = SubDrop::Target::Parent;
    } else if (tree.parentItem(target) == owner) {
        drop.target = SubDrop::Target::Sibling;
        const auto at = std::find(subs.items.begin(), subs.items.end(), target);
        drop.to = at == subs.items.end() ? 0 : static_cast<int>(at - subs.items.begin()) + 1;
    }
    ProgramSection& working = model.workingProgram();
    // The places the rule works on are the nodes' places: the node must show the model's subs.
    if (drop.target != SubDrop::Target::Elsewhere &&
        (drop.item < 1 ||
         !showsModelSubs(tree, working, static_cast<size_t>(drop.item) - 1, owner)))
        return refuseDrop(tip, movetext::kMoveFailed);

    const SubMove move = decideSubMove(working, drop);
    switch (move.result) {
        case SubMove::Result::Refused:
            return refuseDrop(tip, move.statusText);
        case SubMove::Result::NoMove:
            return {};
        case SubMove::Result::Moved:
            break;
    }
    if (!move.step || !applyStep(working, *move.step, StepDirection::kForward))
        return refuseDrop(tip, movetext::kMoveFailed);
    target = subs.items[static_cast<size_t>(move.to - 1)];
    after = move.after;
    return {true, move.step};
}

}  // namespace

DropDecision applyDropToModel(const ProgramTree& tree, ProjectModel& model, const StatusTip& tip,
                              HTREEITEM& dragged, HTREEITEM& target, bool& after) {
    // The may-begin-drag rule lets only program items (level 2) and subs (level 3) start.
    if (tree.itemLevel(dragged) == 3)
        return applySubDrop(tree, model, tip, dragged, target, after);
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
