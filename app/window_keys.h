// The main window's keys, handled in the message loop before a message is dispatched: the
// shortcut keys (an accelerator table) and the dialog keys of a window with controls (Tab and
// Shift+Tab from control to control, Enter on a focused button). Every other key goes on to
// the control that has the focus, so the tree keeps its own keys (arrows, Home, End, letters,
// + and -).
#pragma once

#include <windows.h>

#include <span>

#include "app/win32_owners.h"

namespace ramulet::app {

// Which of the window's keys apply: all of them, or the few that keep their meaning while the
// user types in a text box (the find box).
enum class KeySet { kAll, kTyping };

// Every shortcut key of the window, as its accelerator table holds them; the guides describe
// each.
std::span<const ACCEL> windowShortcuts();
// The shortcut keys that keep their meaning while the user types in the find box.
std::span<const ACCEL> typingShortcuts();
// The keys that move between the window's controls and use them, as in a dialog: Tab and
// Shift+Tab, Enter on a focused button, the menu key (its command: the tree's menu; 0 for the
// others).
std::span<const ACCEL> dialogKeys();

class WindowKeys {
  public:
    WindowKeys();

    // True when the message was a key of the window and must not be dispatched.
    bool translate(HWND window, MSG& message, KeySet keys = KeySet::kAll);

    // Asked when the window is told to enter its menu by keyboard (SC_KEYMENU without a key):
    // true when that comes from releasing the Alt of a shortcut just used, which must not open
    // the system menu.
    bool takeAltRelease();

  private:
    bool handleDialogKey(HWND window, const MSG& message);

    UniqueAccelerators accelerators_;
    UniqueAccelerators typingAccelerators_;
    bool altShortcutUsed_ = false;
};

}  // namespace ramulet::app
