// A name of the project (GBK bytes) as one line of UTF-8 text, and back. `ramulet-cli show`
// prints node texts this way and order files name items this way, so a name copied from one
// matches in the other, and every name, however damaged, comes back to exactly its bytes.
//
// Characters are written as themselves; a backslash as \\, CR, LF and TAB as \r, \n and \t; any
// other control character, DEL, and every byte that starts no GBK character (or one that would
// not convert back to the same bytes) as \xNN.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "container/bytes.h"

namespace ramulet {

std::string escapedName(const Text& name);

// The GBK bytes of an escaped name. A backslash that starts none of the escapes above stands for
// itself. Nullopt when the text is not UTF-8 or holds a character that GBK does not have.
std::optional<Text> unescapedName(std::string_view escaped);

}  // namespace ramulet
