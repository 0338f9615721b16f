// The open dialog of Ctrl+O: source files, module files or any file, in the program's Chinese
// face.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace ramulet::app {

struct OpenFileRequest {
    std::wstring title;
    std::wstring filter;            // pairs of NUL-ended texts, as GetOpenFileNameW takes them
    std::wstring initialDirectory;  // empty: where the system starts
};

// The chosen path of an existing file, or nullopt when the user cancelled.
std::optional<std::wstring> askOpenFileName(HWND owner, const OpenFileRequest& request);

// The main window's request: its title and filter, starting in the folder of the loaded file
// (none: where the system starts).
OpenFileRequest sourceFileOpenRequest(const std::wstring& loadedPath);

}  // namespace ramulet::app
