// The lists whose order the user changes, and what a change of order meant, kept beside the
// change itself so that it can be made again on a file that changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/program_section.h"

namespace ramulet {

// The list a step reorders.
struct OrderScope {
    enum class Kind {
        kTopLevelItems,   // the working assembly list: assemblies, window assemblies, classes
        kSubsOfAssembly,  // one assembly's idList, which orders the subs its node shows
        kGlobals,         // the working global variables
        kDataTypes,       // the working data types
        kDllCommands,     // the working DLL commands
        kWindows,         // the windows of the resource section
        kConstants,       // the constant table's entries the tree shows as constants
        kPictures,        // those it shows as pictures or picture groups
        kSounds,          // those it shows as sounds
    };
    Kind kind = Kind::kTopLevelItems;
    // For kSubsOfAssembly: the assembly's place in the working list when the step was made.
    // Steps are taken back and made again strictly in order, so the place is the same then.
    size_t assembly = 0;

    bool operator==(const OrderScope&) const = default;
};

// How many kinds of list there are: each kind's value is below it.
inline constexpr int kListKindCount = static_cast<int>(OrderScope::Kind::kSounds) + 1;

enum class SortKey {
    kNameLength,  // the automatic sort: the exchange sort by the byte length of the names
    kName,        // by name (list_sort.h)
};

// What a step did, in ids rather than places.
struct StepMeaning {
    enum class Action {
        kMove,     // one item, or a block of several, moved
        kSort,     // the list sorted by `key`
        kArrange,  // the list put into the order of `order` (taking a sort back)
    };
    enum class Place { kBefore, kAfter, kFirst, kLast };
    Action action = Action::kMove;
    // For a list of subs: the id of the assembly whose subs they are.
    ObjectId assemblyId = 0;
    // A move: the moved items in their order (one, or the block that went together), and where
    // they went: before or after `anchor` as the drop rule left the target, or first or last of
    // the list. For one item, `formerPlace` and `formerAnchor` say where it stood before, so
    // that the move can be taken back by meaning too; a block, whose items came from several
    // places, keeps the stored list before it in `order` and is taken back as an arrangement.
    std::vector<ObjectId> moved;
    Place place = Place::kBefore;
    ObjectId anchor = 0;
    Place formerPlace = Place::kFirst;
    ObjectId formerAnchor = 0;
    // A sort: its key. A sort, an arrangement or a block: the values of the stored list before
    // the step
    // (the ids; for subs, the assembly's idList); the step's change applied to them gives the
    // order after it.
    SortKey key = SortKey::kNameLength;
    std::vector<ObjectId> order;

    bool operator==(const StepMeaning&) const = default;
};

}  // namespace ramulet
