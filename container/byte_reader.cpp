/*
 * Implements ByteReader's reads that are not inline. Each value read first checks the kind's size
 * against what is left; when too few bytes remain, it marks the reader lost, returns 0 and does
 * not move. Otherwise it decodes the little-endian bytes and moves past them. readBytes,
 * readShared and skip all go through viewBytes, which cuts a run at the end of the data and notes
 * the cut as a loss.
 */
#include "container/byte_reader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace ramulet {

// An unknown kind gets 0 here, and readInteger and readFloating treat a size of 0 as a loss.
int valueSize(ValueKind kind) {
    switch (kind) {
        case ValueKind::Byte:
            return 1;
        case ValueKind::Short:
            return 2;
        case ValueKind::Int:
        case ValueKind::Float:
        case ValueKind::Bool:
        case ValueKind::RoutinePointer:
            return 4;
        case ValueKind::Long:
        case ValueKind::Double:
        case ValueKind::DateTime:
            return 8;
    }
    return 0;
}

bool ByteReader::load(ByteView data) {
    data_ = data;
    shared_ = {};
    position_ = 0;
    mark_ = 0;
    lost_ = false;
    return !data_.empty();
}

int64_t ByteReader::mark() {
    mark_ = position_;
    return mark_;
}

namespace {

// Builds the value from the highest byte down, so the bytes 01 02 give 0x0201.
uint64_t littleEndian(const uint8_t* p, int size) {
    uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

double clampedDate(double days) {
    // std::clamp returns NaN unchanged, because every comparison with it is false; readInteger
    // then turns that NaN into 0.
    return std::clamp(days, -657434.0, 2958465.0);
}

// A floating value as an integer: truncated toward zero, held at the ends of the int64 range,
// and 0 for NaN. A plain conversion of a value outside the range is undefined, and the bytes of
// a file can hold any value.
int64_t truncatedToInteger(double value) {
    // 2^63 is exactly representable as a double. Any value at or above it cannot fit in int64,
    // while -2^63 itself still fits, so only values below it are clamped.
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (std::isnan(value))
        return 0;
    if (value >= kLimit)
        return std::numeric_limits<int64_t>::max();
    if (value < -kLimit)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

}  // namespace

int64_t ByteReader::readInteger(ValueKind kind) {
    const int size = valueSize(kind);
    if (size == 0 || size > remaining()) {
        lost_ = true;
        return 0;
    }
    const uint64_t raw = littleEndian(data_.data() + position_, size);
    position_ += size;
    // The casts choose the sign. Byte and RoutinePointer are zero-extended, while Short and Int
    // are sign-extended, so the raw value 0xFFFF read as Short gives -1.
    switch (kind) {
        case ValueKind::Byte:
            return static_cast<uint8_t>(raw);
        case ValueKind::Short:
            return static_cast<int16_t>(raw);
        case ValueKind::Int:
            return static_cast<int32_t>(raw);
        case ValueKind::Bool:
            return raw != 0 ? 1 : 0;
        case ValueKind::RoutinePointer:
            return static_cast<uint32_t>(raw);
        case ValueKind::Long:
            return static_cast<int64_t>(raw);
        case ValueKind::Float:
            // Truncation goes toward zero: a float holding 3.7 gives 3, and one holding -3.7 gives
            // -3.
            return truncatedToInteger(std::bit_cast<float>(static_cast<uint32_t>(raw)));
        case ValueKind::Double:
            return truncatedToInteger(std::bit_cast<double>(raw));
        case ValueKind::DateTime:
            return truncatedToInteger(clampedDate(std::bit_cast<double>(raw)));
    }
    return 0;
}

double ByteReader::readFloating(ValueKind kind) {
    const int size = valueSize(kind);
    if (size == 0 || size > remaining()) {
        lost_ = true;
        return 0;
    }
    const uint64_t raw = littleEndian(data_.data() + position_, size);
    position_ += size;
    switch (kind) {
        case ValueKind::Float:
            return std::bit_cast<float>(static_cast<uint32_t>(raw));
        case ValueKind::Double:
            return std::bit_cast<double>(raw);
        case ValueKind::DateTime:
            return clampedDate(std::bit_cast<double>(raw));
        case ValueKind::Byte:
            return static_cast<uint8_t>(raw);
        case ValueKind::Short:
            return static_cast<int16_t>(raw);
        case ValueKind::Int:
            return static_cast<int32_t>(raw);
        case ValueKind::Long:
            // Reinterprets the raw bits as signed before widening. A magnitude above 2^53 may lose
            // its low bits in the double.
            return static_cast<double>(static_cast<int64_t>(raw));
        case ValueKind::Bool:
            return raw != 0 ? 1 : 0;
        case ValueKind::RoutinePointer:
            return static_cast<uint32_t>(raw);
    }
    return 0;
}

Text ByteReader::readText() {
    const ByteView rest = data_.subspan(static_cast<size_t>(position_));
    const Text text = textUpToZero(rest);
    if (text.size() == rest.size())
        lost_ = true;  // no zero byte ends it: the text runs to the end of the data
    // Moves past the text and its zero byte, but never past the end. For example, with "abc\0x"
    // left the cursor moves 4 bytes; with "abc" left and no zero byte, it moves 3.
    position_ += std::min<int64_t>(static_cast<int64_t>(text.size()) + 1, remaining());
    return text;
}

ByteView ByteReader::viewBytes(int64_t n) {
    if (n <= 0) {
        if (n < 0)
            lost_ = true;  // a negative length is written back as 0
        return {};
    }
    if (n > remaining()) {
        lost_ = true;
        n = remaining();
    }
    ByteView view = data_.subspan(static_cast<size_t>(position_), static_cast<size_t>(n));
    position_ += n;
    return view;
}

Bytes ByteReader::readBytes(int64_t n) {
    ByteView view = viewBytes(n);
    return Bytes(view.begin(), view.end());
}

SharedBytes ByteReader::readShared(int64_t n) {
    // The start is taken before viewBytes moves the cursor, so sharedAt gets the same bytes that
    // were just viewed, cut to the length actually available.
    const int64_t at = position_;
    const ByteView view = viewBytes(n);
    return sharedAt(at, static_cast<int64_t>(view.size()));
}

SharedBytes ByteReader::sharedAt(int64_t offset, int64_t n) const {
    // An empty request, or one starting outside the data, gives an empty result; the length is
    // then cut to what lies past the offset.
    if (n <= 0 || offset < 0 || offset >= length())
        return {};
    n = std::min(n, length() - offset);
    if (shared_.empty())
        return SharedBytes::copyOf(
            data_.subspan(static_cast<size_t>(offset), static_cast<size_t>(n)));
    return shared_.slice(static_cast<size_t>(offset), static_cast<size_t>(n));
}

void ByteReader::skip(int64_t n) {
    viewBytes(n);
}

int64_t countThatFits(int64_t count, ByteReader& reader, int64_t minRecordBytes) {
    // For example, a count of 10 with 30 bytes left and 4-byte minimum records gives 7, and the
    // loss is noted on the reader.
    const int64_t fits = countThatFits(count, reader.remaining(), minRecordBytes);
    if (fits != count)
        reader.noteLoss();
    return fits;
}

}  // namespace ramulet
