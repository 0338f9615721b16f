#include "model/resource_section.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "container/byte_writer.h"
#include "fixtures/fixture_builder.h"
#include "fixtures/gbk_text.h"
#include "fixtures/resource_records.h"

namespace ramulet {
namespace {

WindowRecord window(ObjectId id, Text name, int32_t words = 0) {
    return fixtureWindow({.key = {id, 7},
                          .word1 = words,
                          .word2 = -words,
                          .name = std::move(name),
                          .note = "note",
                          .word3 = words + 1,
                          .content = {1, 2, 3, 0, 5}});
}

ConstantRecord constant(ObjectId id, Text name, uint8_t valueType, Bytes data, int16_t flags = 0) {
    return fixtureConstant({.key = {id},
                            .flags = flags,
                            .name = std::move(name),
                            .note = "n",
                            .valueType = valueType,
                            .data = std::move(data)});
}

constexpr ObjectId kConstantId = 0x10000001;
constexpr ObjectId kPictureId = 0x20000002;
constexpr ObjectId kSoundId = 0x30000003;

// The constant table with one class-1 entry per value type, written by hand: count, table
// length, ids, offsets, then the entry bodies. Length and offsets are left 0, which delimits no
// body: the entries are read field by field.
Bytes constantTable(const std::vector<std::pair<uint8_t, Bytes>>& typedValues) {
    ByteWriter w;
    w.i32(static_cast<int32_t>(typedValues.size()));
    w.i32(0);
    for (size_t i = 0; i < typedValues.size(); ++i)
        w.u32(kConstantId + static_cast<ObjectId>(i));
    for (size_t i = 0; i < typedValues.size(); ++i)
        w.i32(0);
    for (const auto& [type, value] : typedValues) {
        w.i32(0);
        w.i16(0);
        w.zeroText("c");
        w.zeroText("");
        w.u8(type);
        w.bytes(value);
    }
    return w.take();
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A section of every record kind: windows, constants of each value type, pictures, sounds and
// entries of other classes, trailing bytes.
ResourceSection everyKind() {
    return fixtureResources(
        {window(0x52000001, gbk("窗口"), 3), window(0x52000002, "", -9)},
        {
            constant(kConstantId, "none", 22, {}),
            constant(kConstantId + 1, "long", 23, {1, 2, 3, 4, 5, 6, 7, 8}),
            constant(kConstantId + 2, "short", 24, {9, 10}, 0x0003),
            constant(kConstantId + 3, "double", 25, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}),
            constant(kConstantId + 4, "bytes", 26, {'a', 0, 'b'}),
            constant(kConstantId + 5, "other type", 7, {}),
            constant(kPictureId, "picture", 0, {0x89, 'P', 'N', 'G'}, kSetApartFlag),
            constant(kSoundId, "sound", 0, {}),
            constant(0x0F000004, "class 0", 0, {4, 4}),
            constant(0x50000005, "class 5", 0, {5}),
        },
        {0, 0, 0, 0, 0xAA});
}

std::vector<ObjectId> ids(const std::vector<ConstantRecord>& entries) {
    std::vector<ObjectId> out;
    for (const ConstantRecord& c : entries)
        out.push_back(c.key.id);
    return out;
}

TEST(resource_section_test, empty_payload_reads_as_one_blank_window_and_constant) {
    const ResourceSection s = readResourceSection(ByteView{});
    ASSERT_EQ(s.windows.size(), 1u);
    ASSERT_EQ(s.constants.size(), 1u);
    EXPECT_EQ(s.windows[0], WindowRecord{});
    EXPECT_EQ(s.constants[0], ConstantRecord{});
    EXPECT_TRUE(s.trailing.empty());
    EXPECT_EQ(s, blankResourceSection());
    // Nothing to write: no damage, and no list that could stand in another order.
    EXPECT_FALSE(s.damage);
    EXPECT_TRUE(inOrderAsRead(s));
    EXPECT_FALSE(writesAnew(s));
}

TEST(resource_section_test, every_record_kind_round_trips) {
    const ResourceSection s = everyKind();
    const Bytes payload = writeResourceSectionPayload(s);
    const ResourceSection read = readResourceSection(payload);
    EXPECT_EQ(read, s);
    EXPECT_FALSE(read.damage);
    EXPECT_EQ(writeResourceSection(read), payload);
    // The bodies hold every field as it was made.
    EXPECT_EQ(windowFields(read.windows[0]).note, "note");
    EXPECT_EQ(windowFields(read.windows[0]).word3, 4);
    EXPECT_EQ(windowFields(read.windows[0]).content, (Bytes{1, 2, 3, 0, 5}));
    EXPECT_EQ(constantFields(read.constants[4]).data, (Bytes{'a', 0, 'b'}));
    EXPECT_EQ(constantFields(read.constants[6]).data, (Bytes{0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(read.constants[6].flags, kSetApartFlag);
    for (size_t i = 0; i < read.constants.size(); ++i)
        EXPECT_EQ(read.constants[i].placeAsRead, i);
}

TEST(resource_section_test, head_length_sets_the_window_count) {
    // The window table is followed directly by an empty constant table and one trailing byte.
    const Bytes tail = {0, 0, 0, 0, 0, 0, 0, 0, 0xEE};
    const struct {
        int32_t headLength;
        std::optional<ResourceDamage> damage;
    } cases[] = {
        {-7, std::nullopt},
        {-1, std::nullopt},
        {-8, ResourceDamage::kCountDoesNotFit},
        {-80, ResourceDamage::kCountDoesNotFit},
        {INT32_MIN, ResourceDamage::kCountDoesNotFit},
    };
    for (const auto& c : cases) {
        ByteWriter w;
        w.i32(c.headLength);
        w.bytes(tail);
        const ResourceSection s = readResourceSection(w.data());
        EXPECT_TRUE(s.windows.empty()) << c.headLength;
        EXPECT_TRUE(s.constants.empty()) << c.headLength;
        EXPECT_EQ(s.trailing, Bytes{0xEE}) << c.headLength;
        EXPECT_EQ(s.damage, c.damage) << c.headLength;
        if (!s.damage) {
            EXPECT_EQ(writeResourceSection(s), w.data()) << c.headLength;
        }
    }

    // 12 describes one entry: the id and the second value take 8 bytes, and the 4 bytes that
    // follow already belong to the window body. The stored 12 is written back.
    ByteWriter w;
    w.i32(12);
    w.u32(0x52000001);
    w.i32(-5);
    w.i32(111);  // word1
    w.i32(222);  // word2
    w.lenText("win");
    w.lenText("");
    w.i32(333);  // word3
    w.lenBytes(Bytes{1});
    w.bytes(tail);
    const ResourceSection s = readResourceSection(w.data());
    ASSERT_EQ(s.windows.size(), 1u);
    EXPECT_EQ(s.windows[0].key, (IdEntry{0x52000001, -5}));
    EXPECT_EQ(s.windows[0].name, "win");
    const WindowFields fields = windowFields(s.windows[0]);
    EXPECT_EQ(fields.word1, 111);
    EXPECT_EQ(fields.word2, 222);
    EXPECT_EQ(fields.word3, 333);
    EXPECT_EQ(fields.content, Bytes{1});
    EXPECT_EQ(s.windows[0].body.size(), 4u + 4 + 7 + 4 + 4 + 5);
    EXPECT_EQ(s.trailing, Bytes{0xEE});
    EXPECT_FALSE(s.damage);
    EXPECT_EQ(writeResourceSection(s), w.data());
}

TEST(resource_section_test, class_one_value_type_decides_the_value_bytes) {
    struct Case {
        uint8_t type;
        Bytes value;  // as stored after the type byte
        Bytes data;   // as read
    };
    const Case cases[] = {
        {22, {}, {}},
        {23, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {24, {1, 2}, {1, 2}},
        {25, {8, 7, 6, 5, 4, 3, 2, 1}, {8, 7, 6, 5, 4, 3, 2, 1}},
        {26, {3, 0, 0, 0, 'x', 'y', 'z'}, {'x', 'y', 'z'}},
        {26, {0xFF, 0xFF, 0xFF, 0xFF}, {}},
        {0, {}, {}},
        {21, {}, {}},
        {27, {}, {}},
        {255, {}, {}},
    };
    for (const Case& c : cases) {
        // A second entry right behind shows where the first one ended.
        const Bytes payload =
            concat({{0, 0, 0, 0}, constantTable({{c.type, c.value}, {22, {}}}), {0xEE}});
        const ResourceSection s = readResourceSection(payload);
        ASSERT_EQ(s.constants.size(), 2u) << int(c.type);
        EXPECT_EQ(s.damage, ResourceDamage::kOffsetsInconsistent);
        // The leading int, the flags, "c" and "" with their zero bytes, the type, the value.
        EXPECT_EQ(s.constants[0].body.size(), 4 + 2 + 2 + 1 + 1 + c.value.size()) << int(c.type);
        const ConstantFields first = constantFields(s.constants[0]);
        EXPECT_EQ(first.valueType, c.type);
        EXPECT_EQ(first.data, c.data) << int(c.type);
        EXPECT_EQ(s.constants[1].name, "c") << int(c.type);
        EXPECT_EQ(constantFields(s.constants[1]).valueType, 22) << int(c.type);
        EXPECT_EQ(s.trailing, Bytes{0xEE}) << int(c.type);
    }
}

TEST(resource_section_test, other_classes_read_a_length_prefixed_data_block) {
    for (ObjectId id :
         {kPictureId, kSoundId, ObjectId{0x00000009}, ObjectId{0x40000001}, ObjectId{0xF0000001}}) {
        ByteWriter w;
        w.i32(0);  // no windows
        w.i32(1);
        w.i32(8 + 4 + 2 + 4 + 7 + 4 + 3);
        w.u32(id);
        w.i32(0);
        w.i32(2 + 4 + 7 + 4 + 3);
        w.i16(0x0104);
        w.zeroText("pic");
        w.zeroText("remark");
        w.lenBytes(Bytes{23, 1, 2});  // would be a class-1 type byte if read as one
        w.u8(0xEE);
        const ResourceSection s = readResourceSection(w.data());
        ASSERT_EQ(s.constants.size(), 1u);
        EXPECT_FALSE(s.damage);
        const ConstantRecord& c = s.constants[0];
        EXPECT_EQ(c.key.id, id);
        EXPECT_EQ(c.flags, 0x0104);
        EXPECT_EQ(c.name, "pic");
        const ConstantFields fields = constantFields(c);
        EXPECT_EQ(fields.note, "remark");
        EXPECT_EQ(fields.valueType, 0);
        EXPECT_EQ(fields.data, (Bytes{23, 1, 2}));
        EXPECT_TRUE(fields.extra.empty());
        EXPECT_EQ(s.trailing, Bytes{0xEE});
    }
}

TEST(resource_section_test, window_name_is_cut_at_its_zero_byte) {
    ByteWriter w;
    w.i32(8);
    w.u32(0x52000001);
    w.i32(0);
    w.i32(1);
    w.i32(2);
    w.lenBytes(Bytes{'a', 'b', 0, 'c', 'd'});
    w.lenText("note");
    w.i32(3);
    w.lenBytes(Bytes{});
    const ResourceSection s = readResourceSection(w.data());
    ASSERT_EQ(s.windows.size(), 1u);
    EXPECT_EQ(s.windows[0].name, "ab");
    EXPECT_EQ(windowFields(s.windows[0]).note, "note");
    EXPECT_EQ(windowFields(s.windows[0]).word3, 3);
    // The body keeps the whole name; the payload ends before the constant table.
    EXPECT_EQ(s.windows[0].body, ByteView(w.data()).subspan(12));
    EXPECT_EQ(s.damage, ResourceDamage::kCutOff);
}

TEST(resource_section_test, negative_constant_count_reads_no_entries) {
    ByteWriter w;
    w.i32(0);
    w.i32(-1);
    w.i32(0);
    w.bytes(Bytes{1, 2, 3});
    const ResourceSection s = readResourceSection(w.data());
    EXPECT_TRUE(s.constants.empty());
    EXPECT_EQ(s.trailing, (Bytes{1, 2, 3}));
    EXPECT_EQ(s.damage, ResourceDamage::kCountDoesNotFit);
}

TEST(resource_section_test, huge_counts_are_cut_to_what_the_bytes_can_hold) {
    {
        ByteWriter w;
        w.i32(INT32_MAX - 7);
        w.bytes(Bytes(200, 0));
        const ResourceSection s = readResourceSection(w.data());
        EXPECT_LE(s.windows.size(), 200u / 24);
        EXPECT_EQ(s.damage, ResourceDamage::kCountDoesNotFit);
    }
    {
        ByteWriter w;
        w.i32(0);
        w.i32(INT32_MAX);
        w.i32(0);
        w.bytes(Bytes(200, 0));
        const ResourceSection s = readResourceSection(w.data());
        EXPECT_LE(s.constants.size(), 200u / 9);
        EXPECT_EQ(s.damage, ResourceDamage::kCountDoesNotFit);
    }
}

TEST(resource_section_test, smallest_records_that_fill_the_payload_all_read) {
    // Windows with empty texts and content take 32 bytes each, id table entry included; class-1
    // entries of type 22 with empty texts take 17. The payload ends right after the records.
    std::vector<WindowRecord> windows;
    for (ObjectId i = 1; i <= 3; ++i)
        windows.push_back(fixtureWindow({.key = {0x52000000 + i}}));
    Bytes payload = writeResourceSectionPayload(fixtureResources(windows, {}));
    ASSERT_GE(payload.size(), 8u);
    payload.erase(payload.end() - 8, payload.end());  // drop the empty constant table
    const ResourceSection windowsOnly = readResourceSection(payload);
    EXPECT_EQ(windowsOnly.windows.size(), 3u);
    EXPECT_EQ(windowsOnly.damage, ResourceDamage::kCutOff);

    std::vector<ConstantRecord> entries;
    for (ObjectId i = 1; i <= 4; ++i)
        entries.push_back(fixtureConstant({.key = {kConstantId + i}, .valueType = 22}));
    const ResourceSection constantsOnly = fixtureResources({}, entries);
    const Bytes written = writeResourceSectionPayload(constantsOnly);
    EXPECT_EQ(written.size(), 4u + 8 + 4 * 17);
    EXPECT_EQ(readResourceSection(written), constantsOnly);
}

// Every payload cut short of its end is damaged, and reading it never faults.
TEST(resource_section_test, truncated_payloads_are_damaged) {
    const Bytes full = writeResourceSectionPayload(fixtureResources(
        {window(0x52000001, "a", 1), window(0x52000002, "b", 2)},
        {constant(kConstantId, "x", 26, {1, 2, 3}), constant(kPictureId, "p", 0, {4})}));
    ASSERT_FALSE(readResourceSection(full).damage);
    for (size_t n = 1; n < full.size(); ++n) {
        const ResourceSection cut = readResourceSection(ByteView(full).first(n));
        EXPECT_LE(cut.windows.size(), 2u);
        EXPECT_LE(cut.constants.size(), 2u);
        EXPECT_TRUE(cut.damage) << n;
    }
}

// The records hold no copy of what they do not show: their bodies and the trailing bytes are
// views into the payload, and a copy of a record shares them.
TEST(resource_section_test, bodies_are_views_into_the_payload) {
    const SharedBytes payload = writeResourceSectionPayload(everyKind());
    const ResourceSection s = readResourceSection(payload);
    const auto inside = [&](const SharedBytes& part) {
        return part.data() >= payload.data() &&
               part.data() + part.size() <= payload.data() + payload.size();
    };
    for (const WindowRecord& w : s.windows)
        EXPECT_TRUE(inside(w.body));
    for (const ConstantRecord& c : s.constants)
        EXPECT_TRUE(inside(c.body));
    EXPECT_TRUE(inside(s.trailing));
    const ConstantRecord copy = s.constants[6];
    EXPECT_EQ(copy.body.data(), s.constants[6].body.data());
}

// Some real files hold an entry whose value is longer than its value type says. Its offsets
// step over the rest; read field by field, every later entry would be read from the wrong
// place.
TEST(resource_section_test, entries_are_read_by_their_offsets) {
    ConstantRecord longer = fixtureConstant({.key = {kConstantId},
                                             .name = "longer",
                                             .valueType = 23,
                                             .data = {1, 2, 3, 4, 5, 6, 7, 8},
                                             .extra = {'X', 'Y', 0, 0}});
    const ResourceSection s = fixtureResources(
        {}, {longer, constant(kPictureId, "next", 0, {9, 9}), constant(kSoundId, "last", 0, {8})});
    const Bytes payload = writeResourceSectionPayload(s);

    const ResourceSection byOffsets = readResourceSection(payload);
    EXPECT_EQ(byOffsets, s);
    EXPECT_FALSE(byOffsets.damage);
    EXPECT_EQ(constantFields(byOffsets.constants[0]).extra, (Bytes{'X', 'Y', 0, 0}));
    EXPECT_EQ(writeResourceSection(byOffsets), payload);

    // The same entries with offsets that delimit nothing: read field by field, the second
    // entry starts inside the first one's extra bytes.
    const ResourceSection byFields =
        readResourceSection(writeResourceSectionPayload(s, ResourceFault::kDecreasingOffsets));
    EXPECT_EQ(byFields.damage, ResourceDamage::kOffsetsInconsistent);
    ASSERT_EQ(byFields.constants.size(), 3u);
    EXPECT_EQ(byFields.constants[0].name, "longer");
    EXPECT_NE(byFields.constants[1].name, "next");
}

TEST(resource_section_test, each_fault_is_found) {
    const ResourceSection s =
        fixtureResources({window(0x52000001, "a", 1), window(0x52000002, "b", 2)},
                         {constant(kConstantId, "x", 26, {1, 2, 3}),
                          constant(kPictureId, "p", 0, {4}), constant(kSoundId, "s", 0, {5, 5})},
                         {0, 0, 0, 0});
    const struct {
        ResourceFault fault;
        std::optional<ResourceDamage> damage;
    } cases[] = {
        {ResourceFault::kNone, std::nullopt},
        {ResourceFault::kTableLengthPastEnd, ResourceDamage::kCutOff},
        {ResourceFault::kDecreasingOffsets, ResourceDamage::kOffsetsInconsistent},
        {ResourceFault::kEntryPastBody, ResourceDamage::kEntryPastBody},
        {ResourceFault::kWindowPastEnd, ResourceDamage::kWindowPastEnd},
        {ResourceFault::kCountTooLarge, ResourceDamage::kCountDoesNotFit},
    };
    for (const auto& c : cases) {
        ResourceSection read = readResourceSection(writeResourceSectionPayload(s, c.fault));
        EXPECT_EQ(read.damage, c.damage) << static_cast<int>(c.fault);
        // A damaged section is never written anew, whatever the order of its records.
        std::reverse(read.windows.begin(), read.windows.end());
        std::reverse(read.constants.begin(), read.constants.end());
        EXPECT_EQ(writesAnew(read), !c.damage) << static_cast<int>(c.fault);
    }

    // The first entry's offset not 0; the stated length shorter than the ids and offsets.
    Bytes notAtZero = writeResourceSectionPayload(s);
    const size_t offsetsAt =
        4 + 2 * 8 + s.windows[0].body.size() + s.windows[1].body.size() + 8 + 3 * 4;
    notAtZero[offsetsAt] = 1;
    EXPECT_EQ(readResourceSection(notAtZero).damage, ResourceDamage::kOffsetsInconsistent);
    Bytes tooShort = writeResourceSectionPayload(s);
    tooShort[offsetsAt - 3 * 4 - 4] = 8 * 3 - 1;
    tooShort[offsetsAt - 3 * 4 - 3] = 0;
    EXPECT_EQ(readResourceSection(tooShort).damage, ResourceDamage::kOffsetsInconsistent);
}

TEST(resource_section_test, the_tree_shows_named_unflagged_entries_of_three_classes) {
    const struct {
        ObjectId id;
        int16_t flags;
        Text name;
        std::optional<ResourceClass> shown;
    } cases[] = {
        {0x18000001, 0, "c", ResourceClass::Constant},
        {0x28000001, 0, "p", ResourceClass::Picture},
        {0x38000001, 0, "s", ResourceClass::Sound},
        {0x18000001, 0x0003, "other bits", ResourceClass::Constant},
        {0x18000001, kSetApartFlag, "flagged", std::nullopt},
        {0x38000001, static_cast<int16_t>(0xFFFF), "all bits", std::nullopt},
        {0x28000001, 0, "", std::nullopt},
        {0x08000001, 0, "class 0", std::nullopt},
        {0x48000001, 0, "class 4", std::nullopt},
        {0xF8000001, 0, "class 15", std::nullopt},
    };
    for (const auto& c : cases) {
        ConstantRecord entry;
        entry.key.id = c.id;
        entry.flags = c.flags;
        entry.name = c.name;
        EXPECT_EQ(shownClassOf(entry), c.shown) << c.name;
    }
}

// Records moved whole write with the offsets of their new order, exactly as the fixture builder
// writes the same records; moved back, they write the payload as read.
TEST(resource_section_test, records_write_in_their_new_order) {
    const Bytes payload = writeResourceSectionPayload(everyKind());
    ResourceSection s = readResourceSection(payload);
    EXPECT_TRUE(inOrderAsRead(s));
    EXPECT_FALSE(writesAnew(s));

    std::reverse(s.windows.begin(), s.windows.end());
    std::rotate(s.constants.begin(), s.constants.begin() + 3, s.constants.end());
    EXPECT_FALSE(inOrderAsRead(s));
    EXPECT_TRUE(writesAnew(s));
    const Bytes moved = writeResourceSection(s);
    EXPECT_EQ(moved, writeResourceSectionPayload(s));
    const ResourceSection again = readResourceSection(moved);
    EXPECT_FALSE(again.damage);
    EXPECT_EQ(ids(again.constants), ids(s.constants));
    for (size_t i = 0; i < s.constants.size(); ++i) {
        EXPECT_EQ(again.constants[i].body, s.constants[i].body) << i;
        EXPECT_EQ(again.constants[i].name, s.constants[i].name) << i;
    }
    EXPECT_EQ(again.windows, s.windows);
    EXPECT_EQ(again.constants[0].key.value, 0);
    EXPECT_EQ(again.constants[1].key.value, static_cast<int32_t>(s.constants[0].body.size()));

    std::reverse(s.windows.begin(), s.windows.end());
    std::rotate(s.constants.begin(), s.constants.end() - 3, s.constants.end());
    EXPECT_TRUE(inOrderAsRead(s));
    EXPECT_EQ(writeResourceSection(s), payload);
}

// An empty table's stated length delimits nothing: what follows the table's head is trailing
// and comes back as stored.
TEST(resource_section_test, an_empty_table_keeps_its_stated_length) {
    ByteWriter w;
    w.i32(0);
    w.i32(0);
    w.i32(3);
    w.bytes(Bytes{7, 8, 9, 10});
    const ResourceSection s = readResourceSection(w.data());
    EXPECT_FALSE(s.damage);
    EXPECT_TRUE(s.constants.empty());
    EXPECT_EQ(s.trailing, (Bytes{7, 8, 9, 10}));
    EXPECT_EQ(writeResourceSection(s), w.data());
}

}  // namespace
}  // namespace ramulet
