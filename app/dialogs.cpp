/*
 * Each question builds a MessageRequest from the caller's text and the fixed texts, shows it with
 * showChoiceBox and its own buttons, and turns the returned button id into its answer enum. The
 * plain boxes go straight through showMessageBox. The save-file dialog fills an OPENFILENAMEW
 * around a fixed buffer and attaches the file dialog extras, which ask before a file is replaced.
 * saveRequestBeside makes the request that dialog takes, so that a save starts in the loaded
 * file's folder with its name filled in.
 */
#include "app/dialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/file_dialog_hook.h"
#include "app/message_box.h"
#include "app/ui_texts.h"

namespace ramulet::app {

void showErrorBox(HWND owner, const std::wstring& text) {
    showMessageBox(owner, {text, ui::kMessageTitle, MessageButtons::kOk, MessageIcon::kError});
}

void showWarningBox(HWND owner, const std::wstring& text) {
    showMessageBox(owner, {text, ui::kMessageTitle, MessageButtons::kOk, MessageIcon::kWarning});
}

CloseAnswer askSaveBeforeClosing(HWND owner, const std::wstring& fileName, bool fileGone) {
    // A file that is gone gets its own wording and a warning icon instead of the question icon.
    const std::wstring text =
        fileGone ? ui::kCloseGoneQuestionBefore + fileName + ui::kCloseGoneQuestionAfter
                 : ui::kCloseQuestionBefore + fileName + ui::kCloseQuestionAfter;
    const MessageRequest request{text, ui::kMessageTitle, MessageButtons::kOk,
                                 fileGone ? MessageIcon::kWarning : MessageIcon::kQuestion};
    const std::vector<MessageChoice> choices = {
        {kSaveChoice, ui::kSave}, {kDontSaveChoice, ui::kDontSave}, {IDCANCEL, ui::kCancel}};
    // kSaveChoice is passed as the default button.
    switch (showChoiceBox(owner, request, choices, kSaveChoice)) {
        case kSaveChoice:
            return CloseAnswer::kSave;
        case kDontSaveChoice:
            return CloseAnswer::kDontSave;
        // Any other id, IDCANCEL included, means cancel.
        default:
            return CloseAnswer::kCancel;
    }
}

InUseAnswer askWhenFileInUse(HWND owner, const std::wstring& target) {
    const MessageRequest request{
        std::wstring(ui::kFileInUse) + L"\r\n" + target + L"\r\n\r\n" + ui::kFileInUseAdvice,
        ui::kMessageTitle, MessageButtons::kOk, MessageIcon::kWarning};
    const std::vector<MessageChoice> choices = {
        {IDRETRY, ui::kRetry}, {kSaveAsChoice, ui::kSaveAs}, {IDCANCEL, ui::kCancel}};
    switch (showChoiceBox(owner, request, choices, IDRETRY)) {
        case IDRETRY:
            return InUseAnswer::kRetry;
        case kSaveAsChoice:
            return InUseAnswer::kSaveAs;
        default:
            return InUseAnswer::kCancel;
    }
}

ChangedOnDiskAnswer askWhenChangedOnDisk(HWND owner, const std::wstring& target) {
    const MessageRequest request{std::wstring(ui::kChangedOnDisk) + L"\r\n" + target + L"\r\n\r\n" +
                                     ui::kChangedOnDiskChoices,
                                 ui::kMessageTitle, MessageButtons::kOk, MessageIcon::kWarning};
    const std::vector<MessageChoice> choices = {{kReloadAndKeepChoice, ui::kReloadAndKeep},
                                                {kOverwriteChoice, ui::kOverwrite},
                                                {IDCANCEL, ui::kCancel}};
    switch (showChoiceBox(owner, request, choices, kReloadAndKeepChoice)) {
        case kReloadAndKeepChoice:
            return ChangedOnDiskAnswer::kReloadAndKeep;
        case kOverwriteChoice:
            return ChangedOnDiskAnswer::kOverwrite;
        default:
            return ChangedOnDiskAnswer::kCancel;
    }
}

ChangedWhileEditingAnswer askWhenChangedWhileEditing(HWND owner, const std::wstring& file) {
    const MessageRequest request{std::wstring(ui::kChangedWhileEditing) + L"\r\n" + file +
                                     L"\r\n\r\n" + ui::kChangedWhileEditingChoices,
                                 ui::kMessageTitle, MessageButtons::kOk, MessageIcon::kQuestion};
    const std::vector<MessageChoice> choices = {{kReloadAndKeepChoice, ui::kReloadAndKeep},
                                                {kKeepMineChoice, ui::kKeepMine}};
    // Only two buttons here: any id but kKeepMineChoice reloads and keeps the user's steps.
    return showChoiceBox(owner, request, choices, kReloadAndKeepChoice) == kKeepMineChoice
               ? ChangedWhileEditingAnswer::kKeepMine
               : ChangedWhileEditingAnswer::kReloadAndKeep;
}

OrderLostAnswer askWhenOrderLost(HWND owner, const std::wstring& file, size_t steps) {
    // With steps 3 the text is the before text, "3" and the after text, then the file on its own
    // line, the cause and the choices, each block parted by a blank line.
    const MessageRequest request{ui::kOrderLostBefore + std::to_wstring(steps) +
                                     ui::kOrderLostAfter + L"\r\n" + file + L"\r\n\r\n" +
                                     ui::kOrderLostCause + L"\r\n\r\n" + ui::kOrderLostChoices,
                                 ui::kMessageTitle, MessageButtons::kOk, MessageIcon::kWarning};
    // The last choice is what Escape means.
    const std::vector<MessageChoice> choices = {{kMakeAgainChoice, ui::kMakeAgain},
                                                {kKeepAsItIsChoice, ui::kKeepAsItIs}};
    // Any id but kMakeAgainChoice keeps the file as it is.
    return showChoiceBox(owner, request, choices, kMakeAgainChoice) == kMakeAgainChoice
               ? OrderLostAnswer::kMakeAgain
               : OrderLostAnswer::kKeepAsItIs;
}

void showStepsLeftOut(HWND owner, const std::wstring& steps) {
    showMessageBox(owner, {std::wstring(ui::kStepsLeftOut) + L"\r\n\r\n" + steps, ui::kMessageTitle,
                           MessageButtons::kOk, MessageIcon::kWarning});
}

std::optional<std::wstring> askSaveFileName(HWND owner, const SaveFileRequest& request) {
    // Room for a long path; the dialog writes the chosen name here.
    std::vector<wchar_t> name(32768, L'\0');
    // At most size - 1 characters are copied, so the buffer's last zero stays as the end of the
    // name; a longer initial name is cut there.
    request.initialName.copy(name.data(), std::min(request.initialName.size(), name.size() - 1));
    std::wstring filter = request.filter;
    // This NUL and the one c_str adds end the pair list with two NULs: "name\0pattern" becomes
    // "name\0pattern\0\0".
    filter.push_back(L'\0');  // the list ends with an empty text

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrInitialDir = request.initialDirectory.c_str();
    dialog.lpstrTitle = request.title.c_str();
    dialog.lpstrDefExt = request.defaultExtension.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    // extras lives in this frame until GetSaveFileNameW returns, as attachFileDialogExtras
    // requires.
    FileDialogExtras extras;
    extras.askBeforeReplacing = true;
    extras.protectedFile = request.protectedFile;
    attachFileDialogExtras(dialog, extras);
    // False on cancel and on a failure of the dialog alike; both give nullopt.
    if (!GetSaveFileNameW(&dialog))
        return std::nullopt;
    // The name runs to the first NUL the dialog left in the buffer.
    return std::wstring(name.data());
}

SaveFileRequest saveRequestBeside(const std::wstring& loadedPath) {
    SaveFileRequest request;
    request.title = ui::kSaveDialogTitle;
    // The literal holds "name\0pattern"; its size includes the NUL after the pattern.
    request.filter.assign(ui::kSaveDialogFilter, std::size(ui::kSaveDialogFilter) - 1);
    request.defaultExtension = ui::kSaveDialogExtension;
    const std::filesystem::path path(loadedPath);
    // A bare file name has an empty parent, so the initial folder is left empty.
    request.initialDirectory = path.parent_path().wstring();
    request.initialName = path.filename().wstring();
    return request;
}

}  // namespace ramulet::app
