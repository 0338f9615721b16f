// The text that `ramulet-cli show` prints: the information text, a line "----", then one line
// per tree node. Everything is UTF-8.
#pragma once

#include <string>

#include "tree/tree_builder.h"

namespace ramulet {

// A node text made printable on one line: the GBK text as UTF-8 (a byte that starts no GBK
// character as U+FFFD), then CR, LF and TAB as \r, \n, \t and any other control character and
// DEL as \xNN.
std::string printableNodeText(const Text& text);

// "image<TAB>0x%08x<TAB>text", indented by two spaces per level below the root.
std::string describeTree(const ProgramTreeContent& content);

}  // namespace ramulet
