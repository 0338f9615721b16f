// The check that a save loses nothing of a damaged file: every section that the open classed
// not understood or cut off is written back byte for byte, head and payload, and the saved file
// opens with exactly those sections damaged (a section read whole stays whole, a wrong checksum
// is mended). A failed check prints what failed and aborts.
#pragma once

#include "container/bytes.h"
#include "tree/open_project.h"

namespace ramulet::fuzz {

// `opened` is the open of `plainFile`; `saved` its save without moves.
void checkDamagedSectionsKeptAsRead(ByteView plainFile, const OpenedProject& opened,
                                    const Bytes& saved);

}  // namespace ramulet::fuzz
