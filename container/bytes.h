// Byte strings and GBK texts as the whole program passes them around.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ramulet {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

// Texts inside source files are GBK (code page 936) byte strings. They are kept, measured and
// compared as bytes; only the user interface converts them.
using Text = std::string;

inline ByteView asBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline Text toText(ByteView bytes) {
    return Text(bytes.begin(), bytes.end());
}

// The text of a byte string: everything before its first zero byte.
inline Text textUpToZero(ByteView bytes) {
    // memchr: the library's search goes through many bytes at a time.
    const void* zero = bytes.empty() ? nullptr : std::memchr(bytes.data(), 0, bytes.size());
    const size_t n = zero != nullptr
                         ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - bytes.data())
                         : bytes.size();
    return Text(reinterpret_cast<const char*>(bytes.data()), n);
}

}  // namespace ramulet
