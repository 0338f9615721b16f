// The GBK conversion and its two policies. The same program runs natively (iconv) and under Wine
// (code page 936), so every expectation here holds on both.
#include "container/gbk.h"

#include <gtest/gtest.h>

#include <thread>

#include "container/unicode.h"

namespace ramulet {
namespace {

std::u16string utf16(std::string_view utf8) {
    return utf8ToUtf16(utf8).value();
}

// The same typed password must give the same key bytes wherever it is typed: on the command
// line (UTF-8) and in the window (UTF-16), on every system. A character without its own GBK
// form is refused, never replaced by a look-alike.
TEST(gbk_test, passwords_convert_exactly_or_not_at_all) {
    struct Case {
        const char* typed;  // UTF-8
        std::optional<Text> gbk;
    };
    const Case cases[] = {
        {"", Text()},
        {"abc 123!", "abc 123!"},
        {"密码", "\xc3\xdc\xc2\xeb"},
        {"ü€é", "\xa8\xb9\x80\xa8\xa6"},
        {"Я～‖", "\xa7\xc1\xa1\xab\xa1\xac"},
        {"ä", std::nullopt},   // best fit would make it "a"
        {"・", std::nullopt},  // best fit would make it the middle dot A1 A4
        {"ß", std::nullopt},
        {"密码😀", std::nullopt},
        {"\xee\x80\x80", std::nullopt},  // U+E000, a user-defined GBK character on Windows only
        {"a\xff", std::nullopt},         // not UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(passwordToGbk(std::string_view(c.typed)), c.gbk);
        if (const auto typed = utf8ToUtf16(c.typed)) {
            EXPECT_EQ(passwordToGbk(std::u16string_view(*typed)), c.gbk) << "typed as UTF-16";
        }
    }
    // An unpaired surrogate (a broken UTF-16 text) is refused too.
    EXPECT_EQ(passwordToGbk(std::u16string_view(u"a\xd800")), std::nullopt);
}

TEST(gbk_test, shown_texts_replace_each_byte_that_starts_no_character) {
    struct Case {
        std::string_view gbk;
        std::string_view utf8;
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {"\xd6\xd0\xce\xc4", "中文"},
        {"", ""},
        {"a\xff", "a\xef\xbf\xbd"},
        {"\x81", "\xef\xbf\xbd"},          // a lead byte at the end
        {"\x81\x01", "\xef\xbf\xbd\x01"},  // a lead byte before a control byte
        {"\xd6\xd0\x81\\", "中乗"},        // 81 5C is a character: the backslash is its trail byte
        {"\x80", "€"},
        {"\xaa\xa1", "\xef\xbf\xbd\xef\xbf\xbd"},  // user-defined area
        {"\xa1@", "\xef\xbf\xbd@"},                // user-defined, with an ASCII trail byte
        {"\xd6\xd0\0\xce\xc4"sv, "中\0文"sv},      // zero bytes are characters like any other
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gbkToUtf8(c.gbk), c.utf8);
        EXPECT_EQ(utf16ToUtf8(gbkToUtf16(c.gbk)), c.utf8);
    }
}

TEST(gbk_test, shown_texts_turn_missing_characters_into_question_marks) {
    EXPECT_EQ(utf16ToGbk(utf16("中ä文😀")), "\xd6\xd0?\xce\xc4?");
    EXPECT_EQ(utf16ToGbk(u"\xd800x"), "?x");
    EXPECT_EQ(utf16ToGbk(u""), "");
    // Every GBK text comes back as it was.
    const Text name = "\xb3\xcc\xd0\xf2\xbc\xaf_A1 \x80";
    EXPECT_EQ(utf16ToGbk(gbkToUtf16(name)), name);
}

// A damaged text is converted a character at a time, through tables that keep the system's
// answer for each character met: every character must come out of them as the system converts
// it on its own, the second time as the first.
TEST(gbk_test, a_damaged_text_converts_each_character_as_the_system_does) {
    for (int round = 0; round < 2; ++round) {
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
                // FF starts no character: the text around it goes character by character.
                ASSERT_EQ(gbkToUtf16(pair + "\xff"), gbkToUtf16(pair) + u"\xfffd")
                    << lead << " " << trail;
            }
        }
        for (char32_t unit = 0x80; unit <= 0xFFFF; ++unit) {
            if (isSurrogate(static_cast<char16_t>(unit)))
                continue;
            const std::u16string one(1, static_cast<char16_t>(unit));
            // A lone surrogate has no GBK form: the text around it goes character by character.
            ASSERT_EQ(utf16ToGbk(one + u"\xd800"), utf16ToGbk(one) + "?") << static_cast<int>(unit);
        }
    }
}

// ASCII texts convert without the system's tables: every byte below 0x80 must come out as the
// system converts it inside a text that goes through them.
TEST(gbk_test, ascii_converts_as_the_system_converts_it) {
    const std::string_view zhong = "\xd6\xd0";  // 中, which only the system's tables convert
    for (int b = 0; b < 0x80; ++b) {
        const Text ascii(1, static_cast<char>(b));
        SCOPED_TRACE(b);
        const std::u16string alone = gbkToUtf16(ascii);
        const std::u16string mixed = gbkToUtf16(ascii + Text(zhong));
        ASSERT_EQ(mixed.size(), 2u);
        EXPECT_EQ(alone, std::u16string(1, mixed[0]));
        EXPECT_EQ(alone, std::u16string(1, static_cast<char16_t>(b)));
        EXPECT_EQ(utf16ToGbkExact(alone), ascii);
        EXPECT_EQ(utf16ToGbkExact(mixed), ascii + Text(zhong));
    }
}

// The conversions keep their system descriptors from one call to the next (one set per thread):
// a text refused halfway, or cut inside a character, leaves nothing behind for the next text,
// and another thread converts the same way at the same time.
TEST(gbk_test, one_conversion_leaves_nothing_behind_for_the_next) {
    const auto convertInTurn = [] {
        for (int round = 0; round < 50; ++round) {
            EXPECT_EQ(utf16ToGbkExact(utf16("中ä")), std::nullopt);
            EXPECT_EQ(utf16ToGbkExact(utf16("文")), "\xce\xc4");
            EXPECT_EQ(gbkToUtf8("\xd6\xd0\xce"), "中\xef\xbf\xbd");
            EXPECT_EQ(gbkToUtf8("\xce\xc4"), "文");
            EXPECT_EQ(gbkToUtf8("\xa1@\xd6\xd0"), "\xef\xbf\xbd@中");
            EXPECT_EQ(passwordToGbk(std::string_view("密码")), "\xc3\xdc\xc2\xeb");
        }
    };
    std::thread other(convertInTurn);
    convertInTurn();
    other.join();
}

TEST(gbk_test, utf8_is_checked_strictly) {
    EXPECT_EQ(utf8ToUtf16("a中😀"), std::u16string(u"a\u4e2d\U0001F600"));
    EXPECT_EQ(utf16ToUtf8(u"a\u4e2d\U0001F600"), "a中😀");
    for (const char* bad : {"\x80", "\xc0\x80", "\xe4\xb8", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                            "\xf8\x88\x80\x80\x80", "a\xe4x\xad"}) {
        EXPECT_EQ(utf8ToUtf16(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(utf16ToUtf8(u"\xdc00"), "\xef\xbf\xbd");
}

}  // namespace
}  // namespace ramulet
