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
// - then, as the input chooses, one change of order asked of the order engine: of the tree's
//   nodes as the window and the command line ask (a drop of any node onto any node, a key move
//   of any node, a sort under any node), or of a list of any kind directly (drops at positions
//   inside and outside the list, key moves, sorts). A change reorders its list alone; the tree
//   box's way of showing it (reordering the list node's children) gives the tree of the changed
//   model; what is saved reloads with the same order and saves to itself; the history takes it
//   back and makes it again exactly; made again by its meaning on the file as loaded, it gives
//   the same file.
// Bytes that do not split into sections are refused by the program, and end the checks.
void checkLoadAndSave(ByteView plainFile);

}  // namespace ramulet::fuzz
