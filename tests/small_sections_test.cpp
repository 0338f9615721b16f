/*
 * Tests the readers and writers of three small sections: item mark tables, module reference tables
 * and external file records. For each, an empty payload reads as a single blank record rather than
 * as nothing, and a written payload reads back equal to what was written. Other cases build
 * payloads by hand with ByteWriter to state odd counts, lengths and truncations. They check that
 * the records read never outnumber what the bytes present could hold, and that cut-short payloads
 * read without faulting.
 */
#include <gtest/gtest.h>

#include "container/byte_writer.h"
#include "fixtures/fixture_builder.h"
#include "fixtures/gbk_text.h"
#include "model/sections.h"

namespace ramulet {
namespace {

// --- item marks ---

TEST(small_sections_test, empty_mark_payload_reads_as_one_zero_entry) {
    // An empty payload is not an empty table: it reads as one pair with id 0 and mark 0.
    EXPECT_EQ(readItemMarkTable({}), (ItemMarkTable{{0, 0}}));
}

TEST(small_sections_test, marks_round_trip) {
    const ItemMarkTable marks = {{0x09000001, 2}, {0x19000002, 1}, {0xFFFFFFFF, -3}};
    EXPECT_EQ(readItemMarkTable(writeItemMarkPayload(marks)), marks);
}

TEST(small_sections_test, leftover_bytes_after_the_last_mark_pair_are_ignored) {
    const ItemMarkTable marks = {{0x09000001, 2}, {0x09000002, 3}};
    // Each mark pair takes 8 bytes, so 0 to 7 extra bytes never complete another pair and are
    // dropped on reading.
    for (size_t r = 0; r < 8; ++r) {
        Bytes payload = writeItemMarkPayload(marks);
        payload.insert(payload.end(), r, 0x77);
        EXPECT_EQ(readItemMarkTable(payload), marks) << r;
    }
    // Fewer than 8 bytes hold no pair at all.
    EXPECT_TRUE(readItemMarkTable(Bytes{1, 2, 3, 4, 5, 6, 7}).empty());
}

// --- module references ---

ModuleReference module(Text name, Text path, std::vector<NumberPair> pairs) {
    ModuleReference m;
    m.word1 = 1;
    m.word2 = -2;
    m.word3 = 3;
    m.word4 = 0x7FFFFFFF;
    m.truthValue = true;
    m.name = std::move(name);
    m.path = std::move(path);
    m.numberPairs = std::move(pairs);
    return m;
}

TEST(small_sections_test, empty_module_payload_reads_as_one_blank_reference) {
    const ModuleReferenceTable table = readModuleReferenceTable({});
    ASSERT_EQ(table.size(), 1u);
    ModuleReference blank;
    // The blank reference read from an empty payload carries one zero number pair, unlike a
    // default ModuleReference, whose list is empty.
    blank.numberPairs = {{0, 0}};
    EXPECT_EQ(table[0], blank);
}

TEST(small_sections_test, module_references_round_trip) {
    // 精易模块 / 模块\精易模块.ec
    const ModuleReferenceTable table = {
        module(gbk("精易模块"), gbk("模块\\精易模块.ec"), {{1, 2}, {3, -4}}),
        module("", "", {}),
    };
    EXPECT_EQ(readModuleReferenceTable(writeModuleReferencePayload(table)), table);
}

// One module body with the two columns as given: byte lengths and values.
Bytes moduleWithColumns(int32_t l1, const std::vector<int32_t>& first, int32_t l2,
                        const std::vector<int32_t>& second) {
    // Writes a count of 1 and one body: four words 10 to 13, a truth value, name and path texts,
    // then each column as its stated byte length followed by the listed values. The stated length
    // need not match the number of values written.
    ByteWriter w;
    w.i32(1);
    for (int i = 0; i < 4; ++i)
        w.i32(10 + i);
    w.i32(2);  // any non-zero value is true
    w.lenText("m");
    w.lenText("p");
    w.i32(l1);
    for (int32_t v : first)
        w.i32(v);
    w.i32(l2);
    for (int32_t v : second)
        w.i32(v);
    return w.take();
}

TEST(small_sections_test, second_column_length_decides_the_number_of_pairs) {
    struct Case {
        const char* what;
        int32_t l1;
        std::vector<int32_t> first;
        int32_t l2;
        std::vector<int32_t> second;
        std::vector<NumberPair> pairs;
    };
    // The pair count follows the second column's length divided by 4, and first-column values it
    // lacks read as 0. For example, in "second longer" the first column holds 1 value and the
    // second holds 2, giving {1,3},{0,4}. A negative second length gives no pairs, and lengths 7
    // and 5 each hold one value.
    const Case cases[] = {
        {"equal", 8, {1, 2}, 8, {3, 4}, {{1, 3}, {2, 4}}},
        {"first longer", 8, {1, 2}, 4, {3}, {{1, 3}}},
        {"second longer", 4, {1}, 8, {3, 4}, {{1, 3}, {0, 4}}},
        {"lengths not multiples of 4", 7, {1}, 5, {3}, {{1, 3}}},
        {"first column -3", -3, {}, 4, {3}, {{0, 3}}},
        {"second column -1", 4, {1}, -1, {}, {}},
        {"first column -4", -4, {}, 4, {3}, {{0, 3}}},
        {"second column min", 4, {1}, INT32_MIN, {}, {}},
    };
    for (const Case& c : cases) {
        Bytes payload = moduleWithColumns(c.l1, c.first, c.l2, c.second);
        const ModuleReferenceTable table = readModuleReferenceTable(payload);
        ASSERT_EQ(table.size(), 1u) << c.what;
        EXPECT_EQ(table[0].numberPairs, c.pairs) << c.what;
        EXPECT_TRUE(table[0].truthValue) << c.what;
        EXPECT_EQ(table[0].word4, 13) << c.what;
        EXPECT_EQ(table[0].path, "p") << c.what;
    }
}

TEST(small_sections_test, negative_or_huge_module_count_is_bounded_by_the_data) {
    for (int32_t n : {-1, INT32_MIN}) {
        ByteWriter w;
        w.i32(n);
        w.bytes(Bytes(100, 0));
        EXPECT_TRUE(readModuleReferenceTable(w.data()).empty()) << n;
    }
    ByteWriter w;
    w.i32(INT32_MAX);
    w.bytes(Bytes(100, 0));
    // The smallest module body is nine 4-byte fields (four words, the truth value, two empty text
    // lengths, two column lengths), 36 bytes, so 100 bytes hold at most 2 references.
    EXPECT_LE(readModuleReferenceTable(w.data()).size(), 100u / 36);

    // A huge column length allocates no more values than the bytes left.
    const ModuleReferenceTable table =
        readModuleReferenceTable(moduleWithColumns(INT32_MAX, {5, 6}, 0, {}));
    // The INT32_MAX column length far exceeds the bytes left, and the reference still reads, with
    // no pairs.
    ASSERT_EQ(table.size(), 1u);
    EXPECT_TRUE(table[0].numberPairs.empty());
}

TEST(small_sections_test, smallest_module_bodies_that_fill_the_payload_all_read) {
    const ModuleReferenceTable table(3);
    const Bytes payload = writeModuleReferencePayload(table);
    // Three default references each write the 36-byte minimum after the 4-byte count.
    EXPECT_EQ(payload.size(), 4u + 3 * 36);
    EXPECT_EQ(readModuleReferenceTable(payload), table);
}

// --- external file records ---

TEST(small_sections_test, empty_external_payload_reads_as_one_empty_entry) {
    const ExternalFileRecords records = readExternalFileRecords({});
    EXPECT_EQ(records.entries, std::vector<Text>{""});
    EXPECT_TRUE(records.middleBytes.empty());
    EXPECT_EQ(records.closingText, "");
}

TEST(small_sections_test, external_file_records_round_trip) {
    ExternalFileRecords records;
    // C:\资源\图标.ico
    records.entries = {gbk("C:\\资源\\图标.ico"), "", "b.dll"};
    records.middleBytes = {1, 0, 0, 0x80};
    records.closingText = "end";
    EXPECT_EQ(readExternalFileRecords(writeExternalFilesPayload(records)), records);
}

TEST(small_sections_test, external_count_is_sixteen_bits_and_ffff_is_minus_one) {
    // FF FF is -1: no entries, and the four bytes after the count are the middle bytes.
    ByteWriter w;
    // The count is a signed 16-bit value, so FF FF reads as -1 and no entry is read.
    w.u8(0xFF);
    w.u8(0xFF);
    w.bytes(Bytes{1, 2, 3, 4});
    w.lenText("tail");
    const ExternalFileRecords records = readExternalFileRecords(w.data());
    EXPECT_TRUE(records.entries.empty());
    EXPECT_EQ(records.middleBytes, (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(records.closingText, "tail");

    // 0x7FFF with only a few bytes behind it reads no more entries than they could hold.
    ByteWriter big;
    big.i16(0x7FFF);
    big.lenText("x");
    big.bytes(Bytes(11, 0));
    // Each entry needs at least its 4-byte length, so the few bytes behind the 0x7FFF count bound
    // how many entries come back.
    EXPECT_LE(readExternalFileRecords(big.data()).entries.size(), 20u / 4);
}

TEST(small_sections_test, empty_external_entries_still_count) {
    ExternalFileRecords records;
    records.entries = {"", "", ""};
    Bytes payload = writeExternalFilesPayload(records);
    // Two count bytes plus a 4-byte length for each empty entry: the payload stops right after the
    // third entry.
    payload.resize(2 + 3 * 4);  // nothing after the entries
    const ExternalFileRecords read = readExternalFileRecords(payload);
    EXPECT_EQ(read.entries.size(), 3u);
    EXPECT_TRUE(read.middleBytes.empty());
}

TEST(small_sections_test, truncated_small_payloads_read_without_fault) {
    const Bytes modules =
        writeModuleReferencePayload({module("a", "b", {{1, 2}}), module("c", "d", {})});
    // Every prefix of the two-reference payload reads without fault and yields at most the two
    // references written.
    for (size_t n = 1; n < modules.size(); ++n)
        EXPECT_LE(readModuleReferenceTable(ByteView(modules).first(n)).size(), 2u);
    ExternalFileRecords records;
    records.entries = {"one", "two"};
    records.middleBytes = {1, 2, 3, 4};
    records.closingText = "z";
    const Bytes external = writeExternalFilesPayload(records);
    for (size_t n = 1; n < external.size(); ++n)
        EXPECT_LE(readExternalFileRecords(ByteView(external).first(n)).entries.size(), 2u);
}

}  // namespace
}  // namespace ramulet
