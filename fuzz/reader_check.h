// The byte reader driven by the input itself: each step takes one byte of the input as the next
// operation (a value of any kind, a text, a run of bytes, a mark) and checks the reader's
// promises: it never moves outside the data, a value that does not fit reads as 0 and leaves the
// position where it was, runs and texts are cut at the end. Failures abort.
#pragma once

#include "container/bytes.h"

namespace ramulet::fuzz {

void checkByteReader(ByteView bytes);

}  // namespace ramulet::fuzz
