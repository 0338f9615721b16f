#include "tree/program_items.h"

#include <utility>

namespace ramulet {

void sortAssembliesByNameLength(std::vector<AssemblyRecord>& assemblies) {
    const size_t n = assemblies.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (assemblies[i].name.size() > assemblies[j].name.size()) {
                std::swap(assemblies[i], assemblies[j]);
            }
        }
    }
}

}  // namespace ramulet
