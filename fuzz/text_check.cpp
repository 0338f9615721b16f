#include "fuzz/text_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "container/gbk.h"
#include "container/unicode.h"

namespace ramulet::fuzz {

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "text conversion check failed: %s\n", what);
    std::abort();
}

constexpr char16_t kReplacement = 0xFFFD;
// Names in a file are short; longer inputs only slow the fuzzer down.
constexpr size_t kLongestText = 4096;

// The bytes as the GBK of a name: a shown text always converts, and a text without damaged
// bytes comes back to the same bytes, by either policy.
void checkGbk(std::string_view gbk) {
    const std::u16string wide = gbkToUtf16(gbk);
    if (gbkToUtf8(gbk) != utf16ToUtf8(wide))
        fail("GBK to UTF-8 differs from GBK to UTF-16 to UTF-8");
    if (std::find(wide.begin(), wide.end(), kReplacement) != wide.end())
        return;
    if (utf16ToGbk(wide) != gbk)
        fail("a text without damaged bytes does not convert back to its GBK");
    const std::optional<Text> exact = utf16ToGbkExact(wide);
    if (!exact || *exact != gbk)
        fail("exact conversion of a text that came from GBK does not give that GBK");
}

// The bytes as UTF-8 typed by a user: exact conversion agrees on the UTF-8 and the UTF-16 way,
// and a password converts exactly as any other text.
void checkTyped(std::string_view utf8) {
    const std::optional<std::u16string> wide = utf8ToUtf16(utf8);
    if (!wide) {
        if (utf8ToGbkExact(utf8) || passwordToGbk(utf8))
            fail("malformed UTF-8 converted");
        return;
    }
    if (utf16ToUtf8(*wide) != utf8)
        fail("UTF-8 does not come back from UTF-16");
    const std::optional<Text> exact = utf16ToGbkExact(*wide);
    if (utf8ToGbkExact(utf8) != exact || passwordToGbk(*wide) != exact ||
        passwordToGbk(utf8) != exact) {
        fail("the exact conversions of one text disagree");
    }
    if (exact && gbkToUtf16(*exact) != *wide)
        fail("an exactly converted text does not read back");
}

bool hasLoneSurrogate(std::u16string_view wide) {
    for (size_t i = 0; i < wide.size(); ++i) {
        if (!isSurrogate(wide[i]))
            continue;
        if (wide[i] >= 0xDC00 || i + 1 == wide.size() || wide[i + 1] < 0xDC00 ||
            wide[i + 1] > 0xDFFF) {
            return true;
        }
        ++i;  // a pair
    }
    return false;
}

// The bytes as UTF-16 from the system, lone surrogates and all: a lossy conversion to GBK
// equals the exact one wherever the exact one exists, and UTF-8 gives back the text unless a
// lone surrogate had to be replaced.
void checkWide(std::u16string_view wide) {
    const std::optional<Text> exact = utf16ToGbkExact(wide);
    const Text lossy = utf16ToGbk(wide);
    if (exact && lossy != *exact)
        fail("the shown conversion to GBK differs from the exact one");
    if (!exact && lossy.find('?') == Text::npos)
        fail("a text without a GBK form converted without a mark");
    const std::optional<std::u16string> back = utf8ToUtf16(utf16ToUtf8(wide));
    if (!back)
        fail("UTF-8 made from UTF-16 does not read back");
    if (!hasLoneSurrogate(wide) && *back != wide)
        fail("UTF-16 does not come back from UTF-8");
}

}  // namespace

void checkTextConversions(ByteView bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                                std::min(bytes.size(), kLongestText));
    checkGbk(text);
    checkTyped(text);
    std::u16string wide(text.size() / 2, u'\0');
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<char16_t>(static_cast<uint8_t>(text[2 * i]) |
                                        static_cast<uint8_t>(text[2 * i + 1]) << 8);
    checkWide(wide);
}

}  // namespace ramulet::fuzz
