// The main window's place and its controls: identifiers, places and sizes in pixels at 96 DPI
// (client coordinates of the main window). The window scales them by the system DPI.
#pragma once

#include <array>

namespace ramulet::layout {

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

inline constexpr Box kMainWindow{50, 50, 500, 500};  // outer frame, screen coordinates

enum ControlId : int {
    kTreeId = 101,      // 树型框
    kInfoEditId = 102,  // 编辑框1
    kRefreshId = 103,   // 按钮_刷新
    kSortId = 104,      // 按钮_排序
    kStatusId = 105,    // 状态条
    kFindBoxId = 106,   // the find box, shown on Ctrl+F under the tree
};

inline constexpr Box kTreeBox{0, 0, 245, 449};
inline constexpr Box kInfoEdit{250, 0, 245, 392};
inline constexpr Box kRefreshButton{248, 394, 152, 55};
inline constexpr Box kSortButton{401, 394, 93, 55};
inline constexpr Box kStatusBar{0, 451, 494, 20};
// While the find box is shown it takes this much of the tree's height, at the tree's bottom.
inline constexpr int kFindBoxHeight = 24;

// How a control follows the window when it is larger than its opening size: which of its edges
// move with the extra width (left, right) and the extra height (top, bottom). At the opening
// size every control has its box.
struct Follow {
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
};

struct Control {
    ControlId id;
    Box box;
    Follow follow;
};

// The tree takes the extra width and height; the text box the extra height on its side; the
// buttons stay under the text box at the right; the status bar stays at the bottom.
inline constexpr std::array<Control, 5> kControls = {{
    {kTreeId, kTreeBox, {false, true, false, true}},
    {kInfoEditId, kInfoEdit, {true, true, false, true}},
    {kRefreshId, kRefreshButton, {true, true, true, true}},
    {kSortId, kSortButton, {true, true, true, true}},
    {kStatusId, kStatusBar, {false, true, true, true}},
}};

// A control's box (left, top, right and bottom in pixels) for a window that is `extraWidth`
// and `extraHeight` pixels larger than at its opening, the box itself already scaled.
struct Edges {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const Edges&) const = default;
};

constexpr Edges placeControl(const Box& box, const Follow& follow, int extraWidth,
                             int extraHeight) {
    return {box.left + (follow.left ? extraWidth : 0), box.top + (follow.top ? extraHeight : 0),
            box.left + box.width + (follow.right ? extraWidth : 0),
            box.top + box.height + (follow.bottom ? extraHeight : 0)};
}

// The window class of the main window, by which the tests find it.
inline constexpr wchar_t kMainWindowClass[] = L"RamuletMainWindow";

}  // namespace ramulet::layout
