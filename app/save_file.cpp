#include "app/save_file.h"

#include <filesystem>
#include <optional>

#include "app/ui_texts.h"
#include "app/win32_owners.h"
#include "container/atomic_file.h"
#include "container/backup_file.h"
#include "container/unicode.h"

namespace ramulet::app {

std::wstring systemErrorText(DWORD code) {
    const std::u16string message =
        utf8ToUtf16(systemErrorMessage(static_cast<int>(code))).value_or(std::u16string());
    std::wstring text(message.begin(), message.end());
    if (!text.empty())
        text += L' ';
    return text + L"（" + ui::kErrorCode + L" " + std::to_wstring(code) + L"）";
}

namespace {

std::optional<BY_HANDLE_FILE_INFORMATION> fileInformation(const std::wstring& path) {
    // No access asked: only the file's information is read, whoever holds it.
    const HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const UniqueHandle owned(file);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information))
        return std::nullopt;
    return information;
}

}  // namespace

bool isSameFile(const std::wstring& first, const std::wstring& second) {
    const auto a = fileInformation(first);
    const auto b = fileInformation(second);
    return a && b && a->dwVolumeSerialNumber == b->dwVolumeSerialNumber &&
           a->nFileIndexHigh == b->nFileIndexHigh && a->nFileIndexLow == b->nFileIndexLow;
}

FileWrite replaceFileContents(const std::wstring& target, ByteView bytes, bool keepBackup) {
    const std::filesystem::path path(target);
    const BackedUpWrite written = writeFileKeepingBackup(path, bytes, keepBackup);
    FileWrite result;
    result.backupMade = written.backupMade;
    if (written) {
        const auto code = static_cast<DWORD>(written.failure.code);
        result.failure = {code, systemErrorText(code), false, {}};
        if (written.backupFailed)
            result.failure.backupPath = backupPathOf(path).wstring();
        // The question about a file held open names the target: a target held so that it cannot
        // be read for its backup is one, a backup file held open is not.
        result.failure.inUse =
            written.failure.inUse &&
            (!written.backupFailed || written.failure.step == WriteStep::kReadSource);
    }
    return result;
}

}  // namespace ramulet::app
