// Scrolling the tree box while an item is dragged, so that a drop can reach a place that is not
// in view: a pointer in the band along an edge of the tree (one row deep), or beyond that edge
// while the button is held, scrolls one row (or one column step) at a time on a timer, faster
// the further out the pointer is. Only what can scroll does; nothing is ever expanded.
#pragma once

#include <windows.h>

namespace ramulet {

// What the pointer asks for: -1 up (left), 1 down (right), 0 not at all, and how often.
struct AutoScrollStep {
    int vertical = 0;
    int horizontal = 0;
    UINT intervalMs = 0;  // 0 when there is nothing to scroll

    bool any() const { return vertical != 0 || horizontal != 0; }
    bool operator==(const AutoScrollStep&) const = default;
};

// The slowest pace, in the band inside an edge (about 8 rows a second), and the fastest, well
// beyond it.
inline constexpr UINT kAutoScrollSlowestMs = 120;
inline constexpr UINT kAutoScrollFastestMs = 20;

// The step for a pointer at `pointer` (client coordinates) over a client area of `client`,
// with bands `band` pixels deep. Where the pointer is near two edges at once both directions
// scroll; the pace follows the edge it is furthest beyond.
AutoScrollStep autoScrollStep(const RECT& client, POINT pointer, int band);

// Scrolls the tree box one step in the directions asked for that can still scroll; whether
// anything scrolled. The control scrolls by rows (vertically) and by its own small steps.
bool scrollTreeOneStep(HWND tree, WNDPROC control, const AutoScrollStep& step);

}  // namespace ramulet
