// GBK texts on the window side, where Windows keeps text as UTF-16 in wchar_t. The conversion and
// its policies are container/gbk.h's: shown texts never fail, passwords convert exactly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "container/bytes.h"

namespace ramulet {

// The UTF-16 form of a GBK text, up to its first zero byte; a byte that starts no GBK character
// shows as U+FFFD.
std::wstring gbkToWide(const Text& text);

// The GBK form of a UTF-16 text, up to its first zero unit; a character GBK lacks becomes "?".
Text wideToGbk(std::wstring_view text);

// The GBK bytes of a typed password; nullopt when GBK cannot hold every character exactly.
std::optional<Text> passwordFromWide(std::wstring_view typed);

}  // namespace ramulet
