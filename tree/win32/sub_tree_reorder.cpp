/*
 * Keeps the children of an assembly's tree node in step with the order of subs the working model
 * shows. assemblyNode finds the node by its place among the root's children and accepts it only
 * when its tag is that assembly's id. showSubStep gets the reordering from the step and checks
 * that it fits the node's children. It then reorders them in place and verifies the result with
 * showsModelSubs before moving the selection. Each false return leaves the tree for the caller to
 * rebuild.
 */
#include "tree/win32/sub_tree_reorder.h"

#include <optional>
#include <vector>

#include "tree/shown_sub_change.h"
#include "tree/sub_order.h"
#include "tree/win32/tree_reorder.h"

namespace ramulet {

namespace {

// The node of the working assembly at `assembly`: the program items are the first children of
// the root, in the order of the working list.
HTREEITEM assemblyNode(const ProgramTree& tree, const ProgramSection& working, size_t assembly) {
    const HTREEITEM root = tree.firstChild(nullptr);
    if (root == nullptr || assembly >= working.assemblies.size())
        return nullptr;
    const std::vector<HTREEITEM> items = tree.listChildren(root);
    // The place alone is not trusted; the node's tag must also carry the assembly's id.
    if (assembly >= items.size() ||
        tree.itemTag(items[assembly]) != working.assemblies[assembly].key.id)
        return nullptr;
    return items[assembly];
}

void selectAndShow(ProgramTree& tree, HTREEITEM item) {
    tree.selectItem(item);
    tree.ensureVisible(item);
}

}  // namespace

bool showsModelSubs(const ProgramTree& tree, const ProgramSection& working, size_t assembly,
                    HTREEITEM node) {
    if (assembly >= working.assemblies.size())
        return false;
    const std::vector<size_t> shown = shownSubsOf(working, assembly);
    const std::vector<HTREEITEM> children = tree.listChildren(node);
    // A differing count means the node shows other subs than the model, so places cannot match.
    if (children.size() != shown.size())
        return false;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (tree.itemTag(children[i]) != working.subs[shown[i]].key.id)
            return false;
    }
    return true;
}

bool showSubStep(ProgramTree& tree, const ProgramSection& working, const EditStep& step,
                 StepDirection direction) {
    const std::optional<Reordering> change = shownSubsChange(working, step, direction);
    if (!change)
        return false;
    const HTREEITEM node = assemblyNode(tree, working, step.scope.assembly);
    // The reordering must cover exactly the node's children, or it would not apply to them.
    if (node == nullptr || tree.listChildren(node).size() != change->size())
        return false;
    // Checked again after reordering, so a partial or mismatched result reports false.
    if (!reorderChildren(tree, node, *change) ||
        !showsModelSubs(tree, working, step.scope.assembly, node))
        return false;

    tree.expand(tree.firstChild(nullptr));
    const std::optional<size_t> focus =
        direction == StepDirection::kForward ? step.focusAfter : step.focusBefore;
    const std::vector<HTREEITEM> subs = tree.listChildren(node);
    if (focus && *focus < subs.size()) {
        selectAndShow(tree, subs[*focus]);
    } else {
        tree.expand(node);
        selectAndShow(tree, node);
    }
    return true;
}

}  // namespace ramulet
