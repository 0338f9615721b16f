/*
 * Builds the drag image for a drag of several items. It draws the item's picture, when one is
 * given, beside a highlighted badge that gives the count, all on a magenta background. The masked
 * image list then leaves that background out. Every failure returns an empty list.
 */
#include "tree/win32/drag_picture.h"

#include <algorithm>
#include <string>

namespace ramulet {

namespace {

// The colour the picture's background is drawn in and that the image list leaves out.
constexpr COLORREF kMaskColour = RGB(255, 0, 255);
constexpr int kGap = 4;      // between the item's picture and the badge
constexpr int kPadding = 3;  // around the badge's text

}  // namespace

UniqueImageList blockDragImage(HWND tree, HIMAGELIST single, size_t count) {
    int singleWidth = 0;
    int singleHeight = 0;
    // When the icon size cannot be read, the picture is dropped and the badge stands alone.
    if (single != nullptr && !ImageList_GetIconSize(single, &singleWidth, &singleHeight))
        single = nullptr;

    // The tree's DC is needed only to make a compatible DC and bitmap, and it is released right
    // after the bitmap is made.
    const HDC screen = GetDC(tree);
    if (screen == nullptr)
        return UniqueImageList{};
    UniqueMemoryDc dc(CreateCompatibleDC(screen));
    const std::wstring badge = std::to_wstring(count) + L" \u9879";  // "N 项"
    const auto font = reinterpret_cast<HFONT>(SendMessageW(tree, WM_GETFONT, 0, 0));
    SIZE text{};
    {
        // The font is selected only to measure the text; without a tree font the stock GUI font
        // stands in, as it does again for drawing.
        const ScopedSelect useFont(dc.get(), font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
        GetTextExtentPoint32W(dc.get(), badge.c_str(), static_cast<int>(badge.size()), &text);
    }
    const int badgeWidth = text.cx + 2 * kPadding;
    // Example: with a 16-pixel icon and text 13 high, the height is max(16, 19), which is 19.
    const int height = std::max(singleHeight, static_cast<int>(text.cy) + 2 * kPadding);
    // Example: a 16-pixel icon gives a width of 16 + 4 + badgeWidth.
    const int width = (single != nullptr ? singleWidth + kGap : 0) + badgeWidth;
    UniqueBitmap bitmap(CreateCompatibleBitmap(screen, width, height));
    ReleaseDC(tree, screen);
    // This is checked after ReleaseDC, so the tree's DC is released on both paths.
    if (!dc || !bitmap)
        return UniqueImageList{};
    {
        // Scoped so that the bitmap is selected out of the DC again before the image list takes
        // it.
        const ScopedSelect useBitmap(dc.get(), bitmap.get());
        const UniqueBrush background(CreateSolidBrush(kMaskColour));
        const RECT all{0, 0, width, height};
        FillRect(dc.get(), &all, background.get());
        if (single != nullptr)
            ImageList_Draw(single, 0, dc.get(), 0, (height - singleHeight) / 2, ILD_NORMAL);
        // The badge sits at the right edge, its padded text box centred vertically.
        RECT box{width - badgeWidth, (height - text.cy) / 2 - kPadding, width,
                 (height + text.cy) / 2 + kPadding};
        FillRect(dc.get(), &box, GetSysColorBrush(COLOR_HIGHLIGHT));
        const ScopedSelect useFont(dc.get(), font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc.get(), TRANSPARENT);
        SetTextColor(dc.get(), GetSysColor(COLOR_HIGHLIGHTTEXT));
        DrawTextW(dc.get(), badge.c_str(), static_cast<int>(badge.size()), &box,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // With ILC_MASK and ImageList_AddMasked, every pixel in kMaskColour becomes transparent.
    UniqueImageList list(ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, 1, 0));
    if (!list || ImageList_AddMasked(list.get(), bitmap.get(), kMaskColour) < 0)
        return UniqueImageList{};
    return list;
}

}  // namespace ramulet
