#include "tree/sub_order.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace ramulet {

namespace {

// (id, index) pairs sorted by id, each id once with its first index: a lookup table that is one
// allocation and a binary search, where the tables are rebuilt for every refresh.
using FirstIndexes = std::vector<std::pair<ObjectId, size_t>>;

// `pairs` (id, index), in index order, made into FirstIndexes.
void keepFirstOfEachId(FirstIndexes& pairs) {
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                pairs.end());
}

constexpr size_t kNowhere = std::numeric_limits<size_t>::max();

size_t firstIndexOf(const FirstIndexes& table, ObjectId id) {
    const auto it =
        std::lower_bound(table.begin(), table.end(), std::pair<ObjectId, size_t>{id, 0});
    return it != table.end() && it->first == id ? it->second : kNowhere;
}

// Lists reused from one assembly to the next, so that ordering thousands of small assemblies
// allocates nothing after the first.
struct OrderScratch {
    FirstIndexes firstPlace;
    std::vector<std::pair<size_t, size_t>> keyed;
};

// Puts `subs` (in table order) into the order of the first occurrences of their ids in
// `idList`; subs without an occurrence follow, still in table order.
void orderByIdList(std::vector<size_t>& subs, const std::vector<SubRecord>& table,
                   const std::vector<int32_t>& idList, OrderScratch& scratch) {
    if (subs.size() < 2 || idList.empty())
        return;
    FirstIndexes& firstPlace = scratch.firstPlace;
    firstPlace.clear();
    for (size_t i = 0; i < idList.size(); ++i)
        firstPlace.emplace_back(static_cast<ObjectId>(idList[i]), i);
    keepFirstOfEachId(firstPlace);
    // (place in idList, sub); a sub whose id is missing sorts after every place. Subs are
    // distinct and in table order, so sorting the pairs keeps the table order among equal places.
    auto& keyed = scratch.keyed;
    keyed.clear();
    for (const size_t sub : subs)
        keyed.emplace_back(firstIndexOf(firstPlace, table[sub].key.id), sub);
    if (!std::is_sorted(keyed.begin(), keyed.end()))
        std::sort(keyed.begin(), keyed.end());
    for (size_t i = 0; i < subs.size(); ++i)
        subs[i] = keyed[i].second;
}

}  // namespace

std::vector<std::vector<size_t>> shownSubs(const ProgramSection& program) {
    // The first assembly of each id shows that id's subs.
    FirstIndexes assemblyOfId;
    assemblyOfId.reserve(program.assemblies.size());
    for (size_t a = 0; a < program.assemblies.size(); ++a)
        assemblyOfId.emplace_back(program.assemblies[a].key.id, a);
    keepFirstOfEachId(assemblyOfId);

    // Each sub's assembly, then every assembly's list at its final size, filled in table order.
    std::vector<size_t> assemblyOfSub(program.subs.size());
    std::vector<size_t> count(program.assemblies.size());
    for (size_t s = 0; s < program.subs.size(); ++s) {
        // The subs of one owner mostly follow each other: the search is made once for them.
        const ObjectId owner = program.subs[s].ownerId;
        assemblyOfSub[s] = s > 0 && program.subs[s - 1].ownerId == owner
                               ? assemblyOfSub[s - 1]
                               : firstIndexOf(assemblyOfId, owner);
        if (assemblyOfSub[s] != kNowhere)
            ++count[assemblyOfSub[s]];
    }
    std::vector<std::vector<size_t>> shown(program.assemblies.size());
    for (size_t a = 0; a < shown.size(); ++a)
        shown[a].reserve(count[a]);
    for (size_t s = 0; s < program.subs.size(); ++s) {
        if (assemblyOfSub[s] != kNowhere)
            shown[assemblyOfSub[s]].push_back(s);
    }
    OrderScratch scratch;
    for (size_t a = 0; a < shown.size(); ++a)
        orderByIdList(shown[a], program.subs, program.assemblies[a].idList, scratch);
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
    OrderScratch scratch;
    orderByIdList(subs, program.subs, idList, scratch);
    return subs;
}

}  // namespace ramulet
