/*
 * Turns a node address in the program tree into the list its parent's children make, and answers
 * drags, drops, key moves and sorts asked of nodes. listUnder is the hub: each decision first asks
 * it for the parent's list, or for a refusal, then checks positions against that list and hands
 * the move to the order engine. The model is only read. addressOf builds the addresses these
 * functions take from a shown tree.
 */
#include "tree/order/node_lists.h"

#include <algorithm>

#include "tree/order/list_kinds.h"
#include "tree/order/list_source.h"
#include "tree/tree_builder.h"

namespace ramulet {

namespace {

using Kind = OrderScope::Kind;

// What the children of a group node make: a list of the table of list kinds, or the module
// references and external files, which keep their order.
NodeList groupList(const NodeStep& node) {
    // The resource table's children are further group nodes, not items, so that group and a node
    // with no group both refuse.
    switch (node.group) {
        case NodeGroup::kNone:
        case NodeGroup::kResourceTable:
            return MoveRefusal::kCannotMove;
        case NodeGroup::kModules:
            return MoveRefusal::kModulesKeepOrder;
        case NodeGroup::kExternalFiles:
            return MoveRefusal::kExternalFilesKeepOrder;
        default:
            break;
    }
    // Any other group is the list whose row in the table of list kinds has that group. Such a list
    // has one owner, so its place is 0.
    for (const ListKind& row : listKinds()) {
        if (row.group == node.group)
            return OrderScope{row.kind, 0};
    }
    return MoveRefusal::kCannotMove;
}

bool samePlaces(NodeSpan a, NodeSpan b) {
    // Only positions are compared, not tags or texts. Spans of different lengths never match.
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(),
        [](const NodeStep& x, const NodeStep& y) { return x.position == y.position; });
}

}  // namespace

NodeList listUnder(const ProjectModel& model, NodeSpan node) {
    // The root's own children take a default-constructed scope.
    if (node.empty())
        return OrderScope{};
    // The program items are the root's first children, in the order of the working list.
    const std::vector<AssemblyRecord>& items = model.workingProgram().assemblies;
    // The items fill positions 1 to items.size(), and group nodes come after them. For example,
    // with 3 items, position 4 and later are group nodes.
    const bool afterItems = static_cast<size_t>(node.front().position) > items.size();
    // The sounds and the pictures, one level further down, under "资源表".
    if (node.size() == 2 && afterItems && node[0].group == NodeGroup::kResourceTable)
        return groupList(node[1]);
    // Any deeper node (a sub, or a list item) has children that make no list.
    if (node.size() != 1)
        return MoveRefusal::kCannotMove;
    const NodeStep& step = node.front();
    if (step.position >= 1 && static_cast<size_t>(step.position) <= items.size()) {
        const auto place = static_cast<size_t>(step.position - 1);
        // The tree's tag must be the id of the item the model has at that place, or the tree no
        // longer matches the model.
        if (items[place].key.id != step.tag)
            return MoveRefusal::kOutOfStep;
        return OrderScope{Kind::kSubsOfAssembly, place};
    }
    return groupList(step);
}

std::optional<MoveRefusal> dragRefusal(const ProjectModel& model, NodeSpan node, int siblings) {
    if (node.empty())
        return MoveRefusal::kRootFixed;
    const NodeList under = listUnder(model, node.first(node.size() - 1));
    if (const MoveRefusal* why = std::get_if<MoveRefusal>(&under))
        return *why;
    const std::optional<OrderList> list = orderList(model, std::get<OrderScope>(under));
    if (!list)
        return MoveRefusal::kCannotMove;
    const int position = node.back().position;
    const int count = static_cast<int>(list->size());
    // Positions past the list's items but within the parent's children are nodes shown after the
    // list. For example, 3 program items and 5 group nodes give siblings 8: position 5 takes the
    // list's outsideRefusal, and position 9 takes kNoSuchPosition.
    if (position < 1 || position > std::max(count, siblings))
        return MoveRefusal::kNoSuchPosition;
    if (position > count)
        return list->outsideRefusal;
    // Within the list, the item's own drag rule decides.
    return list->rulesOf(static_cast<size_t>(position - 1)).drag;
}

Text dragRefusalText(const ProjectModel& model, NodeSpan node, MoveRefusal kind) {
    if (!node.empty()) {
        const NodeList under = listUnder(model, node.first(node.size() - 1));
        if (const OrderScope* scope = std::get_if<OrderScope>(&under)) {
            // When the parent's list exists, it supplies the text, so a list's own texts, such as
            // its damaged section, are used; otherwise the kind's general text is used.
            if (const std::optional<OrderList> list = orderList(model, *scope))
                return refusedOutcome(*list, kind).report;
        }
    }
    return refusalText(kind).gbk();
}

