#include "container/shared_bytes.h"

namespace ramulet {

// Out of line: inlined into a caller that cuts the bytes from a larger buffer, GCC 12's bounds
// analysis reports a free of memory that was never allocated.
SharedBytes SharedBytes::copyOf(ByteView bytes) {
    return SharedBytes(Bytes(bytes.begin(), bytes.end()));
}

}  // namespace ramulet
