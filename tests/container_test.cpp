#include "container/container.h"

#include <gtest/gtest.h>

#include "container/byte_writer.h"

namespace ramulet {
namespace {

Bytes fileMagic() {
    return Bytes(kFileMagic.begin(), kFileMagic.end());
}

// A section as stored, with checksums and index as given (not necessarily correct ones).
Bytes rawSection(const SectionKey& key, Bytes payload, int32_t index = 1, int32_t flag = 0,
                 Bytes name = Bytes(30, 0)) {
    ByteWriter w(kSectionStartSize + payload.size());
    w.bytes(kSectionMagic);
    w.u32(0xDEADBEEF);  // head checksum, never verified
    w.bytes(key);
    name.resize(30);
    w.bytes(name);
    w.bytes(Bytes{9, 8});
    w.i32(index);
    w.i32(flag);
    w.u32(0x01020304);
    w.i32(static_cast<int32_t>(payload.size()));
    w.bytes(Bytes(40, 0x55));
    w.bytes(payload);
    return w.take();
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(container_test, fold_checksum_xors_into_four_bytes) {
    const Bytes in = {1, 2, 3, 4, 5};
    EXPECT_EQ(foldChecksum(in), (std::array<uint8_t, 4>{4, 2, 3, 4}));
    EXPECT_EQ(foldChecksum({}), (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

// Bytes that look like nothing in particular, the same on every run.
Bytes noise(size_t n, uint32_t seed) {
    Bytes out(n);
    for (uint8_t& b : out) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    return out;
}

// The checksum as the format defines it, one byte at a time.
std::array<uint8_t, 4> foldByteByByte(ByteView data) {
    std::array<uint8_t, 4> sum{};
    for (size_t i = 0; i < data.size(); ++i)
        sum[i % 4] ^= data[i];
    return sum;
}

// The checksum folds whole words at a time, alone or while it copies; every length and every
// start (a payload inside a larger buffer need not be aligned) must give what the byte-wise rule
// gives, and the copy the very bytes.
TEST(container_test, fold_checksum_of_any_length_and_start_matches_the_bytewise_rule) {
    const Bytes data = noise(200'100, 7);
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 80; ++n)
        lengths.push_back(n);
    for (size_t n : {65'535u, 65'536u, 65'537u, 200'003u})
        lengths.push_back(n);
    for (size_t start = 0; start < 8; ++start) {
        for (size_t n : lengths) {
            const ByteView part = ByteView(data).subspan(start, n);
            EXPECT_EQ(foldChecksum(part), foldByteByByte(part)) << start << " " << n;
            Bytes copy(n + 1, 0xEE);
            EXPECT_EQ(copyFolding(part, std::span(copy).first(n)), foldByteByByte(part))
                << start << " " << n;
            EXPECT_TRUE(std::equal(part.begin(), part.end(), copy.begin())) << start << " " << n;
            EXPECT_EQ(copy[n], 0xEE) << start << " " << n;
        }
    }
}

TEST(container_test, unscramble_shifts_the_key_by_one) {
    Bytes name = {0x32, 0x42, 0x01, 0x19};
    name.resize(30);
    const SectionKey key = sectionKey(0x01);
    const Bytes plain = unscrambleName(name, key);
    EXPECT_EQ(plain[0], 0x41);
    EXPECT_EQ(plain[1], 0x42);
    EXPECT_EQ(plain[2], 0);
    EXPECT_EQ(plain[3], 0);
    SectionHead head;
    head.key.assign(key.begin(), key.end());
    head.name = name;
    EXPECT_EQ(sectionNameText(head), "AB");
    EXPECT_EQ(unscrambleName(plain, key), name);  // its own inverse
    EXPECT_EQ(unscrambleName(Bytes(30, 0), key), Bytes(30, 0));
}

TEST(container_test, magic_alone_splits_into_no_sections) {
    const SplitResult r = splitSections(fileMagic());
    EXPECT_EQ(r.error, "");
    EXPECT_TRUE(r.container.sections.empty());
}

TEST(container_test, split_failures_carry_their_kind_place_and_text) {
    struct Case {
        const char* what;
        Bytes bytes;
        ContainerError kind;
        const ProgramText* error;
        size_t sections;
        int64_t offset;  // where the section that broke the file begins
    };
    const Bytes good = rawSection(sectionKey(1), {1, 2, 3});
    const int64_t afterGood = 8 + static_cast<int64_t>(good.size());
    const Case cases[] = {
        {"no bytes", {}, ContainerError::kNoData, &messages::kNoData, 0, 0},
        {"wrong magic", Bytes{'C', 'N', 'W', 'T', 'E', 'P', 'R', 'X'}, ContainerError::kBadMagic,
         &messages::kBadContainerMagic, 0, 0},
        {"one stray byte", concat({fileMagic(), good, {0x19}}), ContainerError::kBadSectionMagic,
         &messages::kBadSectionMagic, 1, afterGood},
        {"three stray bytes", concat({fileMagic(), good, {0x19, 0x73, 0x11}}),
         ContainerError::kBadSectionMagic, &messages::kBadSectionMagic, 1, afterGood},
        {"bad section magic", concat({fileMagic(), good, {1, 2, 3, 4, 5}}),
         ContainerError::kBadSectionMagic, &messages::kBadSectionMagic, 1, afterGood},
        {"bad first section", concat({fileMagic(), {1, 2, 3, 4, 5}, good}),
         ContainerError::kBadSectionMagic, &messages::kBadSectionMagic, 0, 8},
    };
    for (const Case& c : cases) {
        const SplitResult r = splitSections(c.bytes);
        ASSERT_TRUE(r.failure) << c.what;
        EXPECT_EQ(r.failure->kind, c.kind) << c.what;
        EXPECT_EQ(r.failure->offset, c.offset) << c.what;
        EXPECT_EQ(r.error, *c.error) << c.what;
        EXPECT_EQ(r.container.sections.size(), c.sections) << c.what;
    }
    EXPECT_FALSE(splitSections(concat({fileMagic(), good})).failure);
}

TEST(container_test, overlong_last_section_is_cut_short) {
    Bytes file = concat({fileMagic(), rawSection(sectionKey(4), {1, 2, 3, 4, 5, 6})});
    file.erase(file.end() - 2, file.end());
    const SplitResult r = splitSections(file);
    EXPECT_EQ(r.error, "");
    ASSERT_EQ(r.container.sections.size(), 1u);
    EXPECT_EQ(r.container.sections[0].payload, (Bytes{1, 2, 3, 4}));
}

TEST(container_test, save_recomputes_index_length_checksums_and_flag) {
    const Bytes program = {1, 2, 3};
    const Bytes other = {7, 7, 7, 7, 7};
    Bytes file = concat({fileMagic(), rawSection(sectionKey(2), other, 9, 5),
                         rawSection(kProgramSectionKey, program, 9),
                         rawSection(kProgramSectionKey, program, 9)});
    SplitResult r = splitSections(file);
    ASSERT_EQ(r.error, "");
    const Bytes newProgram = {0xAA, 0xBB};
    const Bytes saved = buildSourceFile(r.container, newProgram);
    const SplitResult again = splitSections(saved);
    ASSERT_EQ(again.error, "");
    ASSERT_EQ(again.container.sections.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const SectionRecord& s = again.container.sections[i];
        EXPECT_EQ(s.head.index, static_cast<int32_t>(i + 1));
        EXPECT_EQ(s.head.dataLength, static_cast<int32_t>(s.payload.size()));
        const auto dataSum = foldChecksum(s.payload);
        EXPECT_EQ(s.head.dataChecksum, Bytes(dataSum.begin(), dataSum.end()));
        // The head checksum covers the 92 bytes after it.
        const size_t at =
            8 + (i == 0 ? 0 : 100 + other.size() + (i - 1) * (100 + newProgram.size()));
        const auto headSum = foldChecksum(ByteView(saved).subspan(at + 8, 92));
        EXPECT_EQ(s.headChecksum, Bytes(headSum.begin(), headSum.end()));
    }
    EXPECT_EQ(again.container.sections[0].payload, other);
    EXPECT_EQ(again.container.sections[1].payload, newProgram);
    EXPECT_EQ(again.container.sections[2].payload, newProgram);
    // The flag stored as 5 comes back as 1; reserved bytes are carried.
    EXPECT_EQ(saved[8 + 48], 1);
    EXPECT_EQ(saved[8 + 42], 9);
    EXPECT_EQ(saved[8 + 60], 0x55);
}

// Payloads of several pieces: the saved file carries them unchanged with their checksums, the
// program payload goes into both program sections, and a payload given as bytes or written in
// place gives the same file.
TEST(container_test, save_of_large_payloads_checksums_every_byte) {
    const Bytes pictures = noise(200'003, 11);
    const Bytes program = noise(70'001, 12);
    const Bytes file = concat({fileMagic(), rawSection(sectionKey(4), pictures),
                               rawSection(kProgramSectionKey, {1}), rawSection(sectionKey(5), {}),
                               rawSection(kProgramSectionKey, {2})});
    SplitResult given = splitSections(file);
    SplitResult written = splitSections(file);
    ASSERT_EQ(given.error, "");
    const Bytes saved = buildSourceFile(given.container, program);
    EXPECT_EQ(buildSourceFile(written.container, [&](ByteWriter& out) { out.bytes(program); }),
              saved);

    const SplitResult again = splitSections(saved);
    ASSERT_EQ(again.error, "");
    ASSERT_EQ(again.container.sections.size(), 4u);
    const Bytes expected[] = {pictures, program, {}, program};
    size_t at = 8;
    for (size_t i = 0; i < 4; ++i) {
        const SectionRecord& s = again.container.sections[i];
        EXPECT_EQ(s.payload, expected[i]) << i;
        EXPECT_EQ(written.container.sections[i].payload, expected[i]) << i;
        const auto dataSum = foldByteByByte(expected[i]);
        EXPECT_EQ(s.head.dataChecksum, Bytes(dataSum.begin(), dataSum.end())) << i;
        const auto headSum = foldByteByByte(ByteView(saved).subspan(at + 8, 92));
        EXPECT_EQ(s.headChecksum, Bytes(headSum.begin(), headSum.end())) << i;
        at += 100 + expected[i].size();
    }
    EXPECT_EQ(at, saved.size());
}

// A program payload that a save writes as it was read stays the bytes the section holds, not a
// copy of them; a section that held other bytes gets the written ones. Either way a later save
// knows their checksum and gives the same file.
TEST(container_test, a_program_payload_written_unchanged_stays_as_read) {
    const Bytes program = noise(50'001, 31);
    const Bytes file = concat({fileMagic(), rawSection(kProgramSectionKey, program),
                               rawSection(kProgramSectionKey, {1, 2, 3})});
    SplitResult r = splitSections(Bytes(file));
    ASSERT_EQ(r.error, "");
    const uint8_t* const asRead = r.container.sections[0].payload.data();
    const Bytes saved = buildSourceFile(r.container, program);
    EXPECT_EQ(r.container.sections[0].payload.data(), asRead);
    EXPECT_EQ(r.container.sections[0].payload, program);
    EXPECT_EQ(r.container.sections[1].payload, program);
    EXPECT_EQ(buildSourceFile(r.container, program), saved);
    const SplitResult again = splitSections(saved);
    ASSERT_EQ(again.error, "");
    for (const SectionRecord& s : again.container.sections) {
        const auto dataSum = foldByteByByte(program);
        EXPECT_EQ(s.head.dataChecksum, Bytes(dataSum.begin(), dataSum.end()));
    }
}

// A payload's checksum is worked out once, when it is first saved, and used again by later
// saves only while the section still holds those very bytes: a payload
// replaced by other bytes of the same size, or by a shorter view that starts at the same
// address, is checksummed afresh.
TEST(container_test, save_checksums_a_replaced_payload_afresh) {
    const Bytes pictures = noise(100'003, 21);
    const Bytes file = concat(
        {fileMagic(), rawSection(sectionKey(4), pictures), rawSection(kProgramSectionKey, {1, 2})});
    const auto dataSumOf = [](const Bytes& saved, size_t sectionAt) {
        return Bytes(saved.begin() + static_cast<std::ptrdiff_t>(sectionAt + 52),
                     saved.begin() + static_cast<std::ptrdiff_t>(sectionAt + 56));
    };
    const auto expectedSum = [](ByteView payload) {
        const auto sum = foldByteByByte(payload);
        return Bytes(sum.begin(), sum.end());
    };
    for (const bool copiedIn : {true, false}) {
        SCOPED_TRACE(copiedIn ? "bytes copied in" : "bytes handed over");
        SplitResult r = copiedIn ? splitSections(ByteView(file)) : splitSections(Bytes(file));
        ASSERT_EQ(r.error, "");
        SectionRecord& section = r.container.sections[0];
        // Saved twice unchanged: the same file both times.
        const Bytes first = buildSourceFile(r.container, Bytes{3});
        EXPECT_EQ(buildSourceFile(r.container, Bytes{3}), first);
        EXPECT_EQ(dataSumOf(first, 8), expectedSum(pictures));

        Bytes changed = pictures;
        changed[5] ^= 0x40;
        section.payload = changed;
        const Bytes second = buildSourceFile(r.container, Bytes{3});
        EXPECT_EQ(dataSumOf(second, 8), expectedSum(changed));

        const SharedBytes shorter = section.payload.slice(0, changed.size() - 3);
        ASSERT_EQ(shorter.data(), section.payload.data());
        section.payload = shorter;
        const Bytes third = buildSourceFile(r.container, Bytes{3});
        EXPECT_EQ(dataSumOf(third, 8), expectedSum(shorter.view()));
        const SplitResult again = splitSections(third);
        ASSERT_EQ(again.error, "");
        EXPECT_EQ(again.container.sections[0].payload, shorter);
        EXPECT_EQ(again.container.sections[1].payload, (Bytes{3}));
    }
}

}  // namespace
}  // namespace ramulet
