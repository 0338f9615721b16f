#include "app/save_file.h"

#include <filesystem>
#include <optional>

#include "app/ui_texts.h"
#include "app/win32_owners.h"
#include "container/atomic_file.h"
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

SaveFailure replaceFileContents(const std::wstring& target, ByteView bytes) {
    const WriteFailure failure = writeFileAtomically(std::filesystem::path(target), bytes);
    if (!failure)
        return {};
    const auto code = static_cast<DWORD>(failure.code);
    return {code, systemErrorText(code), failure.inUse};
}

}  // namespace ramulet::app
