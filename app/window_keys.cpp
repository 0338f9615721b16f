#include "app/window_keys.h"

#include <algorithm>
#include <iterator>

#include "app/commands.h"

namespace ramulet::app {

namespace {

// Ctrl+Shift+Z redoes as Ctrl+Y does; Shift+F10 opens the tree's menu as the menu key does.
constexpr ACCEL kShortcuts[] = {
    {FVIRTKEY | FCONTROL, 'Z', kUndoCommand},
    {FVIRTKEY | FCONTROL, 'Y', kRedoCommand},
    {FVIRTKEY | FCONTROL | FSHIFT, 'Z', kRedoCommand},
    {FVIRTKEY | FCONTROL, 'S', kSaveCommand},
    {FVIRTKEY | FCONTROL, 'O', kOpenCommand},
    {FVIRTKEY, VK_F5, kRefreshCommand},
    {FVIRTKEY | FALT, VK_UP, kMoveUpCommand},
    {FVIRTKEY | FALT, VK_DOWN, kMoveDownCommand},
    {FVIRTKEY | FALT, VK_HOME, kMoveFirstCommand},
    {FVIRTKEY | FALT, VK_END, kMoveLastCommand},
    {FVIRTKEY | FALT, VK_PRIOR, kMovePageUpCommand},
    {FVIRTKEY | FALT, VK_NEXT, kMovePageDownCommand},
    {FVIRTKEY | FSHIFT, VK_F10, kContextMenuCommand},
    {FVIRTKEY | FCONTROL, 'F', kFindCommand},
    {FVIRTKEY, VK_F3, kFindNextCommand},
    {FVIRTKEY | FSHIFT, VK_F3, kFindPreviousCommand},
    {FVIRTKEY, VK_F1, kGuideCommand},
};

// While the user types in a text box, its own editing keys (Ctrl+Z, Ctrl+Y, the arrows, Home,
// End and the page keys with Alt, F5) stay its own; only these keep their meaning for the window.
constexpr ACCEL kTypingShortcuts[] = {
    {FVIRTKEY | FCONTROL, 'S', kSaveCommand}, {FVIRTKEY | FCONTROL, 'F', kFindCommand},
    {FVIRTKEY, VK_F3, kFindNextCommand},      {FVIRTKEY | FSHIFT, VK_F3, kFindPreviousCommand},
    {FVIRTKEY, VK_F1, kGuideCommand},
};

// The dialog keys (handleDialogKey): a key missing here goes on to the focused control.
constexpr ACCEL kDialogKeys[] = {
    {FVIRTKEY, VK_TAB, 0},
    {FVIRTKEY | FSHIFT, VK_TAB, 0},
    {FVIRTKEY, VK_RETURN, 0},
    {FVIRTKEY, VK_APPS, kContextMenuCommand},
};

bool held(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

bool isPushButton(HWND control) {
    wchar_t name[16] = {};
    GetClassNameW(control, name, static_cast<int>(std::size(name)));
    if (_wcsicmp(name, L"Button") != 0)
        return false;
    const auto type = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

}  // namespace

std::span<const ACCEL> windowShortcuts() {
    return kShortcuts;
}

std::span<const ACCEL> typingShortcuts() {
    return kTypingShortcuts;
}

std::span<const ACCEL> dialogKeys() {
    return kDialogKeys;
}

WindowKeys::WindowKeys()
    : accelerators_(CreateAcceleratorTableW(const_cast<ACCEL*>(kShortcuts),
                                            static_cast<int>(std::size(kShortcuts)))),
      typingAccelerators_(CreateAcceleratorTableW(const_cast<ACCEL*>(kTypingShortcuts),
                                                  static_cast<int>(std::size(kTypingShortcuts)))) {}

bool WindowKeys::translate(HWND window, MSG& message, KeySet keys) {
    if (window == nullptr || (message.hwnd != window && !IsChild(window, message.hwnd)))
        return false;
    if (message.message == WM_SYSKEYDOWN && message.wParam == VK_MENU)
        altShortcutUsed_ = false;  // a fresh Alt
    const bool typing = keys == KeySet::kTyping;
    const HACCEL table = typing ? typingAccelerators_.get() : accelerators_.get();
    if (table != nullptr && TranslateAcceleratorW(window, table, &message)) {
        if (message.message == WM_SYSKEYDOWN)
            altShortcutUsed_ = true;
        return true;
    }
    // In a text box only Tab leaves it; the menu key and Enter are the box's.
    if (typing && message.wParam != VK_TAB)
        return false;
    return handleDialogKey(window, message);
}

bool WindowKeys::takeAltRelease() {
    const bool used = altShortcutUsed_;
    altShortcutUsed_ = false;
    return used;
}

bool WindowKeys::handleDialogKey(HWND window, const MSG& message) {
    const bool keyDown = message.message == WM_KEYDOWN;
    const bool keyUp = message.message == WM_KEYUP;
    if (!keyDown && !keyUp)
        return false;
    if (std::none_of(std::begin(kDialogKeys), std::end(kDialogKeys),
                     [&](const ACCEL& key) { return key.key == message.wParam; }))
        return false;
    switch (message.wParam) {
        case VK_TAB: {
            if (held(VK_CONTROL) || held(VK_MENU))
                return false;
            if (keyDown) {
                const HWND focus = GetFocus();
                const HWND next = GetNextDlgTabItem(
                    window, focus == window || !IsChild(window, focus) ? nullptr : focus,
                    held(VK_SHIFT));
                if (next != nullptr)
                    SetFocus(next);
                // From now on the focused control shows its focus frame.
                SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
            }
            return true;  // the control itself never sees Tab
        }
        case VK_RETURN: {
            const HWND focus = GetFocus();
            if (focus == nullptr || !IsChild(window, focus) || !isPushButton(focus))
                return false;
            if (keyDown && IsWindowEnabled(focus))
                SendMessageW(focus, BM_CLICK, 0, 0);
            return true;
        }
        case VK_APPS:
            // The menu key opens the tree's menu once, when it is released.
            if (keyUp)
                PostMessageW(window, WM_COMMAND, MAKEWPARAM(kContextMenuCommand, 1), 0);
            return true;
        default:
            return false;
    }
}

}  // namespace ramulet::app
