// Moving a sub within its assembly, and sorting one assembly's subs.
//
// An assembly's node shows its subs in the order of their ids in the assembly's idList
// (sub_order.h), so that list is the one thing a sub move or a sub sort changes: values of one
// working assembly's idList change places, every value stays, none is added or dropped. The sub
// table and every other record keep their bytes, and a save differs from a save without the
// change only in those values. Set-apart assemblies have no nodes and are never touched.
//
// The rules are those of a top-level move one level down: a drop goes before or after the
// target by the half of its label, a drop onto the assembly's own node goes before its first
// sub, a drop onto anything outside the assembly is refused, and a drop the tree treats as no
// move changes nothing. Where the idList cannot say the new order (the dragged or the target
// sub's id is missing from it, stands in it more than once, or is shared by another sub of the
// assembly) the move is refused and nothing changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/program_section.h"
#include "tree/tree_node.h"

namespace ramulet {

// A node of the program tree as the sub rules see it: `item` is the 1-based position of a
// top-level node among the root's children, and `sub` the 1-based position of a node under it,
// or 0 for the top-level node itself. The root and nodes further down have item 0.
struct SubPlace {
    int item = 0;
    int sub = 0;

    bool operator==(const SubPlace&) const = default;
};

// One working assembly's idList before and after a change: what an undo step records. Steps are
// undone latest first, so when one is undone the assembly list stands as it did after it.
struct IdListChange {
    size_t assembly = 0;  // index into the working assembly list
    std::vector<int32_t> before;
    std::vector<int32_t> after;

    bool operator==(const IdListChange&) const = default;
};

// Puts `before` (undo) or `after` (redo) back in place. Refuses, with nothing changed, when the
// assembly is not there or its idList is not the other side of the change.
bool restoreIdList(ProgramSection& working, const IdListChange& change, bool undo);

// The may-begin-drag rule below the top level (`level` 3 and deeper; the root is level 1): a
// node directly under a program item is a sub and may start a drag; any other node is refused
// as before. Returns the refusal text, GBK.
std::optional<Text> checkSubMovable(int level, TreeNodeTag tag, TreeNodeTag parentTag);

struct SubDropOutcome {
    enum class Result { Moved, NoMove, Refused };
    Result result = Result::NoMove;
    Text statusText;  // the move report or the refusal (GBK, without "Tip：")
    // Where the tree puts the dragged node, relative to the nodes before the move: the target as
    // the rules leave it (a drop onto the assembly's own node names its first sub; a downward
    // drop before a sub names the sub above it, with `after` set).
    SubPlace target;
    bool after = false;
    std::optional<IdListChange> change;  // set when moved
};

// Drops the sub at `dragged` before `target` (after it when `after` is set), as the tree box
// does. On a move, changes only the idList of that working assembly.
SubDropOutcome dropSub(ProgramSection& working, SubPlace dragged, SubPlace target, bool after);

struct SubSortOutcome {
    enum class Result { Sorted, Unchanged, Refused };
    Result result = Result::Unchanged;
    Text statusText;                     // what was sorted, or the refusal (GBK)
    std::optional<IdListChange> change;  // set when sorted
};

// Sorts the subs of the top-level node at `item` (1-based) by the byte length of their names,
// with the exchange sort of the automatic sort, changing only that assembly's idList.
// Unchanged when the subs already stand in that order; refused, with nothing changed, when the
// node is no program item or its idList cannot say the order.
SubSortOutcome sortSubsByNameLength(ProgramSection& working, int item);

}  // namespace ramulet
