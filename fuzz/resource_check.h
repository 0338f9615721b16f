// Checks of the resource section's reader and writer on the sections of any file: a sound
// section writes back to its own bytes in its order as read, and with both of its lists reversed
// it writes a payload that reads back sound, in that reversed order, with the same records.
#pragma once

#include "container/bytes.h"

namespace ramulet::fuzz {

// Aborts with a message when a check fails.
void checkResourceSections(ByteView plainFile);

}  // namespace ramulet::fuzz
