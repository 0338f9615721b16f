// Moving a sub within its assembly, and sorting one assembly's subs, decided on positions so
// that the tree box and the command line share the rules.
//
// An assembly's node shows its subs in the order of their ids in the assembly's idList
// (sub_order.h), so that list is the one thing a sub move or a sub sort changes: values of one
// working assembly's idList change places, every value stays, none is added or dropped. The sub
// table and every other record keep their bytes, and a save differs from a save without the
// change only in those values. Set-apart assemblies have no nodes and are never touched.
//
// The rules are those of a top-level move one level down (top_level_move.h): a drop goes before or
// after the target by the half of its label, a drop onto the assembly's own node goes before its
// first sub, a drop onto anything outside the assembly is refused, and a drop the tree treats as no
// move changes nothing. Where the idList cannot say the new order (the dragged or the target
// sub's id is missing from it, stands in it more than once, or is shared by another sub of the
// assembly) the move is refused and nothing changes.
//
// A decided change comes as an edit step (edit_history.h) over that one idList: applyStep
// carries it out, the history takes it back and makes it again.
#pragma once

#include <optional>

#include "model/program_section.h"
#include "tree/edit_history.h"
#include "tree/top_level_move.h"
#include "tree/tree_node.h"

namespace ramulet {

// The may-begin-drag rule with subs: a node directly under a program item (level 3, the root
// being level 1) is a sub and may start a drag; every other node is answered as dragRefusal
// answers it. nullopt for yes, else why not.
std::optional<MoveRefusal> dragRefusalKindAllowingSubs(int level, TreeNodeTag tag,
                                                       TreeNodeTag parentTag);
// The same as the status text that says why not.
std::optional<Text> dragRefusalAllowingSubs(int level, TreeNodeTag tag, TreeNodeTag parentTag);

// A sub drop as the tree sees it. The dragged sub is at `from` among the subs of the top-level
// node at `item` (positions count from 1). The target is one of those subs, at `to` (Sibling),
// that top-level node itself (Parent), or any other node (Elsewhere).
struct SubDrop {
    using Target = TopLevelDrop::Target;
    int item = 0;
    int from = 0;
    Target target = Target::Sibling;
    int to = 0;
    bool after = false;  // the lower half of the target's label
};

// What the rules make of a sub drop.
struct SubMove {
    enum class Result { Moved, NoMove, Refused };
    Result result = Result::NoMove;
    Text statusText;  // the move report or the refusal (GBK, without "Tip：")
    // Where the tree puts the node: before or after the sub at `to` (counted before the move).
    // A drop onto the assembly's own node goes before its first sub; a drop before a sub further
    // down goes after the sub above it, which the report then names.
    int to = 0;
    bool after = false;
    // When moved: the change of the assembly's idList, with the report. Its focus places are
    // the dragged sub's 0-based places among the assembly's subs before and after the move.
    std::optional<EditStep> step;
    std::optional<MoveRefusal> refusalKind;  // when refused: why
};

// Decides a sub drop on the working section; changes nothing.
SubMove decideSubMove(const ProgramSection& working, const SubDrop& drop);

struct SubSort {
    enum class Result { Sorted, Unchanged, Refused };
    Result result = Result::Unchanged;
    Text statusText;                         // what is sorted, or the refusal (GBK)
    std::optional<EditStep> step;            // when the order changes; no focus place
    std::optional<MoveRefusal> refusalKind;  // when refused: why
};

// Decides the sort of the subs of the top-level node at `item` (1-based) by the byte length of
// their names, with the exchange sort of the automatic sort; changes nothing. Unchanged when the
// subs already stand in that order; refused when the node is no program item or its idList
// cannot say the order.
SubSort decideSubSort(const ProgramSection& working, int item);

}  // namespace ramulet
