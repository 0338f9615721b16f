#include "container/shared_bytes.h"

namespace ramulet {

// The constructors that take bytes over are out of line too, for the same reason as copyOf:
// inlined into the code that builds a byte list, GCC 12 (MinGW) reports a free at an offset.
SharedBytes::SharedBytes(Bytes bytes) {
    if (bytes.empty())
        return;
    auto owner = std::make_shared<const Bytes>(std::move(bytes));
    data_ = owner->data();
    size_ = owner->size();
    owner_ = std::move(owner);
}

SharedBytes::SharedBytes(std::initializer_list<uint8_t> bytes) : SharedBytes(Bytes(bytes)) {}

// Out of line: inlined into a caller that cuts the bytes from a larger buffer, GCC 12's bounds
// analysis reports a free of memory that was never allocated.
SharedBytes SharedBytes::copyOf(ByteView bytes) {
    return SharedBytes(Bytes(bytes.begin(), bytes.end()));
}

}  // namespace ramulet
