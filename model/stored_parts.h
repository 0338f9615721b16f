// Parts of a record that the program itself never looks into: a sub's variable lists and raw
// blocks, a DLL command's parameters. Moves and sorts carry them along unchanged, so while they
// are as the file stored them they are held as those bytes (one shared view into the payload:
// nothing parsed, nothing allocated, written back as one copy) and parsed only when something
// reads or changes them.
//
// Only bytes that the writer would write again byte for byte are held this way (the reader
// checks them first), so writing the stored bytes is the same as writing the parts they hold,
// and two records compare equal when their parts do, however each holds them.
#pragma once

#include <memory>
#include <utility>

#include "container/byte_reader.h"
#include "container/byte_writer.h"
#include "container/shared_bytes.h"

namespace ramulet {

// How a kind of parts is read from and written to a payload.
template <class Parts>
struct PartsFormat;

template <class Parts>
class StoredParts {
  public:
    StoredParts() = default;
    // Parts of a record made or changed in memory. Implicit: a record given new parts reads as
    // an assignment of them.
    StoredParts(Parts parts)  // NOLINT(google-explicit-constructor)
        : parts_(std::make_unique<Parts>(std::move(parts))) {}
    StoredParts(const StoredParts& other)
        : stored_(other.stored_),
          parts_(other.parts_ ? std::make_unique<Parts>(*other.parts_) : nullptr) {}
    StoredParts(StoredParts&&) noexcept = default;
    StoredParts& operator=(const StoredParts& other) {
        if (this != &other)
            *this = StoredParts(other);
        return *this;
    }
    StoredParts& operator=(StoredParts&&) noexcept = default;
    ~StoredParts() = default;

    // Bytes, never empty, that read as parts the writer writes back as exactly these bytes.
    static StoredParts fromStored(SharedBytes bytes) {
        StoredParts parts;
        parts.stored_ = std::move(bytes);
        return parts;
    }

    // True while the parts are held as the bytes they were read from.
    bool isStored() const { return !stored_.empty(); }
    const SharedBytes& storedBytes() const { return stored_; }

    // A copy of the parts.
    Parts read() const {
        if (parts_)
            return *parts_;
        if (stored_.empty())
            return Parts{};
        ByteReader reader(stored_);
        return PartsFormat<Parts>::read(reader);
    }

    // The parts, to change: from now on they are held parsed.
    Parts& edit() {
        if (!parts_) {
            parts_ = std::make_unique<Parts>(read());
            stored_ = {};
        }
        return *parts_;
    }

    void write(ByteWriter& out) const {
        if (parts_)
            PartsFormat<Parts>::write(out, *parts_);
        else if (!stored_.empty())
            out.bytes(stored_);
        else
            PartsFormat<Parts>::write(out, Parts{});
    }

    friend bool operator==(const StoredParts& a, const StoredParts& b) {
        // Stored bytes are what their parts write, so equal parts are equal bytes.
        if (a.isStored() && b.isStored())
            return a.stored_ == b.stored_;
        return a.read() == b.read();
    }

  private:
    SharedBytes stored_;            // the bytes as stored; empty when held parsed
    std::unique_ptr<Parts> parts_;  // the parts, once made or changed in memory
};

}  // namespace ramulet
