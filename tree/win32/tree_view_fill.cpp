#include "tree/win32/tree_view_fill.h"

#include <utility>
#include <vector>

namespace ramulet {

HTREEITEM addTreeNode(ProgramTree& tree, const TreeNode& node, HTREEITEM parent) {
    return tree.insertItem(parent != nullptr ? parent : TVI_ROOT, node.text, node.image, node.image,
                           node.tag, TVI_LAST, node.group);
}

HTREEITEM fillTreeView(ProgramTree& tree, const TreeNode& root) {
    tree.clear();
    const HTREEITEM rootItem = addTreeNode(tree, root, nullptr);
    if (rootItem == nullptr)
        return nullptr;
    // Level by level: the control looks an item up in the list of all its items, in the order
    // they were inserted, for every message about it (so under Wine). With the top-level items
    // first in that list, the messages about them (moves, undo and redo) and the inserts of
    // their children find them at once. The tree that results is the same.
    std::vector<std::pair<const TreeNode*, HTREEITEM>> level{{&root, rootItem}};
    std::vector<std::pair<const TreeNode*, HTREEITEM>> next;
    while (!level.empty()) {
        next.clear();
        for (const auto& [node, item] : level)
            for (const TreeNode& child : node->children)
                if (const HTREEITEM childItem = addTreeNode(tree, child, item))
                    next.emplace_back(&child, childItem);
        level.swap(next);
    }
    tree.expand(rootItem);
    return rootItem;
}

}  // namespace ramulet
