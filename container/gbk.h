// GBK (code page 936), the encoding of every text inside a source file, to and from Unicode. This
// is the one place where the program converts it, with two policies:
//
// - Shown texts never fail. A byte that starts no GBK character becomes U+FFFD, one per byte, so
//   a damaged name still shows where it is damaged; a character GBK lacks becomes "?".
// - Exact conversion, for passwords and the program's own texts: every character has its own GBK
//   form or the whole text is refused. Nothing is replaced or mapped to a look-alike, so a typed
//   password gives the same key bytes in the window and on the command line, on every system.
//
// Windows converts with code page 936, other systems with iconv's CP936; both agree on GBK
// proper. The user-defined areas, which Windows maps to the private use area and iconv rejects,
// count as no characters on both, so that the two never disagree about what converts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "container/bytes.h"

namespace ramulet {

// Shown texts. The whole text is converted, zero bytes included.
std::u16string gbkToUtf16(std::string_view gbk);
std::string gbkToUtf8(std::string_view gbk);
Text utf16ToGbk(std::u16string_view text);

// Exact conversion: nullopt when a character has no GBK form (or the UTF-8 is malformed).
std::optional<Text> utf16ToGbkExact(std::u16string_view text);
std::optional<Text> utf8ToGbkExact(std::string_view utf8);

// The GBK bytes of a typed password, which the check text and the key are made from: exact, and
// every copy made on the way is wiped. The empty password is a password (no bytes).
std::optional<Text> passwordToGbk(std::u16string_view typed);
std::optional<Text> passwordToGbk(std::string_view typedUtf8);

}  // namespace ramulet
