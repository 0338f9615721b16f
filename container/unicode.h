// UTF-8 and UTF-16, converted by the program itself so that every system gives the same result.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ramulet {

// nullopt when the bytes are not well-formed UTF-8: a stray or missing continuation byte, an
// overlong form, an encoded surrogate or a value past U+10FFFF.
std::optional<std::u16string> utf8ToUtf16(std::string_view utf8);

// Every unit of a well-formed text as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

// Whether the unit is half of a surrogate pair.
constexpr bool isSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

}  // namespace ramulet
