/*
 * Checks that the fixture builder writes project files and payloads the readers take back: a
 * composed file splits into the same sections with recomputed checksums, an empty list gives only
 * the magic, and the resource, system, external-file and user payloads get their lengths and fixed
 * sizes as expected. When a corpus directory exists, each recognised section of every real file
 * that splits is read, written again and compared with what was stored.
 */
#include "fixtures/fixture_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "container/byte_writer.h"
#include "fixtures/gbk_text.h"

namespace ramulet {
namespace {

TEST(fixture_builder_test, composed_file_splits_back_into_its_sections) {
    const Text userName = gbk("用户信息");
    const std::vector<FixtureSection> sections = {
        {kUserInfoKey, userName, {1, 2, 3}},
        {sectionKey(0x07), "other", {}},
        {kItemMarkKey, "", {9, 9, 9, 9, 9}},
        {kExternalFileKey, std::string(40, 'x'), {4}},
    };
    const Bytes file = buildFixtureFile(sections);
    const SplitResult split = splitSections(file);
    ASSERT_EQ(split.error, "");
    ASSERT_EQ(split.container.sections.size(), sections.size());

    // Sections start after the 8 bytes before the first head; each then takes a 100-byte head plus
    // its payload, so the running offset must end exactly at the file size.
    size_t offset = 8;
    for (size_t i = 0; i < sections.size(); ++i) {
        const SectionRecord& s = split.container.sections[i];
        EXPECT_TRUE(s.head.hasKey(sections[i].key)) << i;
        EXPECT_EQ(s.payload, sections[i].payload) << i;
        EXPECT_EQ(s.head.index, static_cast<int32_t>(i + 1)) << i;
        EXPECT_EQ(s.head.dataLength, static_cast<int32_t>(sections[i].payload.size())) << i;
        // Both checksums, recomputed from the file bytes themselves.
        const ByteView raw = ByteView(file).subspan(offset, 100 + s.payload.size());
        // The head checksum covers head bytes 8 to 99 and sits at byte 4; the data checksum covers
        // the payload and sits at byte 52.
        const auto headSum = foldChecksum(raw.subspan(8, 92));
        EXPECT_TRUE(std::equal(headSum.begin(), headSum.end(), raw.begin() + 4)) << i;
        const auto dataSum = foldChecksum(raw.subspan(100));
        EXPECT_TRUE(std::equal(dataSum.begin(), dataSum.end(), raw.begin() + 52)) << i;
        offset += raw.size();
    }
    EXPECT_EQ(offset, file.size());

    EXPECT_EQ(sectionNameText(split.container.sections[0].head), userName);
    // The raw stored name must differ from the text, so the readable name only comes back through
    // sectionNameText.
    EXPECT_NE(toText(split.container.sections[0].head.name).substr(0, userName.size()), userName)
        << "the stored name is scrambled";
    EXPECT_EQ(sectionNameText(split.container.sections[1].head), "other");
    // An empty name is stored as 30 zero bytes, and the 40-character name below is cut to its
    // first 30.
    EXPECT_EQ(split.container.sections[2].head.name, Bytes(30, 0));
    EXPECT_EQ(sectionNameText(split.container.sections[3].head), std::string(30, 'x'));
}

TEST(fixture_builder_test, no_sections_give_the_bare_magic) {
    EXPECT_EQ(buildFixtureFile({}), Bytes(kFileMagic.begin(), kFileMagic.end()));
}

TEST(fixture_builder_test, resource_payload_computes_table_and_entry_lengths) {
    ResourceSection s;
    s.constants = {
        fixtureConstant({.key = {0x10000001, 7}, .name = "A", .valueType = 24, .data = {1, 2}}),
        fixtureConstant({.key = {0x20000002, 7}, .name = "B", .data = {3}}),
    };
    s.trailing = {0, 0, 0, 0};
    // Table length 42 counts the ids (8), offsets (8) and both entries: A is 4 + 8 = 12 bytes and
    // B is 4 + 10 = 14. B's offset 12 is where A's entry ends.
    const Bytes expected = {
        0,   0, 0, 0,        // no windows
        2,   0, 0, 0,        // two entries
        42,  0, 0, 0,        // bytes of the table after this length
        1,   0, 0, 0x10,     // ids
        2,   0, 0, 0x20,     //
        0,   0, 0, 0,        // offsets: where each body starts
        12,  0, 0, 0,        //
        8,   0, 0, 0,        // bytes of the entry after this length
        0,   0,              // flags
        'A', 0, 0,           // name, note
        24,  1, 2,           // value type and value
        10,  0, 0, 0,        // the picture: bytes after this length
        0,   0,              // flags
        'B', 0, 0,           // name, note
        1,   0, 0, 0,    3,  // its data
        0,   0, 0, 0,        // trailing
    };
    EXPECT_EQ(writeResourceSectionPayload(s), expected);
}

TEST(fixture_builder_test, fixed_size_fields_are_padded_or_cut) {
    SystemInfo system;
    system.reserved = {1, 2, 3};
    const Bytes systemPayload = writeSystemInfoPayload(system);
    // The three reserved bytes are padded so the reader gets 32, in a 60-byte payload.
    ASSERT_EQ(systemPayload.size(), 60u);
    EXPECT_EQ(readSystemInfo(systemPayload).reserved.size(), 32u);

    ExternalFileRecords records;
    records.middleBytes = {1, 2, 3, 4, 5, 6};
    const Bytes external = writeExternalFilesPayload(records);
    // Of the six middle bytes only the first four are written, between two leading and four
    // trailing zero bytes.
    EXPECT_EQ(external, (Bytes{0, 0, 1, 2, 3, 4, 0, 0, 0, 0}));

    UserInfo user;
    user.compilePluginName = std::string(25, 'p');
    const UserInfo read = readUserInfo(writeUserInfoPayload(user));
    // A 25-character plugin name is cut to the field's 20 characters.
    EXPECT_EQ(read.compilePluginName, std::string(20, 'p'));
    EXPECT_EQ(read.reserved, Bytes(4, 0));
}

TEST(fixture_builder_test, user_payload_writes_the_remark_marker_only_when_needed) {
    UserInfo user;
    user.description = "d";
    ByteWriter plain;
    plain.lenText("");
    plain.lenText("d");
    const Bytes payload = writeUserInfoPayload(user);
    // The payload must open with the same bytes as an empty length-prefixed text followed by "d".
    EXPECT_TRUE(std::equal(plain.data().begin(), plain.data().end(), payload.begin()));
    // The 9 bytes are those two texts; the rest are fixed-size fields, and with only a description
    // set the expected size has no room for a remark marker.
    EXPECT_EQ(payload.size(), 8u + 1 + 8 * 4 + 4 * 4 + 4 + 20 + 4 + 4);
}

Bytes readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writing what the reader made of a real payload gives the same record again; for the sections
// whose layout the readers take in full, it gives the very bytes of the file.
template <typename Record>
void checkCorpusPayload(ByteView payload, Record (*read)(ByteView), Bytes (*write)(const Record&),
                        bool exact, const std::string& where) {
    const Record record = read(payload);
    const Bytes written = write(record);
    // Reading the written bytes must give the same record even where the bytes themselves may
    // differ.
    EXPECT_EQ(read(written), record) << where;
    if (exact) {
        EXPECT_EQ(written, Bytes(payload.begin(), payload.end())) << where;
    }
}

TEST(fixture_builder_test, writers_agree_with_real_project_files) {
    // Without the corpus directory the test is skipped, not failed.
    const std::filesystem::path corpus = RAMULET_SHARED_DIR "/corpus";
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "no project files in " << corpus;
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const SplitResult split = splitSections(readWholeFile(entry.path()));
        // Files that do not split are left out rather than failing the test.
        if (!split.error.empty())
            continue;
        for (const SectionRecord& s : split.container.sections) {
            if (s.payload.empty())
                continue;
            const std::string where = entry.path().filename().string();
            if (s.head.hasKey(kUserInfoKey)) {
                checkCorpusPayload(s.payload, readUserInfo, writeUserInfoPayload, true, where);
            } else if (s.head.hasKey(kSystemInfoKey)) {
                checkCorpusPayload(s.payload, readSystemInfo, writeSystemInfoPayload, true, where);
            } else if (s.head.hasKey(kItemMarkKey)) {
                checkCorpusPayload(s.payload, readItemMarkTable, writeItemMarkPayload, true, where);
            } else if (s.head.hasKey(kModuleReferenceKey)) {
                checkCorpusPayload(s.payload, readModuleReferenceTable, writeModuleReferencePayload,
                                   true, where);
            } else if (s.head.hasKey(kResourceSectionKey)) {
                // Every real table is sound: its bodies, offsets and lengths come back as stored.
                const ResourceSection read = readResourceSection(s.payload);
                EXPECT_FALSE(read.damage) << where;
                // Resource payloads are compared byte for byte without a record round trip.
                EXPECT_EQ(writeResourceSectionPayload(read), s.payload) << where;
            } else if (s.head.hasKey(kExternalFileKey)) {
                // External-file records are only compared as records, since their written bytes
                // need not match the file.
                checkCorpusPayload(s.payload, readExternalFileRecords, writeExternalFilesPayload,
                                   false, where);
            } else {
                continue;
            }
            ++checked;
        }
    }
    // At least one recognised, non-empty section must have been checked, so a corpus with none of
    // them fails.
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace ramulet
