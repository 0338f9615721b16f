#include "app/file_dialog_hook.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "app/message_box.h"
#include "app/ui_font.h"
#include "app/ui_texts.h"

namespace ramulet::app {

namespace {

BOOL CALLBACK setFont(HWND control, LPARAM font) {
    SendMessageW(control, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
    return TRUE;
}

// The dialog's shell view is made anew for every folder, so this runs again on each change.
void applyChineseFont(HWND dialog, FileDialogExtras& extras) {
    if (!extras.font)
        extras.font =
            chineseFontLike(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    if (extras.font)
        EnumChildWindows(dialog, &setFont, reinterpret_cast<LPARAM>(extras.font.get()));
}

// Whether two paths name one file (the protected file's own path, however written).
bool sameFile(const std::wstring& a, const wchar_t* b) {
    std::error_code ec;
    return !a.empty() &&
           std::filesystem::equivalent(std::filesystem::path(a), std::filesystem::path(b), ec);
}

bool confirmReplace(HWND dialog, const wchar_t* path, const std::wstring& protectedFile) {
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return true;
    MessageRequest question;
    question.text = std::wstring(path) + ui::kReplaceQuestion;
    if (sameFile(protectedFile, path))
        question.text += ui::kLosesProtection;
    question.title = ui::kMessageTitle;
    question.buttons = MessageButtons::kYesNo;
    question.icon = MessageIcon::kWarning;
    return showMessageBox(dialog, question) == IDYES;
}

// The hook runs as the procedure of an empty child dialog inside the file dialog.
UINT_PTR CALLBACK fileDialogHook(HWND child, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(
            child, DWLP_USER,
            static_cast<LONG_PTR>(reinterpret_cast<OPENFILENAMEW*>(lParam)->lCustData));
        return TRUE;
    }
    auto* extras = reinterpret_cast<FileDialogExtras*>(GetWindowLongPtrW(child, DWLP_USER));
    if (message != WM_NOTIFY || extras == nullptr)
        return 0;
    const auto* notice = reinterpret_cast<const OFNOTIFYW*>(lParam);
    const HWND dialog = GetParent(child);
    switch (notice->hdr.code) {
        case CDN_INITDONE:
        case CDN_FOLDERCHANGE:
            applyChineseFont(dialog, *extras);
            return 0;
        case CDN_FILEOK:
            // The chosen path, with the default extension added, is in the structure by now.
            if (extras->askBeforeReplacing &&
                !confirmReplace(dialog, notice->lpOFN->lpstrFile, extras->protectedFile)) {
                SetWindowLongPtrW(child, DWLP_MSGRESULT, 1);  // keep the dialog open
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

}  // namespace

void attachFileDialogExtras(OPENFILENAMEW& dialog, FileDialogExtras& extras) {
    dialog.Flags |= OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING;
    dialog.lpfnHook = &fileDialogHook;
    dialog.lCustData = reinterpret_cast<LPARAM>(&extras);
}

}  // namespace ramulet::app
