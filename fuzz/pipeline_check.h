// The checks both fuzz targets apply to a plain source file. A failed check prints what failed
// and aborts, which libFuzzer reports as a finding and the replay program as a crash.
#pragma once

#include "container/bytes.h"

namespace ramulet::fuzz {

// Everything a dropped file goes through (split, load, refresh) and then:
// - every sub and DLL command body held as its stored bytes writes back as those bytes
//   when parsed;
// - a second refresh shows the same tree and information text;
// - the saved file loads again and saves to exactly its own bytes;
// - then, as the input chooses, either one drop among the top-level nodes, at positions the
//   input chooses (the root and one past the end included), which changes the tree as a rebuild
//   from the moved model shows it, and after which what is saved reloads with the same order
//   and saves to itself; or the automatic sort, with the same checks of what is saved; or one
//   move or sort of the order engine on any list (program items, an assembly's subs, global
//   variables, data types, DLL commands), which reorders that list alone, is taken back and
//   made again exactly, and made again by its meaning on the file as loaded gives the same file.
// Bytes that do not split into sections are refused by the program, and end the checks.
void checkLoadAndSave(ByteView plainFile);

}  // namespace ramulet::fuzz
