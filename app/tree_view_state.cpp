/*
 * Saves and restores a tree view's look across a rebuild that replaces every item handle. Each
 * node is identified by its path of keys (tag, group and text) from the root, not by its handle.
 * captureTreeView records the paths of the expanded nodes, the selection and the first visible
 * node. restoreTreeView walks the new tree, parents first, and expands or collapses each node to
 * match. It then selects and scrolls to the first nodes whose paths match. A node whose path no
 * longer exists is simply skipped.
 */
#include "app/tree_view_state.h"

#include <algorithm>

namespace ramulet::app {

namespace {

HTREEITEM next(HWND tree, HTREEITEM item, UINT relation) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

TreeNodeKey keyOf(const ProgramTree& box, HTREEITEM item) {
    const HWND tree = box.treeWindow();
    // Text is read into 512 wide characters, so longer titles are cut off. Two such titles that
    // differ only after the cut give equal keys.
    wchar_t text[512] = {};
    TVITEMW data{};
    data.mask = TVIF_TEXT | TVIF_PARAM | TVIF_HANDLE;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = static_cast<int>(std::size(text));
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    return {static_cast<TreeNodeTag>(data.lParam), box.itemGroup(item), text};
}

bool isExpanded(HWND tree, HTREEITEM item) {
    return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) &
            TVIS_EXPANDED) != 0;
}

TreeNodePath pathOf(const ProgramTree& box, HTREEITEM item) {
    TreeNodePath path;
    // Walks up to the root, then reverses, giving root-first order. A null item, such as no
    // selection, gives an empty path.
    for (; item != nullptr; item = next(box.treeWindow(), item, TVGN_PARENT))
        path.push_back(keyOf(box, item));
    std::reverse(path.begin(), path.end());
    return path;
}

// Every node of the tree with its path, parents before children.
template <typename Visit>
void visitAll(const ProgramTree& box, HTREEITEM first, TreeNodePath& path, const Visit& visit) {
    const HWND tree = box.treeWindow();
    for (HTREEITEM item = first; item != nullptr; item = next(tree, item, TVGN_NEXT)) {
        path.push_back(keyOf(box, item));
        visit(item, path);
        // Recursion depth equals the tree's depth. The path grows by one key per level and shrinks
        // again after the children.
        visitAll(box, next(tree, item, TVGN_CHILD), path, visit);
        path.pop_back();
    }
}

}  // namespace

TreeViewState captureTreeView(const ProgramTree& box) {
    const HWND tree = box.treeWindow();
    TreeViewState state;
    TreeNodePath path;
    visitAll(box, next(tree, nullptr, TVGN_ROOT), path,
             [&](HTREEITEM item, const TreeNodePath& at) {
                 if (isExpanded(tree, item))
                     state.expanded.push_back(at);
             });
    state.selected = pathOf(box, next(tree, nullptr, TVGN_CARET));
    state.firstVisible = pathOf(box, next(tree, nullptr, TVGN_FIRSTVISIBLE));
    return state;
}

void restoreTreeView(const ProgramTree& box, const TreeViewState& state) {
    const HWND tree = box.treeWindow();
    HTREEITEM selected = nullptr;
    HTREEITEM firstVisible = nullptr;
    TreeNodePath path;
    visitAll(
        box, next(tree, nullptr, TVGN_ROOT), path, [&](HTREEITEM item, const TreeNodePath& at) {
            // Parents are visited first, so a child's expansion finds it shown.
            const bool wasExpanded =
                std::find(state.expanded.begin(), state.expanded.end(), at) != state.expanded.end();
            if (wasExpanded != isExpanded(tree, item))
                SendMessageW(tree, TVM_EXPAND, wasExpanded ? TVE_EXPAND : TVE_COLLAPSE,
                             reinterpret_cast<LPARAM>(item));
            // When several nodes share a path, the first one in visiting order is used.
            if (selected == nullptr && at == state.selected)
                selected = item;
            if (firstVisible == nullptr && at == state.firstVisible)
                firstVisible = item;
        });
    // The selection is set after all expansions, so its item can be shown. The first visible item
    // comes after it, so the selection's scrolling does not override it.
    if (selected != nullptr)
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(selected));
    if (firstVisible != nullptr)
        SendMessageW(tree, TVM_SELECTITEM, TVGN_FIRSTVISIBLE,
                     reinterpret_cast<LPARAM>(firstVisible));
}

}  // namespace ramulet::app
