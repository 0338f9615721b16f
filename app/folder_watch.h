// Watching the folder of the loaded file: the system's change notification for the folder, waited
// for on a thread of its own, becomes a message posted to the window. The window then looks at
// the file itself; a notification only says that something in the folder changed (another
// program's temporary file renamed over the file included), and several come for one save.
#pragma once

#include <windows.h>

#include <string>
#include <thread>

#include "app/win32_owners.h"

namespace ramulet::app {

class FolderWatch {
  public:
    FolderWatch() = default;
    ~FolderWatch() { stop(); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Watches the folder that holds `file`, posting `message` to `window` at each change, until
    // stopped or started again. False when the folder cannot be watched (some network drives):
    // the window then looks when it becomes active and on its slow timer only.
    bool start(const std::wstring& file, HWND window, UINT message);
    void stop();

  private:
    UniqueChangeNotification change_;
    UniqueHandle stopEvent_;
    std::thread waiter_;
};

}  // namespace ramulet::app
