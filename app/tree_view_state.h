// What the user sees of the tree box: the selected item, the expanded nodes and the item at the
// top of the view. Taken before the tree is filled anew (a reload of the file) and given back
// after, each node found again by the item it shows (its id), so that the view stays where it
// was even when the items moved.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "tree/tree_node.h"
#include "tree/win32/program_tree.h"

namespace ramulet::app {

// A node by what it shows: the item's id, so that a renamed or moved item is found again; a
// group node or a heading by its group (tags are shared among them); any other node that shows
// no item (tag 0: the root, a module reference, an external file) by its text. Nodes are found
// by their path of keys from the top.
struct TreeNodeKey {
    TreeNodeTag tag = 0;
    NodeGroup group = NodeGroup::kNone;
    std::wstring text;  // compared only for the nodes of tag 0 that are no group

    bool operator==(const TreeNodeKey& other) const {
        return tag == other.tag && group == other.group &&
               (tag != 0 || group != NodeGroup::kNone || text == other.text);
    }
};
using TreeNodePath = std::vector<TreeNodeKey>;

struct TreeViewState {
    std::vector<TreeNodePath> expanded;
    TreeNodePath selected;      // empty when nothing was selected
    TreeNodePath firstVisible;  // the item at the top of the view
};

TreeViewState captureTreeView(const ProgramTree& tree);
// Expands the nodes found again, selects the selected one and scrolls its top item back into the
// top; what is not found again is left as it is.
void restoreTreeView(const ProgramTree& tree, const TreeViewState& state);

}  // namespace ramulet::app
