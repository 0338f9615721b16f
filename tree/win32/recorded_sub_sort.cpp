#include "tree/win32/recorded_sub_sort.h"

#include "tree/item_kinds.h"
#include "tree/move_texts.h"
#include "tree/sub_move_texts.h"
#include "tree/sub_moves.h"
#include "tree/win32/sub_tree_reorder.h"

namespace ramulet {

namespace {

// The selected node's 1-based place among the root's children when it is a program item
// there; 0 otherwise.
int selectedProgramItem(const ProgramTree& tree) {
    const HTREEITEM item = tree.selectedItem();
    if (item == nullptr || tree.itemLevel(item) != 2 ||
        !isProgramItemKind(kindOf(tree.itemTag(item))))
        return 0;
    return tree.listSiblings(item).position;
}

void show(const StatusTip& tip, const Text& text) {
    if (tip)
        tip(text);
}

}  // namespace

bool canSortSubsOfSelectedItem(const ProgramTree& tree) {
    return selectedProgramItem(tree) != 0 && tree.listChildren(tree.selectedItem()).size() >= 2;
}

std::optional<EditStep> sortSubsOfSelectedItem(const ProgramTree& tree, ProjectModel& model,
                                               const StatusTip& tip, EditHistory& history) {
    ProgramSection& working = model.workingProgram();
    const int item = selectedProgramItem(tree);
    // The sort works on the model's subs; the node must show them, or its places would not be
    // theirs.
    if (item != 0 &&
        !showsModelSubs(tree, working, static_cast<size_t>(item) - 1, tree.selectedItem())) {
        show(tip, movetext::kMoveFailed);
        return std::nullopt;
    }
    SubSort sort = decideSubSort(working, item);
    switch (sort.result) {
        case SubSort::Result::Refused:
            show(tip, sort.statusText);
            return std::nullopt;
        case SubSort::Result::Unchanged:
            show(tip, sort.statusText + submovetext::kSortUnchanged);
            return std::nullopt;
        case SubSort::Result::Sorted:
            break;
    }
    if (!sort.step || !applyStep(working, *sort.step, StepDirection::kForward)) {
        show(tip, movetext::kMoveFailed);
        return std::nullopt;
    }
    history.record(*sort.step);
    show(tip, sort.statusText);
    return std::move(sort.step);
}

}  // namespace ramulet
