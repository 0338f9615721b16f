/*
 * Gives the default shown change of a list source, finds the sub-list scope of an assembly by id,
 * and turns a new shown order into a change of the stored list. shownPlacesChange keeps every
 * stored place that no shown item holds and refills only the shown items' places.
 */
#include "tree/order/list_source.h"

#include <algorithm>
#include <numeric>

namespace ramulet {

// The default assumes the shown list is the stored list, so the stored change is also the shown
// one.
std::optional<Reordering> ListSource::shownChange(const ProjectModel&, const OrderScope&,
                                                  const Reordering& applied) const {
    return applied;
}

std::optional<OrderScope> subsScopeOf(const ProgramSection& working, ObjectId assemblyId) {
    const auto found =
        std::find_if(working.assemblies.begin(), working.assemblies.end(),
                     [&](const AssemblyRecord& a) { return a.key.id == assemblyId; });
    if (found == working.assemblies.end())
        return std::nullopt;
    // The scope's place is the assembly's index in the working list; with repeated ids only the
    // first counts.
    return OrderScope{OrderScope::Kind::kSubsOfAssembly,
                      static_cast<size_t>(found - working.assemblies.begin())};
}

std::optional<Reordering> shownPlacesChange(const OrderList& list,
                                            const std::vector<size_t>& shownOrder) {
    if (shownOrder.size() != list.size())
        return std::nullopt;
    // The shown items' own stored places, ascending, are the slots the new shown order fills in
    // turn. For example, storedPlaces {3,0,4}, storedSize 5 and shownOrder {2,0,1} fill slots 0, 3
    // and 4 with sources 4, 3 and 0, giving sources {4,1,2,3,0}.
    std::vector<size_t> sortedPlaces = list.storedPlaces;
    std::sort(sortedPlaces.begin(), sortedPlaces.end());
    std::vector<size_t> sources(list.storedSize);
    std::iota(sources.begin(), sources.end(), size_t{0});
    for (size_t i = 0; i < shownOrder.size(); ++i) {
        // Out-of-range places or shown indexes give nullopt instead of indexing past either
        // vector.
        if (sortedPlaces[i] >= sources.size() || shownOrder[i] >= list.size())
            return std::nullopt;
        sources[sortedPlaces[i]] = list.storedPlaces[shownOrder[i]];
    }
    return Reordering::fromSources(std::move(sources));
}

}  // namespace ramulet
