#include "tree/name_length_sort.h"

#include <numeric>
#include <utility>

namespace ramulet {

std::vector<size_t> nameLengthSortOrder(const std::vector<AssemblyRecord>& assemblies) {
    const size_t n = assemblies.size();
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    // The exchanges only ever look at the keys at two places, so exchanging places gives
    // exactly the order that exchanging the records would.
    std::vector<size_t> keys(n);
    for (size_t i = 0; i < n; ++i)
        keys[i] = assemblies[i].name.size();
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
