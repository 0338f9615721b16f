#include "container/unicode.h"

#include <cstdint>

namespace ramulet {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
        return;
    }
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

// Writes the UTF-8 of c at `out` (room for four bytes) and returns the end of what it wrote.
// The caller sizes the text once: a byte at a time through push_back costs a capacity check for
// every byte.
char* putUtf8(char* out, char32_t c) {
    const auto put = [&](uint32_t byte) { *out++ = static_cast<char>(byte); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace

std::optional<std::u16string> utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        size_t length = 0;
        char32_t c = 0;
        char32_t smallest = 0;  // below it the form is overlong
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            c = lead & 0x1F;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            c = lead & 0x0F;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            c = lead & 0x07;
            smallest = 0x10000;
        } else {
            return std::nullopt;
        }
        if (length > utf8.size() - i)
            return std::nullopt;
        for (size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<uint8_t>(utf8[i + k]);
            if (!isContinuation(byte))
                return std::nullopt;
            c = (c << 6) | (byte & 0x3F);
        }
        if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        appendUtf16(out, c);
        i += length;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    // At most three bytes for each unit: a pair of units makes four.
    std::string out(utf16.size() * 3, '\0');
    char* end = out.data();
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (!isSurrogate(unit)) {
            end = putUtf8(end, unit);
        } else if (unit < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
                   utf16[i + 1] <= 0xDFFF) {
            end =
                putUtf8(end, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else {
            end = putUtf8(end, kReplacement);
        }
    }
    out.resize(static_cast<size_t>(end - out.data()));
    return out;
}

}  // namespace ramulet
