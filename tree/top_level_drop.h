// A drop among the top-level nodes of the program tree, worked out on the tree's content the way
// the tree box does it: the tree's own check for a drop that changes nothing, the move rule of
// tree/top_level_move.h, then the same move of the node and of its record. The command line
// moves items through it.
#pragma once

#include <optional>

#include "model/project_model.h"
#include "tree/edit_history.h"
#include "tree/move_refusal.h"
#include "tree/tree_node.h"

namespace ramulet {

struct DropOutcome {
    enum class Result { Moved, NoMove, Refused };
    Result result = Result::NoMove;
    Text statusText;  // the move report, or the refusal (GBK, without "Tip：")
    // When moved: the change of the working assembly list as the window records it, so that it
    // can be taken back and made again.
    std::optional<EditStep> step;
    std::optional<MoveRefusal> refusalKind;  // when refused: why
};

// `from` and `to` are 1-based positions among the root's children; `to` 0 is the root itself,
// and a drop onto it puts the item first. `after` drops below the middle of the target's label.
// On a move, both the model's working assembly list and `root` change.
DropOutcome dropTopLevelItem(ProjectModel& model, TreeNode& root, int from, int to, bool after);

}  // namespace ramulet
