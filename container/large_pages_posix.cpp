// Linux backs a range with transparent huge pages where madvise asks for them (the setting most
// systems ship with); the request covers the whole 2 MB pages inside the buffer.
#include <sys/mman.h>

#include <cstdint>

#include "container/large_pages.h"

namespace ramulet {

namespace {

constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
// Below this a buffer holds at most a page or two of 2 MB: not worth the system call.
constexpr size_t kWorthAdvising = size_t{8} << 20;

}  // namespace

void adviseLargePages(const uint8_t* data, size_t size) {
#ifdef MADV_HUGEPAGE
    if (size < kWorthAdvising)
        return;
    const auto begin = reinterpret_cast<uintptr_t>(data);
    const uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t last = (begin + size) & ~(kLargePage - 1);
    if (last > first) {
        // Advice only: a refusal leaves the buffer on small pages, which work all the same.
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#else
    (void)data;
    (void)size;
#endif
}

}  // namespace ramulet
