#include "tree/tree_reorder.h"

#include <vector>

namespace ramulet {

namespace {

// The children carry their new places as parameters while the control sorts them.
int CALLBACK compareParameters(LPARAM first, LPARAM second, LPARAM) {
    return first < second ? -1 : (first > second ? 1 : 0);
}

}  // namespace

bool reorderChildren(ProgramTree& tree, HTREEITEM parent, const Reordering& change) {
    const std::vector<HTREEITEM> children = tree.listChildren(parent);
    if (children.size() < change.size())
        return false;
    if (change.isIdentity())
        return true;
    const auto oldPlace = [&](size_t place) {
        return place < change.size() ? change.sourceOf(place) : place;
    };
    // The control sorts by the items' parameters, which hold the tags: each child gets its new
    // place for the sort, and its tag back afterwards. One sort moves the items without
    // copying or deleting any of them, however many there are.
    std::vector<TreeNodeTag> tags(children.size());
    for (size_t i = 0; i < children.size(); ++i)
        tags[i] = tree.itemTag(children[i]);
    for (size_t place = 0; place < children.size(); ++place)
        tree.setItemTag(children[oldPlace(place)], static_cast<TreeNodeTag>(place));
    const bool sorted = tree.sortChildrenBy(parent, &compareParameters, 0);
    for (size_t place = 0; place < children.size(); ++place)
        tree.setItemTag(children[oldPlace(place)], tags[oldPlace(place)]);
    return sorted;
}

bool showStep(ProgramTree& tree, const EditStep& step, StepDirection direction) {
    // Which node a step of an assembly's subs moves only the model can say: showSubStep.
    if (step.scope.kind != OrderScope::Kind::kTopLevelItems)
        return false;
    const HTREEITEM root = tree.firstChild(nullptr);
    if (root == nullptr)
        return false;
    const Reordering change =
        direction == StepDirection::kForward ? step.change : step.change.inverse();
    if (!reorderChildren(tree, root, change))
        return false;
    tree.expand(root);
    const std::optional<size_t> focus =
        direction == StepDirection::kForward ? step.focusAfter : step.focusBefore;
    if (focus) {
        const std::vector<HTREEITEM> children = tree.listChildren(root);
        if (*focus < children.size()) {
            tree.selectItem(children[*focus]);
            tree.ensureVisible(children[*focus]);
        }
    }
    return true;
}

}  // namespace ramulet
