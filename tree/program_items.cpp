/*
 * Sorts the assemblies in place, shortest name first, by the reordering that nameLengthSortOrder
 * gives.
 */
#include "tree/program_items.h"

#include <optional>

#include "tree/name_length_sort.h"
#include "tree/reordering.h"

namespace ramulet {

void sortAssembliesByNameLength(std::vector<AssemblyRecord>& assemblies) {
    // Without a reordering, nothing is applied.
    if (const std::optional<Reordering> order =
            Reordering::fromSources(nameLengthSortOrder(assemblies)))
        order->applyTo(assemblies);
}

}  // namespace ramulet
