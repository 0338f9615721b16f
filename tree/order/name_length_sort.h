// The order of the sorts by name length: by the byte length of the names, shortest first, as
// the exchange sort of the automatic sort makes it.
#pragma once

#include <cstddef>
#include <vector>

namespace ramulet {

// Entry i of the sorted order is entry result[i] of `keys`. For i from the first place to the
// last, and j from the place after i to the last, the entries at i and j are exchanged when the
// key at i is greater than the key at j; equal keys are never exchanged with each other, but one
// may be carried past another by an exchange with a third: keys 2, 2, 1 end as the third, the
// second, the first.
std::vector<size_t> exchangeSortOrder(std::vector<size_t> keys);

}  // namespace ramulet
