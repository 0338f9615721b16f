/*
 * Wraps GetOpenFileNameW in a modal open dialog for one existing file. It returns the chosen path,
 * or nothing if the user cancels. sourceFileOpenRequest fills in the main window's title and
 * filter, and starts in the loaded file's folder when there is one. The filter text from the
 * request gains the extra NUL the system's list needs, and the dialog extras are attached before
 * it is shown.
 */
#include "app/open_dialog.h"

#include <commdlg.h>

#include <filesystem>
#include <iterator>
#include <vector>

#include "app/file_dialog_hook.h"
#include "app/ui_texts.h"

namespace ramulet::app {

std::optional<std::wstring> askOpenFileName(HWND owner, const OpenFileRequest& request) {
    // The buffer holds a name of up to 32767 wide characters plus its NUL. It starts zeroed, so no
    // initial file name is proposed.
    std::vector<wchar_t> name(32768, L'\0');
    std::wstring filter = request.filter;
    // The request's filter already ends each text with a NUL, so this second NUL closes the list.
    filter.push_back(L'\0');  // the list ends with an empty text

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrInitialDir =
        request.initialDirectory.empty() ? nullptr : request.initialDirectory.c_str();
    dialog.lpstrTitle = request.title.c_str();
    // Only an existing file in an existing folder is accepted, and the process's current directory
    // is left as it was.
    dialog.Flags =
        OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    FileDialogExtras extras;
    // extras is a local, so it stays alive until GetOpenFileNameW returns.
    attachFileDialogExtras(dialog, extras);
    if (!GetOpenFileNameW(&dialog))
        return std::nullopt;
    // Without a multiple-selection flag, the buffer holds one path, read up to its first NUL.
    return std::wstring(name.data());
}

OpenFileRequest sourceFileOpenRequest(const std::wstring& loadedPath) {
    OpenFileRequest request;
    request.title = ui::kOpenDialogTitle;
    // The literal holds the NUL-separated pairs; its size includes the NUL after the last one.
    request.filter.assign(ui::kOpenDialogFilter, std::size(ui::kOpenDialogFilter) - 1);
    if (!loadedPath.empty())
        request.initialDirectory = std::filesystem::path(loadedPath).parent_path().wstring();
    return request;
}

}  // namespace ramulet::app
