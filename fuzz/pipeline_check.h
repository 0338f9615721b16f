// The checks both fuzz targets apply to a plain source file. A failed check prints what failed
// and aborts, which libFuzzer reports as a finding and the replay program as a crash.
#pragma once

#include "container/bytes.h"

namespace ramulet::fuzz {

// Everything a dropped file goes through (split, load, refresh) and then:
// - a second refresh shows the same tree and information text;
// - the saved file loads again and saves to exactly its own bytes;
// - one drop among the top-level nodes, at positions the input chooses (one past the end
//   included), changes the tree as a rebuild from the model would show it, and what is saved
//   after it reloads with the same order and saves to itself;
// - the automatic sort does the same.
// Bytes that do not split into sections are refused by the program, and end the checks.
void checkLoadAndSave(ByteView plainFile);

}  // namespace ramulet::fuzz
