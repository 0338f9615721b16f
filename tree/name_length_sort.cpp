#include "tree/name_length_sort.h"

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

std::vector<size_t> nameLengthSortOrder(const std::vector<AssemblyRecord>& assemblies) {
    std::vector<size_t> keys;
    keys.reserve(assemblies.size());
    for (const AssemblyRecord& a : assemblies)
        keys.push_back(a.name.size());
    return exchangeSortOrder(std::move(keys));
}

}  // namespace ramulet
