// Checks of the text conversions (GBK, UTF-8, UTF-16) on any bytes: what converts exactly comes
// back exactly, and nothing fails or reads past its input.
#pragma once

#include "container/bytes.h"

namespace ramulet::fuzz {

// Aborts with a message when a check fails.
void checkTextConversions(ByteView bytes);

}  // namespace ramulet::fuzz
