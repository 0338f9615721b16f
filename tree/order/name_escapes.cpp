#include "tree/order/name_escapes.h"

#include <cstdint>
#include <cstdio>

#include "container/gbk.h"

namespace ramulet {

namespace {

void appendHexEscape(uint8_t byte, std::string& out) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", byte);
    out += hex;
}

// Everything below 0x80 is one character in both GBK and UTF-8.
void appendAscii(char c, std::string& out) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte == '\\') {
        out += "\\\\";
    } else if (byte == '\r') {
        out += "\\r";
    } else if (byte == '\n') {
        out += "\\n";
    } else if (byte == '\t') {
        out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
        appendHexEscape(byte, out);
    } else {
        out.push_back(c);
    }
}

// Whether the text starts with a lead byte and a byte that may follow it: one character, if any.
bool startsPair(std::string_view text) {
    if (text.size() < 2)
        return false;
    const auto lead = static_cast<uint8_t>(text[0]);
    const auto trail = static_cast<uint8_t>(text[1]);
    return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

// The UTF-8 of `gbk` when it converts back to exactly these bytes.
std::optional<std::string> exactUtf8(std::string_view gbk) {
    std::string utf8 = gbkToUtf8(gbk);
    const std::optional<Text> back = utf8ToGbkExact(utf8);
    if (!back || *back != gbk)
        return std::nullopt;
    return utf8;
}

std::optional<uint8_t> hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

// The byte of the escape at the start of `text` (which begins with a backslash) and its length.
std::optional<std::pair<char, size_t>> escapeAt(std::string_view text) {
    if (text.size() < 2)
        return std::nullopt;
    switch (text[1]) {
        case '\\':
            return std::pair{'\\', size_t{2}};
        case 'r':
            return std::pair{'\r', size_t{2}};
        case 'n':
            return std::pair{'\n', size_t{2}};
        case 't':
            return std::pair{'\t', size_t{2}};
        case 'x':
            if (text.size() >= 4) {
                const auto high = hexDigit(text[2]);
                const auto low = hexDigit(text[3]);
                if (high && low)
                    return std::pair{static_cast<char>(*high << 4 | *low), size_t{4}};
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::string escapedName(const Text& name) {
    std::string out;
    out.reserve(name.size() + name.size() / 2);
    // Nearly every name converts whole; a damaged one is taken a character at a time, the way
    // the conversion reads it: a pair where the two bytes make a character, else one byte.
    if (const std::optional<std::string> whole = exactUtf8(name)) {
        for (const char c : *whole) {
            if (static_cast<uint8_t>(c) < 0x80)
                appendAscii(c, out);
            else
                out.push_back(c);
        }
        return out;
    }
    const std::string_view bytes(name);
    for (size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<uint8_t>(bytes[i]);
        if (byte < 0x80) {
            appendAscii(bytes[i], out);
            ++i;
            continue;
        }
        if (startsPair(bytes.substr(i))) {
            if (const auto pair = exactUtf8(bytes.substr(i, 2))) {
                out += *pair;
                i += 2;
                continue;
            }
        }
        if (const auto single = exactUtf8(bytes.substr(i, 1)))
            out += *single;  // 0x80, the euro sign of code page 936
        else
            appendHexEscape(byte, out);
        ++i;
    }
    return out;
}

std::optional<Text> unescapedName(std::string_view escaped) {
    Text out;
    size_t literalStart = 0;
    // A run of characters between escapes converts as a whole.
    const auto takeLiteral = [&](size_t end) {
        if (end == literalStart)
            return true;
        const std::optional<Text> gbk =
            utf8ToGbkExact(escaped.substr(literalStart, end - literalStart));
        if (!gbk)
            return false;
        out += *gbk;
        return true;
    };
    for (size_t i = 0; i < escaped.size();) {
        const auto escape = escaped[i] == '\\' ? escapeAt(escaped.substr(i)) : std::nullopt;
        if (!escape) {
            ++i;
            continue;
        }
        if (!takeLiteral(i))
            return std::nullopt;
        out.push_back(escape->first);
        i += escape->second;
        literalStart = i;
    }
    if (!takeLiteral(escaped.size()))
        return std::nullopt;
    return out;
}

}  // namespace ramulet
