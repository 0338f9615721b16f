/*
 * Maps tree nodes to the lists the order engine reorders, and widens the drag rule to the items of
 * the three groups. childScope reads a node's path: the root, one of its first children standing
 * for an assembly, or a group node recognised by its tag.
 */
#include "tree/node_scope.h"

#include "tree/sub_moves.h"

namespace ramulet {

std::optional<OrderScope> groupScope(TreeNodeTag groupTag) {
    switch (groupTag) {
        case kGlobalGroupTag:
            return OrderScope{OrderScope::Kind::kGlobals, 0};
        case kDataTypeGroupTag:
            return OrderScope{OrderScope::Kind::kDataTypes, 0};
        case kDllGroupTag:
            return OrderScope{OrderScope::Kind::kDllCommands, 0};
        default:
            return std::nullopt;
    }
}

std::optional<MoveRefusal> dragRefusalKindInLists(int level, TreeNodeTag tag,
                                                  TreeNodeTag parentTag) {
    // Level 3 is a child of one of the root's children. An item directly under the global,
    // data-type or DLL group may therefore always start a drag; everything else falls to the rule
    // that also allows subs.
    if (level == 3 && groupScope(parentTag))
        return std::nullopt;
    return dragRefusalKindAllowingSubs(level, tag, parentTag);
}

std::optional<Text> dragRefusalInLists(int level, TreeNodeTag tag, TreeNodeTag parentTag) {
    if (const std::optional<MoveRefusal> kind = dragRefusalKindInLists(level, tag, parentTag))
        return refusalText(*kind);
    return std::nullopt;
}

std::optional<OrderScope> childScope(const ProgramSection& working, const TreeNode& root,
                                     std::span<const int> path) {
    // An empty path names the root, which gets a default OrderScope.
    if (path.empty())
        return OrderScope{};
    const int position = path[0];
    // Only the root and its direct children have scopes here. Deeper paths and positions outside 1
    // to the child count give nullopt. Example: path {2} with three assemblies gives the subs of
    // assembly index 1.
    if (path.size() != 1 || position < 1 || static_cast<size_t>(position) > root.children.size())
        return std::nullopt;
    // The program items are the root's first children, in the order of the working list.
    const auto place = static_cast<size_t>(position - 1);
    if (place < working.assemblies.size())
        return OrderScope{OrderScope::Kind::kSubsOfAssembly, place};
    // Past the assemblies a child is a group node, and a group without a scope gives nullopt.
    return groupScope(root.children[place].tag);
}

}  // namespace ramulet
