// Little-endian writer, the counterpart of ByteReader.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "container/bytes.h"

namespace ramulet {

class ByteWriter {
  public:
    ByteWriter() = default;
    // Room for `expectedSize` bytes from the start, so that a writer whose size is known (or
    // well guessed) fills one buffer instead of growing through several.
    explicit ByteWriter(size_t expectedSize) { out_.reserve(expectedSize); }
    // Writes into a buffer that is no longer needed, emptied first: its memory is used again.
    explicit ByteWriter(Bytes spare) : out_(std::move(spare)) { out_.clear(); }

    void u8(uint8_t v) { out_.push_back(v); }
    void i16(int16_t v) { little(static_cast<uint16_t>(v), 2); }
    void i32(int32_t v) { little(static_cast<uint32_t>(v), 4); }
    void u32(uint32_t v) { little(v, 4); }
    void bytes(ByteView b) { out_.insert(out_.end(), b.begin(), b.end()); }
    void text(std::string_view t) { bytes(asBytes(t)); }
    // The bytes of a text before its first zero byte, with no length and no terminator.
    void textUpToZero(std::string_view t) { text(textBeforeZero(t)); }
    // A field of fixed size: the bytes held, cut or padded with zero bytes to that size.
    void fixedBytes(ByteView b, size_t size) {
        const size_t kept = b.size() < size ? b.size() : size;
        bytes(b.first(kept));
        out_.insert(out_.end(), size - kept, 0);
    }
    // A text followed by one zero byte.
    void zeroText(std::string_view t) {
        text(t);
        u8(0);
    }
    // An int32 byte count, then the bytes.
    void lenBytes(ByteView b) {
        i32(static_cast<int32_t>(b.size()));
        bytes(b);
    }
    // An int32 byte count, then the text without terminator.
    void lenText(std::string_view t) { lenBytes(asBytes(textBeforeZero(t))); }

    // Zero bytes standing for a field that is only known once what follows is written;
    // returns their position for a patch. Lengths and checksums are thus computed from the
    // bytes written, in one pass and without a buffer of their own.
    size_t placeholder(size_t n) {
        const size_t at = out_.size();
        out_.insert(out_.end(), n, 0);
        return at;
    }
    size_t placeholderI32() { return placeholder(4); }
    void patchI32(size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            out_[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    }
    // Overwrites bytes written before; [at, at + b.size()) lies inside what is written.
    void patchBytes(size_t at, ByteView b) {
        std::copy(b.begin(), b.end(), out_.begin() + static_cast<std::ptrdiff_t>(at));
    }

    // Copies n bytes written at `from` to `to`; both ranges lie inside what is written.
    void copyWithin(size_t from, size_t n, size_t to) {
        std::copy_n(out_.begin() + static_cast<std::ptrdiff_t>(from), n,
                    out_.begin() + static_cast<std::ptrdiff_t>(to));
    }

    size_t size() const { return out_.size(); }
    const Bytes& data() const { return out_; }
    Bytes take() { return std::move(out_); }

  private:
    static std::string_view textBeforeZero(std::string_view t) {
        const auto zero = t.find('\0');
        return zero == std::string_view::npos ? t : t.substr(0, zero);
    }
    // The value's bytes go in with one insert: one capacity check per value, and a form that
    // GCC 12's -O3 bounds analysis follows (byte-wise push_back before a large insert made it
    // report overflows of the vector's storage that cannot happen).
    void little(uint32_t v, int size) {
        uint8_t b[4];
        for (int i = 0; i < size; ++i)
            b[i] = static_cast<uint8_t>(v >> (8 * i));
        out_.insert(out_.end(), b, b + size);
    }
    Bytes out_;
};

}  // namespace ramulet
