/*
 * Drives a ByteReader with operations taken from the input itself and aborts on the first broken
 * promise. Two readers run over the same bytes. For each step, script supplies an operation byte
 * and a signed count byte, and reader carries out that operation. Values go through checkValue,
 * and texts and runs are checked inline. After every step the position must stay within the data
 * and agree with remaining and sinceMark.
 */
#include "fuzz/reader_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "container/byte_reader.h"

namespace ramulet::fuzz {

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "byte reader check failed: %s\n", what);
    std::abort();
}

// Reads one value of the given kind and compares positions. A value that fits advances the
// position by valueSize. A value that does not fit leaves the position unchanged and must read as
// 0.
void checkValue(ByteReader& reader, ValueKind kind, bool floating) {
    const int64_t before = reader.position();
    const bool fits = valueSize(kind) <= reader.remaining();
    const double value =
        floating ? reader.readFloating(kind) : static_cast<double>(reader.readInteger(kind));
    if (reader.position() != (fits ? before + valueSize(kind) : before))
        fail("a value moved the position by other than its size");
    if (!fits && value != 0)
        fail("a value past the end did not read as 0");
    if (kind == ValueKind::DateTime && floating && (value < -657434.0 || value > 2958465.0))
        fail("a date outside its range");
}

}  // namespace

void checkByteReader(ByteView bytes) {
    ByteReader reader(bytes);
    // The operations come from a second reader over the same bytes, so that the input decides
    // both what is read and where.
    ByteReader script(bytes);
    // Each step takes two script bytes, and at most 256 steps run. Example: op 25 gives 25 % 8 =
    // 1, a floating read, of kind 1 + (25 >> 3) % 9 = 4.
    for (int step = 0; step < 256 && script.remaining() > 0; ++step) {
        const uint8_t op = script.readByte();
        const int64_t before = reader.position();
        const int64_t n = static_cast<int8_t>(script.readByte());
        switch (op % 8) {
            case 0:
            case 1:
                checkValue(reader, static_cast<ValueKind>(1 + (op >> 3) % 9), op % 8 == 1);
                break;
            case 2: {
                const Text text = reader.readText();
                const int64_t moved = reader.position() - before;
                // The position may move by the text's length or by one more.
                if (moved != static_cast<int64_t>(text.size()) &&
                    moved != static_cast<int64_t>(text.size()) + 1)
                    fail("a text moved the position by other than its length");
                break;
            }
            case 3: {
                const Bytes run = reader.readBytes(n);
                // Example: length 10, before 7 and n 5 give min(5, 3) = 3 bytes and position 10.
                // An n of 0 or below reads nothing.
                const int64_t expected = n <= 0 ? 0 : std::min(n, reader.length() - before);
                if (static_cast<int64_t>(run.size()) != expected ||
                    reader.position() != before + expected)
                    fail("a run of bytes was not cut at the end");
                break;
            }
            case 4:
                reader.skip(n);
                break;
            case 5:
                reader.mark();
                break;
            case 6:
                reader.readLenText();
                break;
            default:
                reader.readLenBytes();
                break;
        }
        // Checked after every operation, including skips with negative counts, marks and
        // length-prefixed reads, whose own results are not inspected.
        if (reader.position() < 0 || reader.position() > reader.length() ||
            reader.remaining() != reader.length() - reader.position() || reader.sinceMark() < 0)
            fail("the position left the data");
    }
}

}  // namespace ramulet::fuzz
