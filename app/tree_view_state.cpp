#include "app/tree_view_state.h"

#include <algorithm>

namespace ramulet::app {

namespace {

HTREEITEM next(HWND tree, HTREEITEM item, UINT relation) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

TreeNodeKey keyOf(HWND tree, HTREEITEM item) {
    wchar_t text[512] = {};
    TVITEMW data{};
    data.mask = TVIF_TEXT | TVIF_PARAM | TVIF_HANDLE;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = static_cast<int>(std::size(text));
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    return {static_cast<TreeNodeTag>(data.lParam), text};
}

bool isExpanded(HWND tree, HTREEITEM item) {
    return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) &
            TVIS_EXPANDED) != 0;
}

TreeNodePath pathOf(HWND tree, HTREEITEM item) {
    TreeNodePath path;
    for (; item != nullptr; item = next(tree, item, TVGN_PARENT))
        path.push_back(keyOf(tree, item));
    std::reverse(path.begin(), path.end());
    return path;
}

// Every node of the tree with its path, parents before children.
template <typename Visit>
void visitAll(HWND tree, HTREEITEM first, TreeNodePath& path, const Visit& visit) {
    for (HTREEITEM item = first; item != nullptr; item = next(tree, item, TVGN_NEXT)) {
        path.push_back(keyOf(tree, item));
        visit(item, path);
        visitAll(tree, next(tree, item, TVGN_CHILD), path, visit);
        path.pop_back();
    }
}

}  // namespace

TreeViewState captureTreeView(HWND tree) {
    TreeViewState state;
    TreeNodePath path;
    visitAll(tree, next(tree, nullptr, TVGN_ROOT), path,
             [&](HTREEITEM item, const TreeNodePath& at) {
                 if (isExpanded(tree, item))
                     state.expanded.push_back(at);
             });
    state.selected = pathOf(tree, next(tree, nullptr, TVGN_CARET));
    state.firstVisible = pathOf(tree, next(tree, nullptr, TVGN_FIRSTVISIBLE));
    return state;
}

void restoreTreeView(HWND tree, const TreeViewState& state) {
    HTREEITEM selected = nullptr;
    HTREEITEM firstVisible = nullptr;
    TreeNodePath path;
    visitAll(
        tree, next(tree, nullptr, TVGN_ROOT), path, [&](HTREEITEM item, const TreeNodePath& at) {
            // Parents are visited first, so a child's expansion finds it shown.
            const bool wasExpanded =
                std::find(state.expanded.begin(), state.expanded.end(), at) != state.expanded.end();
            if (wasExpanded != isExpanded(tree, item))
                SendMessageW(tree, TVM_EXPAND, wasExpanded ? TVE_EXPAND : TVE_COLLAPSE,
                             reinterpret_cast<LPARAM>(item));
            if (selected == nullptr && at == state.selected)
                selected = item;
            if (firstVisible == nullptr && at == state.firstVisible)
                firstVisible = item;
        });
    if (selected != nullptr)
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(selected));
    if (firstVisible != nullptr)
        SendMessageW(tree, TVM_SELECTITEM, TVGN_FIRSTVISIBLE,
                     reinterpret_cast<LPARAM>(firstVisible));
}

}  // namespace ramulet::app
