#include "app/context_menu.h"

#include "app/win32_owners.h"

namespace ramulet::app {

int showContextMenu(HWND owner, POINT screen, const std::vector<MenuEntry>& entries) {
    const UniqueMenu menu(CreatePopupMenu());
    if (!menu)
        return 0;
    for (const MenuEntry& entry : entries) {
        if (entry.command == 0) {
            AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
            continue;
        }
        AppendMenuW(menu.get(), MF_STRING | (entry.enabled ? MF_ENABLED : MF_GRAYED),
                    static_cast<UINT_PTR>(entry.command), entry.text);
    }
    // The owner must be in front, or the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(owner);
    const int chosen = static_cast<int>(
        TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                       screen.x, screen.y, 0, owner, nullptr));
    PostMessageW(owner, WM_NULL, 0, 0);
    return chosen;
}

}  // namespace ramulet::app
