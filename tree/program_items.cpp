#include "tree/program_items.h"

#include <algorithm>

#include "tree/move_texts.h"
#include "tree/name_length_sort.h"
#include "tree/reordering.h"

namespace ramulet {

std::optional<Text> moveAssemblyRecord(std::vector<AssemblyRecord>& assemblies, int from, int to,
                                       bool after) {
    const int n = static_cast<int>(assemblies.size());
    if (to > n || to < 1 || from < 1 || from > n)
        return movetext::kMoveFailed;
    // The position, counted before the move, in front of which the record goes; n + 1 is the
    // end. Rotating the range between the two places moves the record whole, the others keep
    // their order.
    const int before = after ? to + 1 : to;
    const auto at = [&](int position) { return assemblies.begin() + (position - 1); };
    if (before < from) {
        std::rotate(at(before), at(from), at(from) + 1);
    } else if (before > from + 1) {
        std::rotate(at(from), at(from) + 1, at(before));
    }
    return std::nullopt;
}

void sortAssembliesByNameLength(std::vector<AssemblyRecord>& assemblies) {
    if (const std::optional<Reordering> order =
            Reordering::fromSources(nameLengthSortOrder(assemblies)))
        order->applyTo(assemblies);
}

}  // namespace ramulet
