/*
 * Tests ByteReader, which reads little-endian values, zero-ended texts and byte runs from a
 * buffer: a value past the end reads as zero and leaves the position alone, a text stops at a zero
 * byte or at the end, and a copy keeps its own position. Bytes made by ByteWriter are read back to
 * check each encoding, and floating values read as integers are checked for truncation and
 * clamping.
 */
#include "container/byte_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>

#include "container/byte_writer.h"

namespace ramulet {
namespace {

TEST(byte_reader_test, empty_data_reads_as_nothing) {
    ByteReader r;
    // Empty data makes load answer false, yet the reader stays usable: each read below gives zero
    // or an empty result.
    EXPECT_FALSE(r.load({}));
    EXPECT_EQ(r.readInt(), 0);
    EXPECT_EQ(r.readText(), "");
    EXPECT_TRUE(r.readBytes(5).empty());
    EXPECT_EQ(r.remaining(), 0);
}

TEST(byte_reader_test, value_past_the_end_is_zero_and_does_not_move) {
    const Bytes data = {1, 2, 3};
    ByteReader r(data);
    // Three bytes cannot hold a four-byte int, so it reads 0 without moving; readBytes(10) then
    // gives only the 3 bytes there are.
    EXPECT_EQ(r.readInt(), 0);
    EXPECT_EQ(r.position(), 0);
    EXPECT_EQ(r.readBytes(10), data);
    EXPECT_EQ(r.position(), 3);
}

TEST(byte_reader_test, values_are_little_endian_and_signed) {
    // FE FF is the short -2; 02 is the bool; 80 is the byte, compared as 128, so readByte does not
    // sign-extend; 34 12 00 00 is the int.
    const Bytes data = {0xFE, 0xFF, 0x02, 0x00, 0x00, 0x00, 0x80, 0x34, 0x12, 0x00, 0x00};
    ByteReader r(data);
    EXPECT_EQ(r.readShort(), -2);
    EXPECT_TRUE(r.readBool());  // a stored 2 is true
    EXPECT_EQ(r.readByte(), 0x80);
    EXPECT_EQ(r.readInt(), 0x1234);
}

TEST(byte_reader_test, text_stops_at_zero_byte_or_end) {
    const Bytes data = {'A', 'B', 0, 'C'};
    ByteReader r(data);
    EXPECT_EQ(r.readText(), "AB");
    // Position 3, not 2: the zero byte that ends the text is taken too.
    EXPECT_EQ(r.position(), 3);
    EXPECT_EQ(r.readText(), "C");
    // "C" ends at the end of the data, with no zero byte to skip.
    EXPECT_EQ(r.position(), 4);
    EXPECT_EQ(r.readText(), "");
}

TEST(byte_reader_test, negative_count_reads_nothing) {
    const Bytes data = {1, 2};
    ByteReader r(data);
    EXPECT_TRUE(r.readBytes(-1).empty());
    EXPECT_EQ(r.position(), 0);
}

TEST(byte_reader_test, mark_at_zero_counts_as_no_mark) {
    const Bytes data = {1, 2, 3, 4, 5, 6};
    ByteReader r(data);
    // A mark at position 0 counts as none, so after a four-byte int sinceMark is 0; the mark at 4
    // then counts the short's 2 bytes.
    r.mark();
    r.readInt();
    EXPECT_EQ(r.sinceMark(), 0);
    r.mark();
    r.readShort();
    EXPECT_EQ(r.sinceMark(), 2);
}

TEST(byte_reader_test, copy_reads_independently) {
    const Bytes data = {1, 0, 0, 0, 2, 0, 0, 0};
    ByteReader a(data);
    ByteReader b = a;
    EXPECT_EQ(b.readInt(), 1);
    EXPECT_EQ(a.position(), 0);
}

TEST(byte_reader_test, writer_round_trips_every_encoding) {
    ByteWriter w;
    w.u8(7);
    w.i16(-3);
    w.i32(-100000);
    w.lenText(std::string("ab\0cd", 5));
    w.zeroText("xyz");
    const Bytes out = w.take();
    ByteReader r(out);
    EXPECT_EQ(r.readByte(), 7);
    EXPECT_EQ(r.readShort(), -3);
    EXPECT_EQ(r.readInt(), -100000);
    EXPECT_EQ(r.readInt(), 2);  // only the text before the zero byte is written
    EXPECT_EQ(toText(r.readBytes(2)), "ab");
    EXPECT_EQ(r.readText(), "xyz");
    EXPECT_EQ(r.remaining(), 0);
}

TEST(byte_reader_test, date_time_is_clamped) {
    ByteWriter w;
    const double big = 1e9;
    uint64_t raw;
    std::memcpy(&raw, &big, 8);
    // The double's low half goes first, as little-endian order needs; read as DateTime, 1e9 is
    // held to the upper bound 2958465.
    w.u32(static_cast<uint32_t>(raw));
    w.u32(static_cast<uint32_t>(raw >> 32));
    const Bytes out = w.take();
    ByteReader r(out);
    EXPECT_EQ(r.readFloating(ValueKind::DateTime), 2958465.0);
}

// Any 4 or 8 bytes are some float or double: NaN, the infinities and values far outside the
// int64 range too. Read as integers they must give a defined result.
TEST(byte_reader_test, floating_values_read_as_integers_are_truncated_and_held_in_range) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int64_t asFloat;
        int64_t asDouble;
        int64_t asDate;
    };
    const Case cases[] = {
        {2.9, 2, 2, 2},
        {-2.9, -2, -2, -2},
        {nan, 0, 0, 0},
        {inf, kMax, kMax, 2958465},
        {-inf, kMin, kMin, -657434},
        {1e30, kMax, kMax, 2958465},
        {-1e30, kMin, kMin, -657434},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ByteWriter w;
        // The float's 4 bytes, then the double's 8 bytes twice, so the three reads below take
        // Float, Double and DateTime in that order.
        w.u32(std::bit_cast<uint32_t>(static_cast<float>(c.value)));
        const uint64_t raw = std::bit_cast<uint64_t>(c.value);
        for (int i = 0; i < 2; ++i) {
            w.u32(static_cast<uint32_t>(raw));
            w.u32(static_cast<uint32_t>(raw >> 32));
        }
        const Bytes out = w.take();
        ByteReader r(out);
        EXPECT_EQ(r.readInteger(ValueKind::Float), c.asFloat);
        EXPECT_EQ(r.readInteger(ValueKind::Double), c.asDouble);
        // DateTime is held to its own range: infinity gives 2958465 and minus infinity -657434,
        // where the other kinds reach the int64 limits.
        EXPECT_EQ(r.readInteger(ValueKind::DateTime), c.asDate);
    }
}

}  // namespace
}  // namespace ramulet
