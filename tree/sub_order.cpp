#include "tree/sub_order.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>

namespace ramulet {

namespace {

// Puts `subs` (in table order) into the order of the first occurrences of their ids in
// `idList`; subs without an occurrence follow, still in table order.
void orderByIdList(std::vector<size_t>& subs, const std::vector<SubRecord>& table,
                   const std::vector<int32_t>& idList) {
    if (subs.size() < 2 || idList.empty())
        return;
    std::unordered_map<ObjectId, size_t> firstPlace;
    firstPlace.reserve(idList.size());
    for (size_t i = 0; i < idList.size(); ++i)
        firstPlace.try_emplace(static_cast<ObjectId>(idList[i]), i);
    // (place in idList, sub); a sub whose id is missing sorts after every place.
    std::vector<std::pair<size_t, size_t>> keyed;
    keyed.reserve(subs.size());
    for (const size_t sub : subs) {
        const auto found = firstPlace.find(table[sub].key.id);
        keyed.emplace_back(
            found == firstPlace.end() ? std::numeric_limits<size_t>::max() : found->second, sub);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < subs.size(); ++i)
        subs[i] = keyed[i].second;
}

}  // namespace

std::vector<std::vector<size_t>> shownSubs(const ProgramSection& program) {
    std::unordered_map<ObjectId, std::vector<size_t>> byOwner;
    for (size_t s = 0; s < program.subs.size(); ++s)
        byOwner[program.subs[s].ownerId].push_back(s);

    std::vector<std::vector<size_t>> shown(program.assemblies.size());
    for (size_t a = 0; a < program.assemblies.size(); ++a) {
        // Taken out of the map: a later assembly with the same id finds none.
        const auto owned = byOwner.find(program.assemblies[a].key.id);
        if (owned == byOwner.end())
            continue;
        shown[a] = std::move(owned->second);
        byOwner.erase(owned);
        orderByIdList(shown[a], program.subs, program.assemblies[a].idList);
    }
    return shown;
}

std::vector<size_t> shownSubsOf(const ProgramSection& program, size_t assembly) {
    if (assembly >= program.assemblies.size())
        return {};
    return shownSubsOf(program, assembly, program.assemblies[assembly].idList);
}

std::vector<size_t> shownSubsOf(const ProgramSection& program, size_t assembly,
                                const std::vector<int32_t>& idList) {
    if (assembly >= program.assemblies.size())
        return {};
    const ObjectId id = program.assemblies[assembly].key.id;
    for (size_t earlier = 0; earlier < assembly; ++earlier) {
        if (program.assemblies[earlier].key.id == id)
            return {};
    }
    std::vector<size_t> subs;
    for (size_t s = 0; s < program.subs.size(); ++s) {
        if (program.subs[s].ownerId == id)
            subs.push_back(s);
    }
    orderByIdList(subs, program.subs, idList);
    return subs;
}

}  // namespace ramulet
