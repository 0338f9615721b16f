// The sorts of every list: by the byte length of the names (the automatic sort's exchange sort,
// name_length_sort.h) or by name.
//
// Name order: the names' GBK bytes compared as unsigned bytes, with the single-byte letters A-Z
// taken as a-z (never the second byte of a double-byte character), a name before any longer
// name it begins; names equal after that by their raw bytes; names still equal keep their
// order. GB2312 places its 3,755 level-1 characters in pinyin order, so for them this is
// pinyin order.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "container/bytes.h"
#include "tree/order/order_scope.h"

namespace ramulet {

// Whether `a` comes before `b` in name order (false for names that keep their order).
bool nameBefore(std::string_view a, std::string_view b);

// Entry i of the sorted order is entry result[i] of `names`.
std::vector<size_t> sortOrder(const std::vector<Text>& names, SortKey key);

}  // namespace ramulet
