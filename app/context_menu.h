// The tree's context menu: a popup menu of commands, each with its shortcut shown, enabled only
// where it applies. This is how a user finds the keys.
#pragma once

#include <windows.h>

#include <vector>

namespace ramulet::app {

struct MenuEntry {
    int command = 0;  // 0: a separator
    const wchar_t* text = L"";
    bool enabled = false;
};

// Shows the menu at a screen point and waits for the choice: the command chosen, or 0.
int showContextMenu(HWND owner, POINT screen, const std::vector<MenuEntry>& entries);

}  // namespace ramulet::app
