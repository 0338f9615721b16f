// An immutable byte string that may be a view into a larger buffer it keeps alive.
//
// A file's bytes are read into one buffer; its sections, and the raw runs of the records read
// from them, are views into that buffer instead of copies. Copying a SharedBytes shares the
// bytes (no allocation); nothing can change them in place, so a record given new bytes gets a
// buffer of its own and no other record, nor the buffer the file was read into, sees it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>

#include "container/bytes.h"

namespace ramulet {

class SharedBytes {
  public:
    using value_type = uint8_t;
    using const_iterator = const uint8_t*;
    using iterator = const uint8_t*;

    SharedBytes() = default;
    // Takes the bytes over (their buffer is moved, not copied). Implicit: wherever a record
    // is given a byte string of its own, it reads as an assignment of that string.
    SharedBytes(Bytes bytes);  // NOLINT(google-explicit-constructor)
    SharedBytes(std::initializer_list<uint8_t> bytes);

    // A buffer of its own holding a copy of the bytes.
    static SharedBytes copyOf(ByteView bytes);

    // A buffer of its own of n bytes, which `fill` writes (every one of them) through the span
    // it is given. The bytes are not cleared first: a copy that does more than copy (a checksum
    // on the way) writes them once.
    template <class Fill>
    static SharedBytes filledBy(size_t n, Fill fill) {
        SharedBytes filled;
        if (n == 0)
            return filled;
        std::shared_ptr<uint8_t[]> buffer = uninitialized(n);
        fill(std::span<uint8_t>(buffer.get(), n));
        filled.data_ = buffer.get();
        filled.size_ = n;
        filled.owner_ = std::move(buffer);
        return filled;
    }

    // The bytes [offset, offset + n), cut at the end, sharing this buffer.
    SharedBytes slice(size_t offset, size_t n) const {
        SharedBytes part;
        if (offset >= size_ || n == 0)
            return part;
        part.owner_ = owner_;
        part.data_ = data_ + offset;
        part.size_ = std::min(n, size_ - offset);
        return part;
    }

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const uint8_t* begin() const { return data_; }
    const uint8_t* end() const { return data_ + size_; }
    uint8_t operator[](size_t i) const { return data_[i]; }
    ByteView view() const { return {data_, size_}; }
    Bytes toBytes() const { return Bytes(begin(), end()); }

    friend bool operator==(const SharedBytes& a, ByteView b) {
        return a.size_ == b.size() &&
               (a.size_ == 0 || std::memcmp(a.data_, b.data(), a.size_) == 0);
    }
    friend bool operator==(const SharedBytes& a, const SharedBytes& b) { return a == b.view(); }
    friend bool operator==(const SharedBytes& a, const Bytes& b) { return a == ByteView(b); }

  private:
    // n bytes of fresh memory, not cleared.
    static std::shared_ptr<uint8_t[]> uninitialized(size_t n);

    // What keeps the bytes alive: a Bytes taken over, or a buffer filled in place.
    std::shared_ptr<const void> owner_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace ramulet
