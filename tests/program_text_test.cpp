// The program's own texts: written in UTF-8, used as GBK. Every one converts exactly, a few keep
// bytes written out by hand (the bytes the file format and the original program use), and all of
// them come out the same on every system: this program runs natively (iconv) and under Wine (code
// page 936), and both must meet the same digest.
#include "container/program_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "container/gbk.h"
#include "container/md5.h"
#include "container/messages.h"
#include "model/information_texts.h"
#include "tree/history/edit_texts.h"
#include "tree/item_kinds.h"
#include "tree/order/move_texts.h"
#include "tree/order/order_file_texts.h"
#include "tree/order/order_texts.h"
#include "tree/order/replay_texts.h"
#include "tree/order/sub_move_texts.h"
#include "tree/tree_builder.h"

#ifndef _WIN32
#include <iconv.h>
#endif

namespace ramulet {
namespace {

std::vector<const ProgramText*> everyProgramText() {
    std::vector<const ProgramText*> texts;
    const auto add = [&](const auto& list) {
        for (const ProgramText* t : list)
            texts.push_back(t);
    };
    add(messages::kAll);
    add(infotext::kAll);
    for (const infotext::CodeName& n : infotext::kLanguages)
        texts.push_back(&n.name);
    for (const infotext::CodeName& n : infotext::kFileTypes)
        texts.push_back(&n.name);
    for (const infotext::CodeName& n : infotext::kProgramTypes)
        texts.push_back(&n.name);
    add(nodetext::kAll);
    add(movetext::kAll);
    add(submovetext::kAll);
    add(ordertext::kAll);
    add(orderfiletext::kAll);
    add(replaytext::kAll);
    add(reporttext::kAll);
    add(edittext::kAll);
    for (const KindName& k : kKindNames)
        texts.push_back(&k.name);
    texts.push_back(&kUnknownKind);
    return texts;
}

std::string utf8Of(const ProgramText& text) {
    return std::string(text.utf8().begin(), text.utf8().end());
}

std::string hex(std::string_view bytes) {
    std::string out;
    char two[4];
    for (const char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", static_cast<uint8_t>(c));
        out += two;
    }
    return out;
}

TEST(program_text_test, every_text_converts_exactly_and_back) {
    const std::vector<const ProgramText*> texts = everyProgramText();
    EXPECT_GT(texts.size(), 80u);
    for (const ProgramText* t : texts) {
        const std::string utf8 = utf8Of(*t);
        EXPECT_EQ(utf8ToGbkExact(utf8), t->gbk()) << utf8;
        EXPECT_EQ(gbkToUtf8(t->gbk()), utf8);
    }
}

// Bytes the file format and the original program use, written out by hand.
TEST(program_text_test, some_texts_keep_their_known_bytes) {
    struct Case {
        const ProgramText& text;
        std::string_view bytes;
    };
    const Case cases[] = {
        {messages::kNoSuchFile,
         "\xce\xc4\xbc\xfe\xc2\xb7\xbe\xb6\xb4\xed\xce\xf3\xbb\xf2\xce\xc4\xbc\xfe\xb2\xbb\xb4\xe6"
         "\xd4\xda"},
        {infotext::kRemarkMarker, "\r\n@\xb1\xb8\xd7\xa2:\r\n"},
        {nodetext::kRoot, "\xb3\xcc\xd0\xf2\xca\xfd\xbe\xdd"},
        {nodetext::kConstants, "\xb3\xa3\xc1\xbf\xb1\xed..."},
        {movetext::kMoveFailed,
         "\xb0\xa1\xc5\xb6~\xa3\xac\xd2\xc6\xb6\xaf\xb3\xf6\xb4\xed\xc1\xcb\xa3\xbf"},
        {reporttext::kBetween, "\xa1\xb1  > >  ["},
        {submovetext::kSubsSorted,
         "\xd7\xd3\xb3\xcc\xd0\xf2\xd2\xd1\xb0\xb4\xc3\xfb\xb3\xc6\xb3\xa4\xb6\xc8\xc5\xc5\xd0\xf2"
         "\xa3\xba"},
        {infotext::kPublicClassMethods,
         "\xb1\xe0\xd2\xeb"
         "Dll\xca\xb1\xd4\xca\xd0\xed\xb9\xab\xbf\xaa\xc0\xe0\xb7\xbd\xb7\xa8\xa3\xba"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text.gbk(), c.bytes) << utf8Of(c.text);
    EXPECT_EQ(kindName(25), "\xb4\xb0\xbf\xda\xb3\xcc\xd0\xf2\xbc\xaf");  // 窗口程序集
    EXPECT_EQ(kindName(200), "\xce\xb4\xd6\xaa");                         // 未知
}

// The digest of every text's bytes, each ended by a zero byte, in the order of
// everyProgramText(). A text that changes, or a system whose table gives other bytes for one,
// changes it; the message lists every text so that the change can be checked by eye.
TEST(program_text_test, every_system_makes_the_same_bytes) {
    Text all;
    std::string listing;
    for (const ProgramText* t : everyProgramText()) {
        all += t->gbk();
        all += '\0';
        listing += hex(t->gbk()) + "  " + utf8Of(*t) + "\n";
    }
    EXPECT_EQ(hex(std::string_view(reinterpret_cast<const char*>(md5(asBytes(all)).data()), 16)),
              "c269bbd0bcfb714aab8c86c42981fdf0")
        << listing;
}

#ifndef _WIN32
// iconv's own name for GBK gives the same bytes as the conversion the program uses.
TEST(program_text_test, iconv_gbk_agrees) {
    const iconv_t cd = iconv_open("GBK", "UTF-8");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    for (const ProgramText* t : everyProgramText()) {
        std::string in = utf8Of(*t);
        std::string out(in.size() * 2 + 4, '\0');
        char* src = in.data();
        size_t srcLeft = in.size();
        char* dst = out.data();
        size_t dstLeft = out.size();
        ASSERT_EQ(iconv(cd, &src, &srcLeft, &dst, &dstLeft), 0u) << in;
        out.resize(out.size() - dstLeft);
        EXPECT_EQ(out, t->gbk()) << in;
    }
    iconv_close(cd);
}
#endif

}  // namespace
}  // namespace ramulet
