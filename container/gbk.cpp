#include "container/gbk.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "container/gbk_platform.h"
#include "container/secure_wipe.h"
#include "container/unicode.h"

namespace ramulet {

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kEuro = 0x20AC;  // the single byte 0x80 of code page 936

bool isPrivateUse(char16_t unit) {
    return unit >= 0xE000 && unit <= 0xF8FF;
}

// A double-byte character: lead 81..FE, trail 40..FE except 7F.
bool startsPair(std::string_view gbk, size_t i) {
    const auto lead = static_cast<uint8_t>(gbk[i]);
    if (lead < 0x81 || lead > 0xFE || i + 1 >= gbk.size())
        return false;
    const auto trail = static_cast<uint8_t>(gbk[i + 1]);
    return trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

// Bytes below 0x80 are ASCII in code page 936, one character each, on every system: most names
// in a file are all ASCII, and they convert without the system's tables.
bool allAscii(std::string_view gbk) {
    return std::all_of(gbk.begin(), gbk.end(),
                       [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

bool allAscii(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; });
}

std::optional<std::u16string> decodeExact(std::string_view gbk) {
    if (allAscii(gbk)) {
        std::u16string text(gbk.size(), u'\0');
        std::transform(gbk.begin(), gbk.end(), text.begin(),
                       [](char c) { return static_cast<char16_t>(static_cast<uint8_t>(c)); });
        return text;
    }
    std::optional<std::u16string> text = gbk_platform::decode(gbk);
    if (!text)
        return std::nullopt;
    for (const char16_t unit : *text) {
        if (isPrivateUse(unit))
            return std::nullopt;
    }
    return text;
}

// How many units the character at i takes: 2 for a surrogate pair, else 1.
size_t characterUnits(std::u16string_view text, size_t i) {
    const char16_t unit = text[i];
    return unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                   text[i + 1] <= 0xDFFF
               ? 2
               : 1;
}

// A damaged text is shown character by character, and asking the system for one character
// costs far more than looking it up: the system's answer for each character is kept, per thread
// (a table is filled as characters are met, on the thread that meets them), so every later
// lookup of it is an index into the table. The answers are the system's own, so a text converts
// the same whichever way it goes.

// The UTF-16 unit of the GBK pair at the start of `pair` (startsPair holds), or nullopt when it
// is no character the exact conversion accepts. Every character of code page 936 is one unit.
std::optional<char16_t> decodePair(std::string_view pair) {
    constexpr char16_t kNotAsked = 0x0000;  // no pair decodes to U+0000
    constexpr char16_t kNone = 0xFFFF;      // nor to this noncharacter
    constexpr size_t kTrails = 0xFE - 0x40 + 1;
    thread_local std::vector<char16_t> answers;
    if (answers.empty())
        answers.assign((0xFE - 0x81 + 1) * kTrails, kNotAsked);
    const auto lead = static_cast<uint8_t>(pair[0]);
    const auto trail = static_cast<uint8_t>(pair[1]);
    char16_t& answer = answers[(lead - 0x81) * kTrails + (trail - 0x40)];
    if (answer == kNotAsked) {
        const std::optional<std::u16string> c = decodeExact(pair.substr(0, 2));
        answer = c && c->size() == 1 ? (*c)[0] : kNone;
    }
    if (answer == kNone)
        return std::nullopt;
    return answer;
}

// The GBK bytes of one UTF-16 unit that is not ASCII and not a surrogate, appended to `out`;
// false when it has no exact GBK form.
bool appendEncodedUnit(char16_t unit, Text& out) {
    constexpr uint16_t kNotAsked = 0x0000;  // the GBK of a unit above ASCII is never 00
    constexpr uint16_t kNone = 0xFFFF;      // nor FF FF
    thread_local std::vector<uint16_t> answers;
    if (answers.empty())
        answers.assign(0x10000, kNotAsked);
    uint16_t& answer = answers[unit];
    if (answer == kNotAsked) {
        const std::optional<Text> c = utf16ToGbkExact(std::u16string_view(&unit, 1));
        if (c && c->size() == 1)
            answer = static_cast<uint8_t>((*c)[0]);
        else if (c && c->size() == 2)
            answer = static_cast<uint16_t>(static_cast<uint8_t>((*c)[0]) << 8 |
                                           static_cast<uint8_t>((*c)[1]));
        else
            answer = kNone;
    }
    if (answer == kNone)
        return false;
    if (answer > 0xFF)
        out.push_back(static_cast<char>(answer >> 8));
    out.push_back(static_cast<char>(answer & 0xFF));
    return true;
}

}  // namespace

std::u16string gbkToUtf16(std::string_view gbk) {
    if (std::optional<std::u16string> whole = decodeExact(gbk))
        return std::move(*whole);
    // Character by character: ASCII as it is, a pair through the system's table, every other
    // byte one replacement character.
    std::u16string out;
    out.reserve(gbk.size());
    for (size_t i = 0; i < gbk.size();) {
        const auto byte = static_cast<uint8_t>(gbk[i]);
        if (byte < 0x80) {
            out.push_back(byte);
            ++i;
            continue;
        }
        if (startsPair(gbk, i)) {
            if (std::optional<char16_t> c = decodePair(gbk.substr(i, 2))) {
                out.push_back(*c);
                i += 2;
                continue;
            }
        }
        out.push_back(byte == 0x80 ? kEuro : kReplacement);
        ++i;
    }
    return out;
}

std::string gbkToUtf8(std::string_view gbk) {
    // ASCII is the same bytes in UTF-8: most names are, and need no text in between.
    if (allAscii(gbk))
        return std::string(gbk);
    return utf16ToUtf8(gbkToUtf16(gbk));
}

std::optional<Text> utf16ToGbkExact(std::u16string_view text) {
    if (allAscii(text)) {
        Text gbk(text.size(), '\0');
        std::transform(text.begin(), text.end(), gbk.begin(),
                       [](char16_t unit) { return static_cast<char>(unit); });
        return gbk;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (isPrivateUse(text[i]) || (isSurrogate(text[i]) && characterUnits(text, i) == 1))
            return std::nullopt;
    }
    if (text.empty())
        return Text{};
    return gbk_platform::encode(text);
}

std::optional<Text> utf8ToGbkExact(std::string_view utf8) {
    const std::optional<std::u16string> text = utf8ToUtf16(utf8);
    if (!text)
        return std::nullopt;
    return utf16ToGbkExact(*text);
}

Text utf16ToGbk(std::u16string_view text) {
    if (std::optional<Text> whole = utf16ToGbkExact(text))
        return std::move(*whole);
    Text out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size();) {
        const size_t units = characterUnits(text, i);
        if (units == 1 && text[i] < 0x80) {
            out.push_back(static_cast<char>(text[i]));
        } else if (units == 1 && !isSurrogate(text[i])) {
            if (!appendEncodedUnit(text[i], out))
                out.push_back('?');
        } else if (std::optional<Text> c = utf16ToGbkExact(text.substr(i, units))) {
            out += *c;
        } else {
            out.push_back('?');
        }
        i += units;
    }
    return out;
}

std::optional<Text> passwordToGbk(std::u16string_view typed) {
    return utf16ToGbkExact(typed);
}

std::optional<Text> passwordToGbk(std::string_view typedUtf8) {
    std::optional<std::u16string> typed = utf8ToUtf16(typedUtf8);
    if (!typed)
        return std::nullopt;
    std::optional<Text> password = passwordToGbk(*typed);
    wipeBytes(typed->data(), typed->size() * sizeof(char16_t));
    return password;
}

}  // namespace ramulet
