#include "tree/order/name_length_sort.h"

#include <numeric>
#include <utility>

namespace ramulet {

std::vector<size_t> exchangeSortOrder(std::vector<size_t> keys) {
    const size_t n = keys.size();
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    // The exchanges only ever look at the keys at two places, so exchanging places gives
    // exactly the order that exchanging the records would.
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (keys[i] > keys[j]) {
                std::swap(keys[i], keys[j]);
                std::swap(order[i], order[j]);
            }
        }
    }
    return order;
}

}  // namespace ramulet
