/*
 * Wraps a hidden one-line edit control: create makes it, open shows and focuses it with its text
 * selected, close hides it, and text reads what was typed. keyCommand looks at a message sent to
 * the box and maps a key press to a command through the same table that findBoxKeys hands out.
 */
#include "app/find_box.h"

#include <commctrl.h>

#include "app/commands.h"
#include "app/layout.h"
#include "app/ui_texts.h"

namespace ramulet::app {

namespace {

// Ctrl+A selects all of the box's text here (a one-line box of the system does not always).
constexpr WORD kSelectAllText = 0;

constexpr ACCEL kFindBoxKeys[] = {
    {FVIRTKEY, VK_RETURN, kFindNextCommand},
    {FVIRTKEY | FSHIFT, VK_RETURN, kFindPreviousCommand},
    {FVIRTKEY | FCONTROL, VK_RETURN, kSelectFoundCommand},
    {FVIRTKEY, VK_ESCAPE, kCloseFindCommand},
    {FVIRTKEY | FCONTROL, 'A', kSelectAllText},
};

bool held(int key) {
    // The high bit of GetKeyState is set while the key is down.
    return (GetKeyState(key) & 0x8000) != 0;
}

// The modifier keys held now, as an accelerator's flags name them.
BYTE heldModifiers() {
    return static_cast<BYTE>((held(VK_CONTROL) ? FCONTROL : 0) | (held(VK_SHIFT) ? FSHIFT : 0) |
                             (held(VK_MENU) ? FALT : 0));
}

}  // namespace

std::span<const ACCEL> findBoxKeys() {
    return kFindBoxKeys;
}

bool FindBox::create(HWND parent, HFONT font) {
    edit_ = CreateWindowExW(
        WS_EX_CLIENTEDGE, WC_EDITW, L"", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | ES_NOHIDESEL, 0,
        0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout::kFindBoxId)),
        GetModuleHandleW(nullptr), nullptr);
    if (edit_ == nullptr)
        return false;
    if (font != nullptr)
        SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The cue banner shows the hint while the box is empty.
    SendMessageW(edit_, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(ui::kFindHint));
    return true;
}

bool FindBox::shown() const {
    return edit_ != nullptr && IsWindowVisible(edit_);
}

void FindBox::open() {
    ShowWindow(edit_, SW_SHOW);
    SetFocus(edit_);
    SendMessageW(edit_, EM_SETSEL, 0, -1);
}

void FindBox::close() {
    ShowWindow(edit_, SW_HIDE);
}

std::wstring FindBox::text() const {
    // One more than the length leaves room for the NUL that GetWindowTextW writes; the resize then
    // keeps only the characters copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit_)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(edit_, text.data(), static_cast<int>(text.size()))));
    return text;
}

int FindBox::keyCommand(const MSG& message) {
    if (message.hwnd != edit_ || message.message != WM_KEYDOWN)
        return 0;
    const BYTE modifiers = heldModifiers();
    for (const ACCEL& key : kFindBoxKeys) {
        // Modifiers must match exactly: Ctrl+Shift+Enter fits no entry, so it gives 0 and the box
        // takes the key.
        if (key.key != message.wParam || (key.fVirt & (FCONTROL | FSHIFT | FALT)) != modifiers)
            continue;
        if (key.cmd != kSelectAllText)
            return key.cmd;
        SendMessageW(edit_, EM_SETSEL, 0, -1);
        return -1;
    }
    return 0;
}

}  // namespace ramulet::app
