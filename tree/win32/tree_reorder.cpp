#include "tree/win32/tree_reorder.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "tree/item_kinds.h"
#include "tree/order/list_kinds.h"
#include "tree/order/list_source.h"
#include "tree/order/node_lists.h"
#include "tree/win32/node_address.h"

namespace ramulet {

namespace {

// The new place of each child, by the parameter it carries while the control sorts.
using PlacesByParameter = std::unordered_map<TreeNodeTag, size_t>;

size_t placeOf(const PlacesByParameter& places, LPARAM parameter) {
    const auto found = places.find(static_cast<TreeNodeTag>(parameter));
    return found != places.end() ? found->second : places.size();
}

int CALLBACK compareByPlace(LPARAM first, LPARAM second, LPARAM places) {
    const auto& byParameter = *reinterpret_cast<const PlacesByParameter*>(places);
    const size_t a = placeOf(byParameter, first);
    const size_t b = placeOf(byParameter, second);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Puts `children` (all children of `parent`, in tree order) into the new order with one sort of
// the control, which moves the items without copying or deleting any of them. The sort compares
// the children's parameters, which hold their tags. A message about an item makes the control
// look the item up among all its items (so under Wine), so the children are asked and told as
// little as possible: a child whose tag is unique among them is known by it; children that share
// a tag carry a value no child has while the control sorts, and get their tags back afterwards.
bool reorderListed(ProgramTree& tree, HTREEITEM parent, const std::vector<HTREEITEM>& children,
                   const Reordering& change) {
    const auto oldPlace = [&](size_t place) {
        return place < change.size() ? change.sourceOf(place) : place;
    };
    std::vector<TreeNodeTag> tags(children.size());
    std::unordered_map<TreeNodeTag, size_t> uses;
    for (size_t i = 0; i < children.size(); ++i) {
        tags[i] = tree.itemTag(children[i]);
        ++uses[tags[i]];
    }
    PlacesByParameter places;
    std::vector<size_t> standIns;  // children that carry another value during the sort
    TreeNodeTag free = 0;
    for (size_t place = 0; place < children.size(); ++place) {
        const size_t child = oldPlace(place);
        if (uses[tags[child]] == 1) {
            places[tags[child]] = place;
            continue;
        }
        while (uses.contains(free))
            ++free;
        tree.setItemTag(children[child], free);
        places[free] = place;
        ++uses[free];
        standIns.push_back(child);
    }
    const bool sorted =
        tree.sortChildrenBy(parent, &compareByPlace, reinterpret_cast<LPARAM>(&places));
    for (const size_t child : standIns)
        tree.setItemTag(children[child], tags[child]);
    return sorted;
}

}  // namespace

bool reorderChildren(ProgramTree& tree, HTREEITEM parent, const Reordering& change) {
    const std::vector<HTREEITEM> children = tree.listChildren(parent);
    if (children.size() < change.size())
        return false;
    if (change.isIdentity())
        return true;
    return reorderListed(tree, parent, children, change);
}

HTREEITEM listNode(const ProgramTree& tree, const ProjectModel& model, const OrderScope& scope) {
    const HTREEITEM root = tree.firstChild(nullptr);
    if (root == nullptr || scope.kind == OrderScope::Kind::kTopLevelItems)
        return root;
    // The program items are the root's first children, in the order of the working list.
    const std::vector<HTREEITEM> items = tree.listChildren(root);
    if (scope.kind == OrderScope::Kind::kSubsOfAssembly) {
        if (scope.assembly >= items.size())
            return nullptr;
        const HTREEITEM node = items[scope.assembly];
        return listUnder(model, nodeAddress(tree, node)) == NodeList{scope} ? node : nullptr;
    }
    // A group node after them, or a group under one of them ("资源表").
    const size_t programItems = model.workingProgram().assemblies.size();
    for (size_t place = std::min(programItems, items.size()); place < items.size(); ++place) {
        const NodeAddress group = nodeAddress(tree, items[place]);
        const NodeList list = listUnder(model, group);
        if (list == NodeList{scope})
            return items[place];
        if (list != NodeList{MoveRefusal::kCannotMove})
            continue;
        for (const HTREEITEM inner : tree.listChildren(items[place])) {
            if (listUnder(model, nodeAddress(tree, inner)) == NodeList{scope})
                return inner;
        }
    }
    return nullptr;
}

bool showsList(const ProgramTree& tree, HTREEITEM node, const ProjectModel& model,
               const OrderScope& scope) {
    const std::optional<OrderList> list = orderList(model, scope);
    if (node == nullptr || !list)
        return false;
    const std::vector<HTREEITEM> children = tree.listChildren(node);
    const bool topLevel = scope.kind == OrderScope::Kind::kTopLevelItems;
    if (topLevel ? children.size() < list->size() : children.size() != list->size())
        return false;
    // At the root the group nodes follow the items; an item node there is one the model lacks.
    if (topLevel && children.size() > list->size() &&
        kindOf(tree.itemTag(children[list->size()])) != 0)
        return false;
    for (size_t i = 0; i < list->size(); ++i) {
        if (tree.itemTag(children[i]) != list->ids[i])
            return false;
    }
    return true;
}

bool showStep(ProgramTree& tree, const ProjectModel& model, const EditStep& step,
              StepDirection direction) {
    const HTREEITEM node = listNode(tree, model, step.scope);
    if (node == nullptr)
        return false;
    const std::optional<Reordering> change = shownChange(model, step, direction);
    if (!change || !reorderChildren(tree, node, *change) ||
        !showsList(tree, node, model, step.scope))
        return false;

    const HTREEITEM root = tree.firstChild(nullptr);
    tree.expand(root);
    const std::optional<size_t> focus =
        direction == StepDirection::kForward ? step.focusAfter : step.focusBefore;
    const std::vector<HTREEITEM> items = tree.listChildren(node);
    HTREEITEM selected = node;
    if (focus && *focus < items.size())
        selected = items[*focus];
    else if (node != root)
        tree.expand(node);
    tree.selectItem(selected);
    tree.ensureVisible(selected);
    return true;
}

}  // namespace ramulet
