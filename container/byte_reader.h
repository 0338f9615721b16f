// The one forgiving cursor over a byte string that every reader of a source file uses.
//
// Reads never fail: a value that would run past the end reads as 0 and does not move the
// cursor, a text or byte run is cut at the end. Section parsers rely on this to keep going over
// damaged data, so no caller checks a length against what is left before reading it.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "container/bytes.h"
#include "container/shared_bytes.h"

namespace ramulet {

// The kinds of fixed-size value that readInteger and readFloating understand, with the codes of
// the file format.
enum class ValueKind : int {
    Byte = 1,            // unsigned 8-bit
    Short = 2,           // signed 16-bit
    Int = 3,             // signed 32-bit
    Long = 4,            // signed 64-bit
    Float = 5,           // 32-bit IEEE
    Double = 6,          // 64-bit IEEE
    Bool = 7,            // 32-bit, true when not 0
    DateTime = 8,        // 64-bit float date, clamped to -657434 .. 2958465
    RoutinePointer = 9,  // 32-bit value
};

// Size in bytes of one value of the kind.
int valueSize(ValueKind kind);

// The reader does not copy the bytes: the caller keeps them alive for as long as it reads.
// Positions and lengths are 64-bit so that no bounds test can overflow.
class ByteReader {
  public:
    ByteReader() = default;
    explicit ByteReader(ByteView data) { load(data); }
    explicit ByteReader(const Bytes& data) { load(data); }
    // Reads a shared byte string: readShared then gives views into it instead of copies.
    explicit ByteReader(const SharedBytes& data) {
        load(data.view());
        shared_ = data;
    }

    // Starts over on new data (not shared); true when there is at least one byte.
    bool load(ByteView data);

    // True when the reader was given a shared byte string: readShared gives views, not copies.
    bool isShared() const { return !shared_.empty(); }

    // Remembers the position and returns it. A mark at 0 counts as no mark.
    int64_t mark();

    // Reads one value; past the end, yields 0 and leaves the position unchanged. The result is
    // widened to double for the floating kinds and to int64 for the others. A floating value
    // read as an integer is truncated toward zero, held at the ends of the int64 range, and 0
    // when it is NaN.
    int64_t readInteger(ValueKind kind);
    double readFloating(ValueKind kind);

    // The kinds every section reader uses on nearly every field, inline: the same results as
    // readInteger, without its dispatch on the kind.
    uint8_t readByte() { return static_cast<uint8_t>(readLittleEndian<1>()); }
    int16_t readShort() { return static_cast<int16_t>(readLittleEndian<2>()); }
    int32_t readInt() { return static_cast<int32_t>(readLittleEndian<4>()); }
    int64_t readLong() { return readInteger(ValueKind::Long); }
    bool readBool() { return readInteger(ValueKind::Bool) != 0; }

    // Bytes up to the next zero byte, moving past it; all the rest when there is no zero.
    Text readText();

    // The next n bytes, or fewer at the end; nothing for n <= 0.
    Bytes readBytes(int64_t n);
    // An int32 length, then that many bytes.
    Bytes readLenBytes() { return readBytes(readInt()); }
    // The same, as a text: the bytes before the first zero byte.
    // A text with a zero byte before its end is cut there: a loss.
    Text readLenText() {
        const int32_t n = readInt();
        const ByteView bytes = viewBytes(n);
        Text text = textUpToZero(bytes);
        if (text.size() != bytes.size())
            lost_ = true;
        return text;
    }
    // The same as a shared byte string: a view into the data when the reader was given a
    // shared byte string, a copy otherwise.
    SharedBytes readShared(int64_t n);
    // The n bytes at `offset` (inside the data), shared or copied as readShared gives them,
    // without moving the cursor.
    SharedBytes sharedAt(int64_t offset, int64_t n) const;
    SharedBytes readLenShared() { return readShared(readInt()); }
    // Like readBytes, but only a view into the reader's data.
    ByteView viewBytes(int64_t n);
    // Moves on by n bytes (cut at the end); nothing for n <= 0.
    void skip(int64_t n);

    // Whether a read so far asked for bytes past the end (a value, a run or a text cut short), or
    // a reader noted a loss: something of the data that its result does not hold. Sticky: a
    // reader asks once, after reading all it reads.
    bool lostAny() const { return lost_; }
    // A reader's own lossy place: a count it had to clamp, a text cut at a zero byte, values it
    // dropped, offsets it could not follow.
    void noteLoss() { lost_ = true; }

    // All of the data, whatever the position.
    ByteView data() const { return data_; }
    int64_t position() const { return position_; }
    int64_t length() const { return static_cast<int64_t>(data_.size()); }
    int64_t remaining() const { return length() - position_; }
    int64_t sinceMark() const { return mark_ != 0 ? position_ - mark_ : 0; }

  private:
    // The next n bytes as an unsigned little-endian number; 0, without moving, when fewer than
    // n are left.
    template <int n>
    uint64_t readLittleEndian() {
        if (remaining() < n) {
            lost_ = true;
            return 0;
        }
        const uint8_t* p = data_.data() + position_;
        position_ += n;
        if constexpr (std::endian::native == std::endian::little) {
            // One load instead of n, which the compiler does not always see for itself.
            std::conditional_t<n == 1, uint8_t, std::conditional_t<n == 2, uint16_t, uint32_t>>
                value;
            static_assert(sizeof value == n);
            std::memcpy(&value, p, n);
            return value;
        }
        uint64_t value = 0;
        for (int i = n - 1; i >= 0; --i)
            value = (value << 8) | p[i];
        return value;
    }

    ByteView data_;
    SharedBytes shared_;  // what data_ views, when the reader was given a shared byte string
    int64_t position_ = 0;
    int64_t mark_ = 0;
    bool lost_ = false;
};

// A record count read from a file, made safe to allocate: a negative count is no records, and
// no count exceeds what the bytes left could hold with each record at its smallest. A count the
// data can hold stays as stored.
inline int64_t countThatFits(int64_t count, int64_t remaining, int64_t minRecordBytes) {
    if (count <= 0)
        return 0;
    return std::min(count, remaining / minRecordBytes);
}

// The same, noting a loss on the reader when the count had to be changed.
int64_t countThatFits(int64_t count, ByteReader& reader, int64_t minRecordBytes);

}  // namespace ramulet
