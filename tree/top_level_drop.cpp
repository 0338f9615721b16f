/*
 * Carries out a drop among the root's children on the tree content and the model together. Bad
 * positions and nodes that may not be dragged are refused first, and drops the tree treats as no
 * move return early. decideTopLevelMove then settles where the item goes. The report and the edit
 * step are taken before anything moves, because both read the order as it was. Then the record and
 * the node move by the same from/before pair.
 */
#include "tree/top_level_drop.h"

#include <vector>

#include "tree/item_kinds.h"
#include "tree/top_level_move.h"

namespace ramulet {

namespace {

DropOutcome refused(MoveRefusal kind) {
    return {DropOutcome::Result::Refused, refusalText(kind), std::nullopt, kind};
}

}  // namespace

DropOutcome dropTopLevelItem(ProjectModel& model, TreeNode& root, int from, int to, bool after) {
    using Result = DropOutcome::Result;
    const int count = static_cast<int>(root.children.size());
    // `from` must name a child, so 0 is refused here, while `to` may be 0 for the root.
    if (from < 1 || from > count || to < 0 || to > count)
        return refused(MoveRefusal::kNoSuchPosition);
    const TreeNode& dragged = root.children[static_cast<size_t>(from - 1)];
    // Top-level children sit at level 2, below the root at level 1.
    if (const std::optional<MoveRefusal> refusal = dragRefusalKind(2, dragged.tag))
        return refused(*refusal);
    // Drops the tree itself treats as no move: onto the item itself, or to where it already is.
    if (to != 0 && (from == to || (!after && to == from + 1) || (after && to == from - 1)))
        return {Result::NoMove, {}, std::nullopt, std::nullopt};

    std::vector<TreeNodeTag> tags;
    tags.reserve(root.children.size());
    for (const TreeNode& node : root.children)
        tags.push_back(node.tag);
    using Target = TopLevelDrop::Target;
    const TopLevelDrop drop{from, to == 0 ? Target::Parent : Target::Sibling, to, after};
    const TopLevelMove move =
        decideTopLevelMove(drop, tags, model.workingProgram().assemblies.size());
    if (move.refusalKind)
        return refused(*move.refusalKind);

    // An accepted move has a rewritten `to` within 1..count, so this index is in range.
    const TreeNode& target = root.children[static_cast<size_t>(move.to - 1)];
    Text report = moveReportText(dragged.tag, dragged.text, target.tag, target.text);
    std::vector<AssemblyRecord>& assemblies = model.workingProgram().assemblies;
    // Taken before the list changes, so the step describes the move from the old order.
    std::optional<EditStep> step = topLevelStepOf(model.workingProgram(), drop, move);
    applyTopLevelMove(move, assemblies);
    // The tree makes the same move on its nodes.
    moveEntry(root.children, move.from, move.before);
    return {Result::Moved, std::move(report), std::move(step), std::nullopt};
}

}  // namespace ramulet