OrderOutcome decideDrop(const ProjectModel& model, NodeSpan dragged, int siblings, NodeSpan target,
                        bool after) {
    if (dragged.empty())
        return refusedOutcome(MoveRefusal::kRootFixed);
    const NodeSpan parent = dragged.first(dragged.size() - 1);
    const NodeList under = listUnder(model, parent);
    if (const MoveRefusal* why = std::get_if<MoveRefusal>(&under))
        return refusedOutcome(*why);
    using Target = ListDrop::Target;
    ListDrop drop{dragged.back().position, Target::Elsewhere, 0, after, siblings};
    // A drop on the parent itself moves the node first. A drop on a node at the same depth under
    // the same parent positions goes next to it. Anything else stays Elsewhere.
    if (samePlaces(target, parent)) {
        drop.target = Target::Parent;
    } else if (target.size() == dragged.size() && samePlaces(target.first(parent.size()), parent)) {
        drop.target = Target::Sibling;
        drop.to = target.back().position;
    }
    return decideMove(model, std::get<OrderScope>(under), drop);
}

OrderOutcome decideKeyMoveAt(const ProjectModel& model, NodeSpan node, int siblings, KeyMove move,
                             int places) {
    // Key moves obey the drag rules, and their refusal shows the list's text. Passing this check
    // means the node is not the root and its parent gave a scope, so the std::get below holds.
    if (const std::optional<MoveRefusal> refusal = dragRefusal(model, node, siblings)) {
        OrderOutcome refused = refusedOutcome(*refusal);
        refused.report = dragRefusalText(model, node, *refusal);
        return refused;
    }
    const NodeList under = listUnder(model, node.first(node.size() - 1));
    return decideKeyMove(model, std::get<OrderScope>(under), node.back().position, move, places);
}

namespace {

// The list under `parent` and the first refusal of the nodes at `block` among its `siblings`
// children, as dragRefusal says it of each.
std::variant<OrderScope, MoveRefusal> blockList(const ProjectModel& model, NodeSpan parent,
                                                std::span<const int> block, int siblings) {
    const NodeList under = listUnder(model, parent);
    if (const MoveRefusal* why = std::get_if<MoveRefusal>(&under))
        return *why;
    const std::optional<OrderList> list = orderList(model, std::get<OrderScope>(under));
    if (!list)
        return MoveRefusal::kCannotMove;
    const int count = static_cast<int>(list->size());
    for (const int position : block) {
        // These are dragRefusal's position checks, applied to each position in block order; the
        // first failure is returned.
        if (position < 1 || position > std::max(count, siblings))
            return MoveRefusal::kNoSuchPosition;
        if (position > count)
            return list->outsideRefusal;
    }
    return std::get<OrderScope>(under);
}

}  // namespace

OrderOutcome decideBlockDrop(const ProjectModel& model, NodeSpan parent, std::span<const int> block,
                             int siblings, NodeSpan target, bool after) {
    const auto under = blockList(model, parent, block, siblings);
    if (const MoveRefusal* why = std::get_if<MoveRefusal>(&under))
        return refusedOutcome(*why);
    using Target = ListDrop::Target;
    // The block's first position stands as the moved one, and an empty block stands as 0.
    ListDrop drop{block.empty() ? 0 : block.front(), Target::Elsewhere, 0, after, siblings};
    if (samePlaces(target, parent)) {
        drop.target = Target::Parent;
    } else if (target.size() == parent.size() + 1 &&
               samePlaces(target.first(parent.size()), parent)) {
        drop.target = Target::Sibling;
        drop.to = target.back().position;
    }
    return decideBlockMove(model, std::get<OrderScope>(under), block, drop);
}

OrderOutcome decideBlockKeyMoveAt(const ProjectModel& model, NodeSpan parent,
                                  std::span<const int> block, int siblings, KeyMove move,
                                  int places) {
    const auto under = blockList(model, parent, block, siblings);
    if (const MoveRefusal* why = std::get_if<MoveRefusal>(&under))
        return refusedOutcome(*why);
    return decideBlockKeyMove(model, std::get<OrderScope>(under), block, move, places);
}

OrderOutcome decideSortUnder(const ProjectModel& model, NodeSpan node, SortKey key) {
    const NodeList under = listUnder(model, node);
    if (const MoveRefusal* why = std::get_if<MoveRefusal>(&under))
        return refusedOutcome(*why == MoveRefusal::kCannotMove ? MoveRefusal::kNoSort : *why);
    return decideSort(model, std::get<OrderScope>(under), key);
}

std::optional<NodeAddress> addressOf(const TreeNode& root, std::span<const int> path) {
    NodeAddress address;
    const TreeNode* node = &root;
    for (const int position : path) {
        // A position outside the current node's children leaves the tree. An empty path gives the
        // root's empty address.
        if (position < 1 || static_cast<size_t>(position) > node->children.size())
            return std::nullopt;
        node = &node->children[static_cast<size_t>(position - 1)];
        address.push_back({position, node->tag, node->text, node->group});
    }
    return address;
}

}  // namespace ramulet
