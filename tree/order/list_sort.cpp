#include "tree/order/list_sort.h"

#include <algorithm>
#include <numeric>

#include "tree/order/name_length_sort.h"

namespace ramulet {

namespace {

// The name with its single-byte capitals made small; a lead byte carries its second byte along
// unchanged.
Text foldedName(std::string_view name) {
    Text folded(name);
    for (size_t i = 0; i < folded.size(); ++i) {
        const auto byte = static_cast<unsigned char>(folded[i]);
        if (byte >= 0x80)
            ++i;
        else if (byte >= 'A' && byte <= 'Z')
            folded[i] = static_cast<char>(byte - 'A' + 'a');
    }
    return folded;
}

}  // namespace

bool nameBefore(std::string_view a, std::string_view b) {
    // std::string compares its chars as unsigned bytes, and a prefix first.
    const int folded = foldedName(a).compare(foldedName(b));
    if (folded != 0)
        return folded < 0;
    return a.compare(b) < 0;
}

std::vector<size_t> sortOrder(const std::vector<Text>& names, SortKey key) {
    if (key == SortKey::kNameLength) {
        std::vector<size_t> lengths;
        lengths.reserve(names.size());
        for (const Text& name : names)
            lengths.push_back(name.size());
        return exchangeSortOrder(std::move(lengths));
    }
    std::vector<Text> folded;
    folded.reserve(names.size());
    for (const Text& name : names)
        folded.push_back(foldedName(name));
    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int byFolded = folded[a].compare(folded[b]);
        return byFolded != 0 ? byFolded < 0 : names[a].compare(names[b]) < 0;
    });
    return order;
}

}  // namespace ramulet
