// What the user sees of the tree box: the selected item, the expanded nodes and the item at the
// top of the view. Taken before the tree is filled anew (a reload of the file) and given back
// after, each node found again by the item it shows (its id), so that the view stays where it
// was even when the items moved.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "tree/order/list_kinds.h"
#include "tree/tree_node.h"

namespace ramulet::app {

// A node by what it shows: the item's id, so that a renamed or moved item is found again; for a
// node that shows no item (a heading, tag 0) or a group (the tags of the table of list kinds,
// which groups may share: 常量表, 声音 and 图片 are all 6), its tag and its text. Nodes are found
// by their path of keys from the top.
struct TreeNodeKey {
    TreeNodeTag tag = 0;
    std::wstring text;  // compared only for headings and groups

    static bool isGroupOrHeading(TreeNodeTag tag) { return tag == 0 || isGroupTag(tag); }
    bool operator==(const TreeNodeKey& other) const {
        return tag == other.tag && (!isGroupOrHeading(tag) || text == other.text);
    }
};
using TreeNodePath = std::vector<TreeNodeKey>;

struct TreeViewState {
    std::vector<TreeNodePath> expanded;
    TreeNodePath selected;      // empty when nothing was selected
    TreeNodePath firstVisible;  // the item at the top of the view
};

TreeViewState captureTreeView(HWND tree);
// Expands the nodes found again, selects the selected one and scrolls its top item back into the
// top; what is not found again is left as it is.
void restoreTreeView(HWND tree, const TreeViewState& state);

}  // namespace ramulet::app
