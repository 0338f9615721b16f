// The modal dialogs of the window program, each "data in, data out": what the dialog needs
// goes in as arguments, and the answer comes back only when the user confirmed.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

namespace ramulet::app {

// An error message: OK button, error icon, title "信息：".
void showErrorBox(HWND owner, const std::wstring& text);
// The same with the warning icon: the file was read, but something of it is wrong.
void showWarningBox(HWND owner, const std::wstring& text);

// Closing with something unsaved: whether to save the changes to the file (named by
// `fileName`; `fileGone` when it was deleted or renamed away) first. 保存 is the default;
// 取消, Escape and the close box keep the window open.
enum class CloseAnswer { kSave, kDontSave, kCancel };
CloseAnswer askSaveBeforeClosing(HWND owner, const std::wstring& fileName, bool fileGone);

struct SaveFileRequest {
    std::wstring title;
    std::wstring filter;  // pairs of NUL-ended texts, as GetSaveFileNameW takes them
    std::wstring defaultExtension;
    std::wstring initialDirectory;
    std::wstring initialName;  // filled into the name field; empty leaves it empty
    // The loaded file when it is protected: replacing it, the question says that it loses its
    // password. Empty for a plain file.
    std::wstring protectedFile;
};

// The save-file dialog, in the program's Chinese face; it asks before it replaces a file. The
// chosen path, or nullopt when the user cancelled.
std::optional<std::wstring> askSaveFileName(HWND owner, const SaveFileRequest& request);

// The request of every save (Ctrl+S, closing, another file when one is held open): the source
// file dialog, starting in the folder of the file with its name filled in.
SaveFileRequest saveRequestBeside(const std::wstring& loadedPath);

// Buttons of the program's own questions, beside the system's IDOK to IDCONTINUE.
inline constexpr int kSaveAsChoice = 0x0101;
inline constexpr int kOverwriteChoice = 0x0102;
inline constexpr int kReloadAndKeepChoice = 0x0103;
inline constexpr int kKeepMineChoice = 0x0104;
inline constexpr int kSaveChoice = 0x0105;
inline constexpr int kDontSaveChoice = 0x0106;
inline constexpr int kMakeAgainChoice = 0x0107;
inline constexpr int kKeepAsItIsChoice = 0x0108;

// The file could not be replaced because another program holds it open: 重试 (the default),
// 另存为 or 取消.
enum class InUseAnswer { kRetry, kSaveAs, kCancel };
InUseAnswer askWhenFileInUse(HWND owner, const std::wstring& target);

// The file about to be replaced was changed by another program since it was loaded:
// 重新载入并保留我的调整 (the default) loads it again and makes the user's unsaved steps again on
// it, 覆盖 writes the user's order on the bytes read at loading, 取消 writes nothing.
enum class ChangedOnDiskAnswer { kReloadAndKeep, kOverwrite, kCancel };
ChangedOnDiskAnswer askWhenChangedOnDisk(HWND owner, const std::wstring& target);

// The same noticed while the window is open and the user has unsaved steps:
// 重新载入并保留我的调整 (the default) or 保留我的版本.
enum class ChangedWhileEditingAnswer { kReloadAndKeep, kKeepMine };
ChangedWhileEditingAnswer askWhenChangedWhileEditing(HWND owner, const std::wstring& file);

// Another program saved the file without `steps` changes of order the user saved here (most
// likely the IDE, with the project open from before): 重新应用我的调整 (the default) makes them
// again, 保持现状 (Escape and the close box too) keeps the file as it is.
enum class OrderLostAnswer { kMakeAgain, kKeepAsItIs };
OrderLostAnswer askWhenOrderLost(HWND owner, const std::wstring& file, size_t steps);

// The steps that could not be made again on the reloaded file, one a line.
void showStepsLeftOut(HWND owner, const std::wstring& steps);

}  // namespace ramulet::app
