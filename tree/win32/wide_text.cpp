/*
 * Converts texts between GBK bytes and the UTF-16 wchar_t strings of the window side, passing the
 * work to the container/gbk.h functions. Each direction stops at the first zero.
 */
#include "tree/win32/wide_text.h"

#include "container/gbk.h"
#include "container/secure_wipe.h"

namespace ramulet {

// This lets the code copy each unit between wchar_t and char16_t without changing it.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows keeps UTF-16 in wchar_t");

std::wstring gbkToWide(const Text& text) {
    const std::u16string wide = gbkToUtf16(textUpToZero(asBytes(text)));
    return std::wstring(wide.begin(), wide.end());
}

Text wideToGbk(std::wstring_view text) {
    const size_t end = text.find(L'\0');
    if (end != std::wstring_view::npos)
        text = text.substr(0, end);
    return utf16ToGbk(std::u16string(text.begin(), text.end()));
}

std::optional<Text> passwordFromWide(std::wstring_view typed) {
    std::u16string units(typed.begin(), typed.end());
    std::optional<Text> password = passwordToGbk(std::u16string_view(units));
    // The temporary UTF-16 copy of the typed password is wiped before it is freed.
    wipeBytes(units.data(), units.size() * sizeof(char16_t));
    return password;
}

}  // namespace ramulet
