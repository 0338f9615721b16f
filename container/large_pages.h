// Large pages for buffers of many megabytes that are about to be filled.
//
// Fresh memory comes from the system one page at a time: the first write to each page of 4 KB
// stops the program while the system finds, clears and maps it. A file of 40 MB read or saved
// into a new buffer meets ten thousand such stops, which cost more than copying its bytes. Backed
// by pages of 2 MB, the same buffer meets twenty.
#pragma once

#include <cstddef>
#include <cstdint>

#include "container/bytes.h"

namespace ramulet {

// Asks the system to back the `size` bytes at `data` with large pages where it can. Only
// advice: the bytes stay as they are, small buffers are left alone, and a system that does not
// offer it changes nothing.
void adviseLargePages(const uint8_t* data, size_t size);

// The same for the room reserved in `buffer`, its whole capacity.
inline void adviseLargePages(const Bytes& buffer) {
    adviseLargePages(buffer.data(), buffer.capacity());
}

// An empty buffer with room for `capacity` bytes, advised as above.
inline Bytes reserveWithLargePages(size_t capacity) {
    Bytes buffer;
    buffer.reserve(capacity);
    adviseLargePages(buffer);
    return buffer;
}

}  // namespace ramulet
