// Where a saved file holds an assembly's idList, found in the bytes themselves: for checking
// that a sub move or a sub sort changes nothing but those values.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "container/bytes.h"

namespace ramulet {

// An idList as a file stores it: int32 byte length, then the int32 values, little-endian.
inline Bytes idListBytes(const std::vector<int32_t>& values) {
    Bytes out;
    const auto put = [&](uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<uint8_t>(v >> shift));
    };
    put(static_cast<uint32_t>(4 * values.size()));
    for (const int32_t v : values)
        put(static_cast<uint32_t>(v));
    return out;
}

// `file` with the stored idList `before` overwritten by `after` (of the same length): what a
// file that differs only in those values looks like. nullopt when `before` is not stored
// exactly once, so that the place is not in doubt.
inline std::optional<Bytes> withIdListReplaced(const Bytes& file,
                                               const std::vector<int32_t>& before,
                                               const std::vector<int32_t>& after) {
    const Bytes old = idListBytes(before);
    const Bytes replacement = idListBytes(after);
    const auto found = std::search(file.begin(), file.end(), old.begin(), old.end());
    if (found == file.end() || old.size() != replacement.size() ||
        std::search(found + 1, file.end(), old.begin(), old.end()) != file.end()) {
        return std::nullopt;
    }
    Bytes out = file;
    std::copy(replacement.begin(), replacement.end(), out.begin() + (found - file.begin()));
    return out;
}

}  // namespace ramulet
