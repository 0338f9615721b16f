// Poses the running ramulet.exe for the README's screenshot: waits for its window to show a
// loaded project, gives the window the size asked for, expands one item, moves another with
// Alt+Down's command and selects every window assembly with the find box's Ctrl+Enter, so that
// the picture shows a larger window in use.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>

#include "app/commands.h"
#include "app/layout.h"

namespace {

HWND loadedMainWindow() {
    for (int tries = 0; tries < 300; ++tries) {
        const HWND main = FindWindowW(ramulet::layout::kMainWindowClass, nullptr);
        if (main != nullptr &&
            SendMessageW(GetDlgItem(main, ramulet::layout::kTreeId), TVM_GETCOUNT, 0, 0) > 0)
            return main;
        Sleep(100);
    }
    return nullptr;
}

HTREEITEM child(HWND tree, HTREEITEM parent, int place) {
    auto item = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent)));
    for (int i = 1; i < place && item != nullptr; ++i)
        item = reinterpret_cast<HTREEITEM>(
            SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
    return item;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ramulet-screenshot-pose WIDTH HEIGHT\n");
        return 2;
    }
    const HWND main = loadedMainWindow();
    if (main == nullptr) {
        std::fprintf(stderr, "ramulet-screenshot-pose: no window with a loaded project\n");
        return 1;
    }
    SetWindowPos(main, nullptr, 0, 0, std::atoi(argv[1]), std::atoi(argv[2]),
                 SWP_NOMOVE | SWP_NOZORDER);
    const HWND tree = GetDlgItem(main, ramulet::layout::kTreeId);
    const HTREEITEM root = child(tree, nullptr, 1);
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(child(tree, root, 3)));
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(child(tree, root, 5)));
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(ramulet::app::kMoveDownCommand, 1), 0);
    // Every window assembly selected together with the find box's Ctrl+Enter; the box closes and
    // gives the tree the focus, which draws the selection in its colours.
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(ramulet::app::kFindCommand, 1), 0);
    SendMessageW(GetDlgItem(main, ramulet::layout::kFindBoxId), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(L"窗口程序集"));
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(ramulet::app::kFindNextCommand, 1), 0);
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(ramulet::app::kSelectFoundCommand, 1), 0);
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(ramulet::app::kCloseFindCommand, 1), 0);
    // The top of the tree in view, the moved item still among the lines shown.
    SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(root));
    return 0;
}
