// The platform half of the GBK conversion (gbk_win.cpp, gbk_posix.cpp): the system's own tables,
// used exactly. The policies above them are gbk.cpp's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "container/bytes.h"

namespace ramulet::gbk_platform {

// The UTF-16 form of bytes that are all GBK characters; nullopt when any is not.
std::optional<std::u16string> decode(std::string_view gbk);

// The GBK form of a text whose every character GBK has, never a best-fit look-alike; nullopt
// otherwise.
std::optional<Text> encode(std::u16string_view text);

}  // namespace ramulet::gbk_platform
