// Moving some records of a list to the end of another list, for setting items apart: the
// records are moved, never copied, and those that stay keep their order.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace ramulet {

// Appends list[order[0]], list[order[1]], ... to `apart` and closes the gaps they leave in
// `list`. The indexes in `order` are distinct and inside `list`.
template <class Record>
void moveRecordsApartInOrder(std::vector<Record>& list, std::vector<Record>& apart,
                             const std::vector<size_t>& order) {
    if (order.empty())
        return;
    std::vector<bool> moved(list.size());
    apart.reserve(apart.size() + order.size());
    for (const size_t i : order) {
        apart.push_back(std::move(list[i]));
        moved[i] = true;
    }
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (moved[i])
            continue;
        if (kept != i)
            list[kept] = std::move(list[i]);
        ++kept;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
}

// Appends the selected records to `apart` in the order they have in `list`.
template <class Record>
void moveRecordsApart(std::vector<Record>& list, std::vector<Record>& apart,
                      const std::vector<bool>& selected) {
    std::vector<size_t> order;
    for (size_t i = 0; i < list.size(); ++i) {
        if (selected[i])
            order.push_back(i);
    }
    moveRecordsApartInOrder(list, apart, order);
}

}  // namespace ramulet
