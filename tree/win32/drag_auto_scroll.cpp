#include "tree/win32/drag_auto_scroll.h"

#include <algorithm>

namespace ramulet {

namespace {

// How far the pointer is into the band of one edge pair: negative direction, positive
// direction or none, and how far beyond the edge itself (0 inside the box).
struct EdgeDepth {
    int direction = 0;
    int beyond = 0;
};

EdgeDepth depthAlong(LONG low, LONG high, LONG at, int band) {
    if (high - low < 3 * band)
        band = std::max(1, static_cast<int>((high - low) / 3));  // a tiny box keeps a middle
    if (at < low + band)
        return {-1, std::max<LONG>(0, low - at)};
    if (at >= high - band)
        return {1, std::max<LONG>(0, at - (high - 1))};
    return {};
}

bool canScroll(HWND tree, int bar, int direction) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (!GetScrollInfo(tree, bar, &info))
        return false;  // no scroll bar: everything is in view
    const int last = info.nMax - std::max<int>(0, static_cast<int>(info.nPage) - 1);
    return direction < 0 ? info.nPos > info.nMin : info.nPos < last;
}

}  // namespace

AutoScrollStep autoScrollStep(const RECT& client, POINT pointer, int band) {
    band = std::max(1, band);
    const EdgeDepth vertical = depthAlong(client.top, client.bottom, pointer.y, band);
    const EdgeDepth horizontal = depthAlong(client.left, client.right, pointer.x, band);
    if (vertical.direction == 0 && horizontal.direction == 0)
        return {};
    // In the band: the slowest pace; every further band's depth beyond the edge makes it
    // faster, down to the fastest.
    const int beyond = std::max(vertical.beyond, horizontal.beyond);
    const UINT interval = std::max<UINT>(
        kAutoScrollFastestMs,
        static_cast<UINT>(static_cast<long long>(kAutoScrollSlowestMs) * band / (band + beyond)));
    return {vertical.direction, horizontal.direction, interval};
}

bool scrollTreeOneStep(HWND tree, WNDPROC control, const AutoScrollStep& step) {
    bool scrolled = false;
    const auto send = [&](UINT message, WPARAM request) {
        if (control != nullptr)
            CallWindowProcW(control, tree, message, request, 0);
        else
            SendMessageW(tree, message, request, 0);
        scrolled = true;
    };
    if (step.vertical != 0 && canScroll(tree, SB_VERT, step.vertical))
        send(WM_VSCROLL, step.vertical < 0 ? SB_LINEUP : SB_LINEDOWN);
    if (step.horizontal != 0 && canScroll(tree, SB_HORZ, step.horizontal))
        send(WM_HSCROLL, step.horizontal < 0 ? SB_LINELEFT : SB_LINERIGHT);
    return scrolled;
}

}  // namespace ramulet
