/*
 * Finds the guide beside the running executable and opens it through the shell, trying Notepad
 * when no program is associated with the file. A failure is shown in an error box naming the file
 * and the reason. The about box joins the version, the build's bitness and the guide's path.
 */
#include "app/help.h"

#include <shellapi.h>

#include <system_error>
#include <vector>

#include "app/message_box.h"
#include "app/save_file.h"
#include "app/ui_texts.h"

namespace ramulet::app {

namespace {

std::filesystem::path runningProgram() {
    // Long paths: grow the buffer until the whole path fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // Zero means the call failed; the path is then empty, and the guide is looked for relative
        // to the current folder.
        if (length == 0)
            return {};
        // A length equal to the buffer size means the path was cut: a buffer of MAX_PATH, 260,
        // grows to 520, then 1040, and so on.
        if (length < buffer.size())
            return std::filesystem::path(std::wstring(buffer.data(), length));
        // Past 32768 characters the search gives up with an empty path.
        if (buffer.size() >= 32768)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

void showGuideError(HWND owner, const wchar_t* first, const std::filesystem::path& guide,
                    const std::wstring& reason) {
    std::wstring text = std::wstring(first) + L"\r\n" + guide.wstring();
    if (!reason.empty())
        text += L"\r\n" + reason;
    showMessageBox(owner, {text, ui::kMessageTitle, MessageButtons::kOk, MessageIcon::kError});
}

}  // namespace

std::filesystem::path guidePath() {
    return runningProgram().parent_path() / ui::kGuideFileName;
}

void openGuide(HWND owner) {
    const std::filesystem::path guide = guidePath();
    std::error_code error;
    if (!std::filesystem::is_regular_file(guide, error)) {
        showGuideError(owner, ui::kGuideMissing, guide, ui::kGuideMissingAdvice);
        return;
    }
    // A result above 32 means the system started a program for the file. A system where text
    // files have no program of their own (some Wine set-ups) still has Notepad.
    auto started = reinterpret_cast<INT_PTR>(ShellExecuteW(
        owner, L"open", guide.c_str(), nullptr, guide.parent_path().c_str(), SW_SHOWNORMAL));
    if (started == SE_ERR_NOASSOC) {
        const std::wstring quoted = L"\"" + guide.wstring() + L"\"";
        started = reinterpret_cast<INT_PTR>(
            ShellExecuteW(owner, L"open", L"notepad.exe", quoted.c_str(), nullptr, SW_SHOWNORMAL));
    }
    if (started <= 32) {
        // ShellExecuteW may leave no error code; ERROR_NO_ASSOCIATION is then reported instead.
        const DWORD code = GetLastError();
        showGuideError(owner, ui::kGuideNotOpened, guide,
                       systemErrorText(code != ERROR_SUCCESS ? code : ERROR_NO_ASSOCIATION));
    }
}

std::wstring aboutText(const std::filesystem::path& guide) {
    // The pointer size tells a 64-bit build from a 32-bit one.
    const wchar_t* bitness = sizeof(void*) == 8 ? ui::kAbout64Bit : ui::kAbout32Bit;
    return std::wstring(ui::kAboutVersion) + L" " RAMULET_VERSION_TEXT L"（" + bitness + L"）\r\n" +
           ui::kAboutGuide + L"\r\n" + guide.wstring();
}

void showAbout(HWND owner) {
    showMessageBox(owner, {aboutText(guidePath()), ui::kAboutTitle, MessageButtons::kOk,
                           MessageIcon::kInformation});
}

}  // namespace ramulet::app
