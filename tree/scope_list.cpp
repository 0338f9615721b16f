/*
 * Builds the ScopeList of an OrderScope from the working section. The flat lists (assemblies,
 * globals, data types, DLL commands) take their ids and names in stored order, and each item's
 * stored place is its own place. An assembly's subs take the order shownSubsOf gives, and each is
 * marked by how its id stands in the owner's idList.
 */
#include "tree/scope_list.h"

#include <algorithm>
#include <unordered_map>

#include "tree/sub_order.h"

namespace ramulet {

namespace {

// Place i of the shown list is place i of the stored one, so every id counts as unique here,
// repeated ids included.
template <class Record>
ScopeList storedAsShown(const std::vector<Record>& records) {
    ScopeList list;
    list.ids.reserve(records.size());
    list.names.reserve(records.size());
    for (const Record& r : records) {
        list.ids.push_back(r.key.id);
        list.names.push_back(r.name);
    }
    list.storedPlaces.resize(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        list.storedPlaces[i] = i;
    list.standings.assign(records.size(), IdStanding::kUnique);
    list.storedSize = records.size();
    return list;
}

std::optional<ScopeList> subsOf(const ProgramSection& working, size_t assembly) {
    if (assembly >= working.assemblies.size())
        return std::nullopt;
    const AssemblyRecord& owner = working.assemblies[assembly];
    // Empty when an earlier assembly with the same id shows the subs.
    const std::vector<size_t> shown = shownSubsOf(working, assembly);
    ScopeList list;
    list.ownerId = owner.key.id;
    // The stored size is the idList's length, which need not match the number of shown subs.
    list.storedSize = owner.idList.size();
    // How often each id is listed, where first, and how many shown subs have it.
    std::unordered_map<int32_t, std::pair<size_t, size_t>> listed;  // id -> (count, first place)
    for (size_t place = 0; place < owner.idList.size(); ++place) {
        auto [entry, added] = listed.try_emplace(owner.idList[place], 0, place);
        ++entry->second.first;
    }
    std::unordered_map<ObjectId, size_t> sharing;
    for (const size_t s : shown)
        ++sharing[working.subs[s].key.id];
    for (const size_t s : shown) {
        const SubRecord& sub = working.subs[s];
        list.ids.push_back(sub.key.id);
        list.names.push_back(sub.name);
        const auto found = listed.find(static_cast<int32_t>(sub.key.id));
        // Ambiguous wins over missing. With idList {7, 9, 7}, a sub with id 7 is ambiguous and one
        // with id 9 is unique at place 1; two shown subs that share an id are ambiguous even when
        // that id is not listed.
        if (sharing[sub.key.id] > 1 || (found != listed.end() && found->second.first > 1)) {
            list.standings.push_back(IdStanding::kAmbiguous);
            list.storedPlaces.push_back(0);
        } else if (found == listed.end()) {
            list.standings.push_back(IdStanding::kMissing);
            list.storedPlaces.push_back(0);
        } else {
            list.standings.push_back(IdStanding::kUnique);
            list.storedPlaces.push_back(found->second.second);
        }
    }
    return list;
}

}  // namespace

std::optional<ScopeList> scopeList(const ProgramSection& working, const OrderScope& scope) {
    switch (scope.kind) {
        case OrderScope::Kind::kTopLevelItems:
            return storedAsShown(working.assemblies);
        case OrderScope::Kind::kSubsOfAssembly:
            return subsOf(working, scope.assembly);
        case OrderScope::Kind::kGlobals:
            return storedAsShown(working.globals);
        case OrderScope::Kind::kDataTypes:
            return storedAsShown(working.dataTypes);
        case OrderScope::Kind::kDllCommands:
            return storedAsShown(working.dllCommands);
    }
    // Reached only for a kind outside the enumerators handled above.
    return std::nullopt;
}

// Searching from the front finds the same assembly that shownSubsOf lets show the subs, since
// later assemblies with that id show none.
std::optional<OrderScope> subsScopeOf(const ProgramSection& working, ObjectId assemblyId) {
    const auto found =
        std::find_if(working.assemblies.begin(), working.assemblies.end(),
                     [&](const AssemblyRecord& a) { return a.key.id == assemblyId; });
    if (found == working.assemblies.end())
        return std::nullopt;
    return OrderScope{OrderScope::Kind::kSubsOfAssembly,
                      static_cast<size_t>(found - working.assemblies.begin())};
}

}  // namespace ramulet
