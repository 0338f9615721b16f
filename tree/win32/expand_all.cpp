#include "tree/win32/expand_all.h"

namespace ramulet {

namespace {

HTREEITEM relative(const ProgramTree& tree, HTREEITEM item, UINT relation) {
    return reinterpret_cast<HTREEITEM>(
        tree.sendTreeMessage(TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

}  // namespace

int expandOrCollapseAll(ProgramTree& tree, ExpandAll what) {
    const bool expand = what == ExpandAll::kExpand;
    const HTREEITEM selected = tree.selectedItem();
    int changed = 0;
    tree.sendTreeMessage(WM_SETREDRAW, FALSE, 0);
    // Tree order, parents before their children, keeping the depth; the walk needs no list of
    // all the nodes.
    HTREEITEM item = relative(tree, nullptr, TVGN_ROOT);
    int depth = 1;
    while (item != nullptr) {
        const HTREEITEM child = relative(tree, item, TVGN_CHILD);
        if (child != nullptr) {
            if (expand || depth > 1) {
                tree.sendTreeMessage(TVM_EXPAND, expand ? TVE_EXPAND : TVE_COLLAPSE,
                                     reinterpret_cast<LPARAM>(item));
                ++changed;
            }
            item = child;
            ++depth;
            continue;
        }
        for (; item != nullptr; item = relative(tree, item, TVGN_PARENT), --depth) {
            if (const HTREEITEM next = relative(tree, item, TVGN_NEXT)) {
                item = next;
                break;
            }
        }
    }
    if (!expand && selected != nullptr) {
        // A selection inside a collapsed node would be out of sight: the node that now shows
        // in its place takes it, as when the user collapses that node.
        HTREEITEM shown = selected;
        while (tree.itemLevel(shown) > 2)
            shown = tree.parentItem(shown);
        tree.selectItem(shown);
    }
    tree.sendTreeMessage(WM_SETREDRAW, TRUE, 0);
    if (const HTREEITEM now = tree.selectedItem())
        tree.ensureVisible(now);
    InvalidateRect(tree.treeWindow(), nullptr, TRUE);
    return changed;
}

}  // namespace ramulet
