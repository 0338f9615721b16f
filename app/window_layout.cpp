/*
 * Places each control from the layout table, scaled from 96 DPI, and gives it whatever width and
 * height the client area has gained over its opening size.
 */
#include "app/window_layout.h"

#include <algorithm>

#include "app/layout.h"
#include "app/ui_font.h"

namespace ramulet::app {

void layOutControls(HWND window, SIZE openingClient, int dpi) {
    RECT client{};
    GetClientRect(window, &client);
    // Clamped to zero, so a window below its opening size lays out as if at that size; an opening
    // width of 600 and a client width of 800 give 200.
    const int extraWidth = std::max<int>(0, client.right - openingClient.cx);
    const int extraHeight = std::max<int>(0, client.bottom - openingClient.cy);
    // A shown find box takes the bottom of the tree's place, at the tree's width.
    const HWND findBox = GetDlgItem(window, layout::kFindBoxId);
    const bool findBoxShown = findBox != nullptr && IsWindowVisible(findBox);
    const int findBoxHeight = scaled(layout::kFindBoxHeight, dpi);
    for (const layout::Control& c : layout::kControls) {
        const HWND control = GetDlgItem(window, c.id);
        if (control == nullptr)
            continue;
        const layout::Box box{scaled(c.box.left, dpi), scaled(c.box.top, dpi),
                              scaled(c.box.width, dpi), scaled(c.box.height, dpi)};
        layout::Edges edges = layout::placeControl(box, c.follow, extraWidth, extraHeight);
        // The tree's bottom edge is raised by the find box's height, and the box fills the freed
        // strip at the tree's left edge and width.
        if (c.id == layout::kTreeId && findBoxShown) {
            edges.bottom -= findBoxHeight;
            SetWindowPos(findBox, nullptr, edges.left, edges.bottom, edges.right - edges.left,
                         findBoxHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        SetWindowPos(control, nullptr, edges.left, edges.top, edges.right - edges.left,
                     edges.bottom - edges.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void limitToOpeningSize(MINMAXINFO& limits, int dpi) {
    limits.ptMinTrackSize.x = scaled(layout::kMainWindow.width, dpi);
    limits.ptMinTrackSize.y = scaled(layout::kMainWindow.height, dpi);
}

}  // namespace ramulet::app
