#include "container/shared_bytes.h"

#include "container/large_pages.h"

namespace ramulet {

// The constructors that take bytes over are out of line too, for the same reason as copyOf:
// inlined into the code that builds a byte list, GCC 12 reports a free at an offset. Optimised,
// GCC 12 still reports it here, inside the vector that make_shared takes over (a false report:
// the buffer is freed where it was allocated), so the warning is off for these two only.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
#endif
SharedBytes::SharedBytes(Bytes bytes) {
    if (bytes.empty())
        return;
    auto owner = std::make_shared<const Bytes>(std::move(bytes));
    data_ = owner->data();
    size_ = owner->size();
    owner_ = std::move(owner);
}

SharedBytes::SharedBytes(std::initializer_list<uint8_t> bytes) : SharedBytes(Bytes(bytes)) {}

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic pop
#endif

std::shared_ptr<uint8_t[]> SharedBytes::uninitialized(size_t n) {
    std::shared_ptr<uint8_t[]> buffer = std::make_shared_for_overwrite<uint8_t[]>(n);
    adviseLargePages(buffer.get(), n);
    return buffer;
}

// Out of line: inlined into a caller that cuts the bytes from a larger buffer, GCC 12's bounds
// analysis reports a free of memory that was never allocated.
SharedBytes SharedBytes::copyOf(ByteView bytes) {
    // A section of many megabytes goes into fresh memory: on large pages where the system has
    // them.
    Bytes copy = reserveWithLargePages(bytes.size());
    copy.assign(bytes.begin(), bytes.end());
    return SharedBytes(std::move(copy));
}

}  // namespace ramulet
