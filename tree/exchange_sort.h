// The exchange sort that both automatic sorts use (the top-level items, one assembly's subs).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace ramulet {

// For i from the first entry to the last, for every later entry j: when the key of entry i is
// greater than the key of entry j, the two change places. Keys are taken afresh at each
// comparison. Equal keys are never exchanged with each other, but a swap with a third entry can
// carry one past another, so the result is exactly what these steps give: keys 2, 2, 1 in the
// entries P, Q, R end as R, Q, P.
template <class T, class KeyOf>
void exchangeSort(std::vector<T>& entries, KeyOf keyOf) {
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (keyOf(entries[i]) > keyOf(entries[j])) {
                using std::swap;
                swap(entries[i], entries[j]);
            }
        }
    }
}

}  // namespace ramulet
