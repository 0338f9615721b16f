// The move rule of the program tree, decided on positions so that the tree box and the command
// line share it: which nodes may be dragged, what a drop means, why one is refused, and how the
// project model follows.
//
// Only the top-level program items (assemblies, window assemblies, classes) move. They are the
// first children of the root "程序数据", in the order of the working assembly list, so a node's
// place among its siblings is its record's place in the list. The tree carries an accepted move
// out on its own nodes; the model follows with the same move of the record.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "container/bytes.h"
#include "model/program_section.h"
#include "tree/drop_normalisation.h"
#include "tree/edit_history.h"
#include "tree/move_refusal.h"
#include "tree/tree_node.h"

namespace ramulet {

// Whether a drag may start on a node at `level` (1 is the root) carrying `tag`: nullopt for yes,
// else why not.
std::optional<MoveRefusal> dragRefusalKind(int level, TreeNodeTag tag);
// The same as the status text that says why not.
std::optional<Text> dragRefusal(int level, TreeNodeTag tag);

// A drop as the tree sees it, in positions among the dragged node's siblings, counted from 1.
using TopLevelDrop = ListDrop;

// What the rule makes of a drop.
struct TopLevelMove {
    std::optional<Text> refusal;  // the status text of a refused drop; nothing below counts then
    std::optional<MoveRefusal> refusalKind;  // set with `refusal`: why
    // Where the tree puts the node: before or after the sibling at `to`. A drop onto the root
    // goes before the first item; a drop before an item further down goes after the item above
    // it, which the move report then names.
    int to = 0;
    bool after = false;
    // The model's change: the record at `from` goes in front of the record now at `before`
    // (one past the last for the end).
    int from = 0;
    int before = 0;
};

// Decides a drop among siblings carrying `siblingTags`, in order, with `programItems` records in
// the working assembly list.
TopLevelMove decideTopLevelMove(const TopLevelDrop& drop, std::span<const TreeNodeTag> siblingTags,
                                size_t programItems);

// The edit step of an accepted move, with its meaning; nullopt when it changes nothing.
std::optional<EditStep> topLevelStepOf(const ProgramSection& working, const TopLevelDrop& drop,
                                       const TopLevelMove& move);

// Moves the entry at `from` in front of the entry now at `before` (one past the last for the end);
// the others keep their order. Positions count from 1; out of range, nothing moves.
template <class T>
void moveEntry(std::vector<T>& list, int from, int before) {
    const auto size = static_cast<int64_t>(list.size());
    if (from < 1 || from > size || before < 1 || before > size + 1)
        return;
    const auto at = [&](int position) { return list.begin() + (position - 1); };
    if (before < from) {
        std::rotate(at(before), at(from), at(from) + 1);
    } else if (before > from + 1) {
        std::rotate(at(from), at(from) + 1, at(before));
    }
}

// Carries an accepted move out on the working assembly list.
void applyTopLevelMove(const TopLevelMove& move, std::vector<AssemblyRecord>& assemblies);

}  // namespace ramulet
