#include "tree/top_level_move.h"

#include "tree/item_kinds.h"
#include "tree/order_engine.h"

namespace ramulet {

std::optional<MoveRefusal> dragRefusalKind(int level, TreeNodeTag tag) {
    const int kind = kindOf(tag);
    if (level <= 1)
        return MoveRefusal::kRootFixed;
    if (level == 2) {
        // Group nodes such as "全局变量" carry small tags of kind 0 and stop here.
        if (isProgramItemKind(kind))
            return std::nullopt;
        return MoveRefusal::kNotProgramItem;
    }
    if (kind == kKindSub)
        return MoveRefusal::kSubCannotMove;
    return MoveRefusal::kCannotMove;
}

std::optional<Text> dragRefusal(int level, TreeNodeTag tag) {
    if (const std::optional<MoveRefusal> kind = dragRefusalKind(level, tag))
        return refusalText(*kind);
    return std::nullopt;
}

namespace {

TopLevelMove& refuse(TopLevelMove& move, MoveRefusal kind) {
    move.refusal = refusalText(kind);
    move.refusalKind = kind;
    return move;
}

}  // namespace

TopLevelMove decideTopLevelMove(const TopLevelDrop& drop, std::span<const TreeNodeTag> siblingTags,
                                size_t programItems) {
    using Target = TopLevelDrop::Target;
    TopLevelMove move;
    move.from = drop.from;
    move.to = drop.to;
    move.after = drop.after;
    // A target on another level stands for its first child when that is a sibling of the
    // dragged node, which only the root's is: a drop onto the root goes before the first item.
    if (drop.target == Target::Elsewhere) {
        return refuse(move, MoveRefusal::kCrossLevel);
    }
    const auto count = static_cast<int64_t>(siblingTags.size());
    const int target = drop.target == Target::Parent ? 1 : drop.to;
    if (move.from < 1 || move.from > count || target < 1 || target > count) {
        return refuse(move, MoveRefusal::kNoSuchPosition);
    }
    rewriteDrop(drop, move.to, move.after);
    if (!isProgramItemKind(kindOf(siblingTags[static_cast<size_t>(move.to - 1)]))) {
        return refuse(move, MoveRefusal::kNotProgramItem);
    }
    // Tree positions are list positions; a tree that shows more items than the list holds is out
    // of step with it.
    const auto items = static_cast<int64_t>(programItems);
    if (move.to > items || move.from > items) {
        return refuse(move, MoveRefusal::kOutOfStep);
    }
    move.before = move.after ? move.to + 1 : move.to;
    return move;
}

std::optional<EditStep> topLevelStepOf(const ProgramSection& working, const TopLevelDrop& drop,
                                       const TopLevelMove& move) {
    if (move.refusal)
        return std::nullopt;
    const ListDrop normal{move.from,
                          drop.target == ListDrop::Target::Parent ? ListDrop::Target::Parent
                                                                  : ListDrop::Target::Sibling,
                          move.to, move.after};
    return decideMove(working, {}, normal).step;
}

void applyTopLevelMove(const TopLevelMove& move, std::vector<AssemblyRecord>& assemblies) {
    if (!move.refusal)
        moveEntry(assemblies, move.from, move.before);
}

}  // namespace ramulet
