#include "tree/win32/expand_all.h"

#include <optional>

namespace ramulet {

namespace {

HTREEITEM relative(const ProgramTree& tree, HTREEITEM item, UINT relation) {
    return reinterpret_cast<HTREEITEM>(
        tree.sendTreeMessage(TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// No drawing at all while the nodes open or close: the control's own redraw switch stops its
// painting, but the control still scrolls its window for every node it opens, and under Wine
// each of those scrolls is a round trip to the X server. The system's switch (the window's
// visible flag, as DefWindowProc's WM_SETREDRAW clears it, without hiding the window or moving
// the focus) makes them no-ops; one redraw follows.
class NoDrawing {
  public:
    explicit NoDrawing(ProgramTree& tree)
        : tree_(tree),
          systemSwitch_((GetWindowLongW(tree.treeWindow(), GWL_STYLE) & WS_VISIBLE) != 0) {
        tree_.sendTreeMessage(WM_SETREDRAW, FALSE, 0);
        if (systemSwitch_)
            DefWindowProcW(tree_.treeWindow(), WM_SETREDRAW, FALSE, 0);
    }
    ~NoDrawing() {
        if (systemSwitch_)
            DefWindowProcW(tree_.treeWindow(), WM_SETREDRAW, TRUE, 0);
        tree_.sendTreeMessage(WM_SETREDRAW, TRUE, 0);
        RedrawWindow(tree_.treeWindow(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    NoDrawing(const NoDrawing&) = delete;
    NoDrawing& operator=(const NoDrawing&) = delete;

  private:
    ProgramTree& tree_;
    bool systemSwitch_;
};

}  // namespace

int expandOrCollapseAll(ProgramTree& tree, ExpandAll what) {
    const bool expand = what == ExpandAll::kExpand;
    const HTREEITEM selected = tree.selectedItem();
    int changed = 0;
    std::optional<NoDrawing> noDrawing(std::in_place, tree);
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
    noDrawing.reset();
    if (const HTREEITEM now = tree.selectedItem())
        tree.ensureVisible(now);
    return changed;
}

}  // namespace ramulet
