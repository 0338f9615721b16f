/*
 * Connects the program tree's three drag callbacks to the project model. A drag starts only when
 * the item's level and tag pass the drag rule. A drop is turned into sibling positions, judged by
 * the top-level move rule and applied to the working program's assemblies. A finished drop is
 * reported as a status tip. The before-drop step may rewrite the target and the after flag, so
 * that the tree places the node where the model put it.
 */
#include "tree/move_rules.h"

#include <algorithm>
#include <vector>

#include "tree/item_kinds.h"
#include "tree/top_level_move.h"

namespace ramulet {

namespace {

// Shows the message only when a tip is set and always returns false, so a handler can return its
// result as the refusal.
bool refuse(const StatusTip& tip, const Text& message) {
    if (tip)
        tip(message);
    return false;
}

}  // namespace

bool checkMovable(const ProgramTree& tree, const StatusTip& tip, HTREEITEM dragged) {
    if (const std::optional<Text> refusal =
            dragRefusal(tree.itemLevel(dragged), tree.itemTag(dragged)))
        return refuse(tip, *refusal);
    return true;
}

bool applyMoveToModel(const ProgramTree& tree, ProjectModel& model, const StatusTip& tip,
                      HTREEITEM& dragged, HTREEITEM& target, bool& after) {
    // The drop in positions among the dragged item's siblings; the rule does the rest.
    const SiblingList siblings = tree.listSiblings(dragged);
    const HTREEITEM parent = tree.parentItem(dragged);
    TopLevelDrop drop{siblings.position, TopLevelDrop::Target::Sibling, 0, after};
    if (tree.parentItem(target) == parent) {
        const auto at = std::find(siblings.items.begin(), siblings.items.end(), target);
        // drop.to is the target's 1-based place among the siblings, or 0 when the target is not
        // found among them.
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

    const TopLevelMove move =
        decideTopLevelMove(drop, tags, model.workingProgram().assemblies.size());
    if (move.refusal)
        return refuse(tip, *move.refusal);
    // move.to is 1-based, hence the -1. The rewritten target and side tell the tree where to put
    // the node so that it matches the model's new order.
    target = siblings.items[static_cast<size_t>(move.to - 1)];
    after = move.after;
    // The model changes only after the rule has accepted the move, so a refused drop leaves the
    // assemblies untouched.
    applyTopLevelMove(move, model.workingProgram().assemblies);
    return true;
}

bool reportMove(const ProgramTree& tree, const StatusTip& tip, HTREEITEM target,
                HTREEITEM newItem) {
    if (tip)
        tip(moveReportText(tree.itemTag(newItem), tree.itemText(newItem), tree.itemTag(target),
                           tree.itemText(target)));
    return true;
}

void installMoveHandlers(ProgramTree& tree, ProjectModel& model, StatusTip tip) {
    // The handlers capture tree and model by reference, so both must outlive the handlers; each
    // handler keeps its own copy of tip.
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
