// Windows gives large pages only to memory allocated for them by a process that holds the "lock
// pages in memory" privilege, which a user's program does not: the buffers stay on small pages.
#include "container/large_pages.h"

namespace ramulet {

void adviseLargePages(const uint8_t*, size_t) {}

}  // namespace ramulet
