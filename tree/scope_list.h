// The list a scope names, as the tree shows it: its items' ids and names in order, and where
// each stands in the stored list that a change of order rewrites.
//
// For the top-level items, the global variables, the data types and the DLL commands the shown
// list is the stored one. An assembly's subs are shown in the order of their ids in its idList
// (sub_order.h); the stored list is the idList, and a sub has a place in it only when its id
// stands there exactly once and no other sub of the assembly has it.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "model/program_section.h"
#include "tree/order_scope.h"

namespace ramulet {

// How an item's id stands in the stored list.
enum class IdStanding { kUnique, kMissing, kAmbiguous };

struct ScopeList {
    std::vector<ObjectId> ids;  // shown order
    std::vector<Text> names;
    std::vector<size_t> storedPlaces;  // valid where standings[i] is kUnique
    std::vector<IdStanding> standings;
    size_t storedSize = 0;  // the length of the stored list
    ObjectId ownerId = 0;   // for subs: the assembly's id

    size_t size() const { return ids.size(); }
};

// The list of `scope` in `working`; nullopt for an assembly place outside the working list. An
// assembly whose subs an earlier assembly with the same id shows has an empty list.
std::optional<ScopeList> scopeList(const ProgramSection& working, const OrderScope& scope);

// The scope of the subs of the assembly with id `assemblyId`: the first working assembly with
// that id.
std::optional<OrderScope> subsScopeOf(const ProgramSection& working, ObjectId assemblyId);

}  // namespace ramulet
