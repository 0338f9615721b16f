#include "app/save_file.h"

#include <filesystem>

#include "app/ui_texts.h"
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

SaveFailure replaceFileContents(const std::wstring& target, ByteView bytes) {
    const WriteFailure failure = writeFileAtomically(std::filesystem::path(target), bytes);
    if (!failure)
        return {};
    const auto code = static_cast<DWORD>(failure.code);
    return {code, systemErrorText(code)};
}

}  // namespace ramulet::app
