// The check of the fast reader target: what opening a dropped file and `ramulet-cli show` do
// with any bytes, without a save. A failed check prints what failed and aborts.
#pragma once

#include "container/bytes.h"

namespace ramulet::fuzz {

// Opens the bytes as a dropped file (split, load, refresh) and makes show's text of the tree:
// it is valid UTF-8, and after the information text and its "----" line every node of the tree
// is one line of its own (texts escaped, so that no node breaks or joins lines). Then the
// project's own order file, read back, names every item of every list and changes no order.
// Bytes that do not split into sections are refused by the program, and end the check.
void checkOpenAndShow(ByteView plainFile);

}  // namespace ramulet::fuzz
