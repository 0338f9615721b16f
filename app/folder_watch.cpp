/*
 * Runs one waiting thread per watched folder. start stops any earlier watch first; stop signals
 * the event, joins the thread and only then closes both handles the thread uses.
 */
#include "app/folder_watch.h"

#include <filesystem>

namespace ramulet::app {

bool FolderWatch::start(const std::wstring& file, HWND window, UINT message) {
    stop();
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    // A bare file name has no parent, so the current folder is watched.
    if (folder.empty())
        folder = L".";
    // Names (a rename or a delete), sizes and write times: what a save by another program does.
    const HANDLE change = FindFirstChangeNotificationW(
        folder.c_str(), FALSE,
        FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
    if (change == INVALID_HANDLE_VALUE)
        return false;
    change_.reset(change);
    stopEvent_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!stopEvent_) {
        change_.reset();
        return false;
    }
    waiter_ = std::thread([change, stopEvent = stopEvent_.get(), window, message] {
        const HANDLE waits[] = {stopEvent, change};
        // The stop event comes first, so a stop or a failed wait ends the loop; a failed re-arm
        // ends it too.
        while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
            PostMessageW(window, message, 0, 0);
            if (!FindNextChangeNotification(change))
                break;
        }
    });
    return true;
}

void FolderWatch::stop() {
    if (waiter_.joinable()) {
        SetEvent(stopEvent_.get());
        waiter_.join();
    }
    change_.reset();
    stopEvent_.reset();
}

}  // namespace ramulet::app
