#include "app/dialog_template.h"

#include <cstring>

#include "app/ui_font.h"

namespace ramulet::app {

namespace {

// DLGTEMPLATE: style (2 words), extended style (2), then the item count.
constexpr size_t kItemCountWord = 4;
constexpr WORD kPointSize = 9;

}  // namespace

DialogTemplate::DialogTemplate(const std::wstring& title, short width, short height) {
    DLGTEMPLATE head{};
    head.style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    head.cx = width;
    head.cy = height;
    append(head);
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the standard dialog class
    appendText(title);
    words_.push_back(kPointSize);  // the font: point size, then face
    appendText(dialogFace());
}

void DialogTemplate::addItem(DialogItemClass itemClass, int id, DWORD style, short x, short y,
                             short cx, short cy, const std::wstring& text) {
    while (words_.size() % 2 != 0)
        words_.push_back(0);  // DWORD alignment
    DLGITEMTEMPLATE item{};
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = static_cast<WORD>(id);
    append(item);
    words_.push_back(0xFFFF);
    words_.push_back(static_cast<WORD>(itemClass));
    appendText(text);
    words_.push_back(0);       // no creation data
    ++words_[kItemCountWord];  // DLGTEMPLATE.cdit
}

template <class T>
void DialogTemplate::append(const T& value) {
    static_assert(sizeof(T) % sizeof(WORD) == 0);
    // Grown first and copied into: GCC's Release build sees a ranged insert into the first,
    // empty buffer as an overflow.
    const size_t at = words_.size();
    words_.resize(at + sizeof(T) / sizeof(WORD));
    std::memcpy(words_.data() + at, &value, sizeof(T));
}

void DialogTemplate::appendText(const std::wstring& text) {
    words_.insert(words_.end(), text.begin(), text.end());
    words_.push_back(0);
}

}  // namespace ramulet::app
