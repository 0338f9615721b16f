#include "tree/sub_moves.h"

#include <algorithm>

#include "tree/exchange_sort.h"
#include "tree/item_kinds.h"
#include "tree/move_texts.h"
#include "tree/sub_move_texts.h"
#include "tree/sub_order.h"

namespace ramulet {

namespace {

// The working assembly a top-level node shows, when the node is one: the assemblies are the
// first children of the root, in table order.
std::optional<size_t> assemblyAt(const ProgramSection& working, int item) {
    if (item < 1 || static_cast<size_t>(item) > working.assemblies.size())
        return std::nullopt;
    return static_cast<size_t>(item) - 1;
}

// How a sub's id stands in its assembly: the idList must hold it exactly once and no other sub
// shown under the assembly may have it, or its place in the list is not its place in the tree.
enum class IdStanding { Unique, Missing, Ambiguous };

IdStanding standingOf(ObjectId id, const std::vector<int32_t>& idList,
                      const std::vector<size_t>& shown, const std::vector<SubRecord>& subs) {
    const auto sharing =
        std::count_if(shown.begin(), shown.end(), [&](size_t s) { return subs[s].key.id == id; });
    const auto listed = std::count(idList.begin(), idList.end(), static_cast<int32_t>(id));
    if (sharing > 1 || listed > 1)
        return IdStanding::Ambiguous;
    return listed == 0 ? IdStanding::Missing : IdStanding::Unique;
}

SubDropOutcome refused(const Text& text) {
    return {SubDropOutcome::Result::Refused, text, {}, false, std::nullopt};
}

}  // namespace

bool restoreIdList(ProgramSection& working, const IdListChange& change, bool undo) {
    if (change.assembly >= working.assemblies.size())
        return false;
    std::vector<int32_t>& list = working.assemblies[change.assembly].idList;
    if (list != (undo ? change.after : change.before))
        return false;
    list = undo ? change.before : change.after;
    return true;
}

std::optional<Text> checkSubMovable(int level, TreeNodeTag tag, TreeNodeTag parentTag) {
    if (level == 3 && isProgramItemKind(kindOf(parentTag)))
        return std::nullopt;
    return kindOf(tag) == kKindSub ? movetext::kNoSubMove : movetext::kNoMove;
}

SubDropOutcome dropSub(ProgramSection& working, SubPlace dragged, SubPlace target, bool after) {
    using Result = SubDropOutcome::Result;
    const std::optional<size_t> assembly = assemblyAt(working, dragged.item);
    if (!assembly)
        return refused(movetext::kNoMove);
    AssemblyRecord& owner = working.assemblies[*assembly];
    const std::vector<size_t> shown = shownSubsOf(working, *assembly);
    const int count = static_cast<int>(shown.size());
    if (dragged.sub < 1 || dragged.sub > count)
        return refused(movetext::kNoSiblings);
    const SubRecord& moving = working.subs[shown[dragged.sub - 1]];
    if (auto refusal = checkSubMovable(3, moving.key.id, owner.key.id))
        return refused(*refusal);

    // Only the assembly's own node and its subs are places for its subs; its own node stands
    // for its first sub.
    if (target.item != dragged.item)
        return refused(movetext::kCrossLevel);
    if (target.sub == 0) {
        target.sub = 1;
        after = false;
    }
    if (target.sub < 1 || target.sub > count)
        return refused(movetext::kNoSiblings);
    const int from = dragged.sub;
    if (target.sub == from || (!after && target.sub == from + 1) ||
        (after && target.sub == from - 1)) {
        return {Result::NoMove, {}, target, after, std::nullopt};
    }
    // Moving down before a sub is moving after the sub above it.
    if (from < target.sub && !after) {
        --target.sub;
        after = true;
    }
    const SubRecord& anchor = working.subs[shown[target.sub - 1]];

    switch (standingOf(moving.key.id, owner.idList, shown, working.subs)) {
        case IdStanding::Missing:
            return refused(submovetext::kSubNotListed);
        case IdStanding::Ambiguous:
            return refused(submovetext::kSubIdShared);
        case IdStanding::Unique:
            break;
    }
    switch (standingOf(anchor.key.id, owner.idList, shown, working.subs)) {
        case IdStanding::Missing:
            return refused(submovetext::kTargetNotListed);
        case IdStanding::Ambiguous:
            return refused(submovetext::kSubIdShared);
        case IdStanding::Unique:
            break;
    }

    IdListChange change{*assembly, owner.idList, owner.idList};
    std::vector<int32_t>& list = change.after;
    list.erase(std::find(list.begin(), list.end(), static_cast<int32_t>(moving.key.id)));
    const auto at = std::find(list.begin(), list.end(), static_cast<int32_t>(anchor.key.id));
    list.insert(after ? at + 1 : at, static_cast<int32_t>(moving.key.id));

    const Text report = moveReportText(moving.key.id, moving.name, anchor.key.id, anchor.name);
    owner.idList = change.after;
    return {Result::Moved, report, target, after, std::move(change)};
}

SubSortOutcome sortSubsByNameLength(ProgramSection& working, int item) {
    using Result = SubSortOutcome::Result;
    const std::optional<size_t> assembly = assemblyAt(working, item);
    if (!assembly || !isProgramItemKind(kindOf(working.assemblies[*assembly].key.id)))
        return {Result::Refused, movetext::kNotProgramItem, std::nullopt};
    AssemblyRecord& owner = working.assemblies[*assembly];
    const std::vector<size_t> shown = shownSubsOf(working, *assembly);
    const Text report = submovetext::kSubsSorted + "[" + kindName(kindOf(owner.key.id)) +
                        "]\xa1\xb0" + owner.name + "\xa1\xb1";
    if (shown.size() < 2)
        return {Result::Unchanged, report, std::nullopt};

    // The places in idList that the shown subs hold; they get the sorted ids, every other value
    // stays where it is.
    std::vector<size_t> places;
    for (const size_t s : shown) {
        const ObjectId id = working.subs[s].key.id;
        switch (standingOf(id, owner.idList, shown, working.subs)) {
            case IdStanding::Missing:
                return {Result::Refused, submovetext::kSortNotListed, std::nullopt};
            case IdStanding::Ambiguous:
                return {Result::Refused, submovetext::kSortIdShared, std::nullopt};
            case IdStanding::Unique:
                break;
        }
        places.push_back(static_cast<size_t>(
            std::find(owner.idList.begin(), owner.idList.end(), static_cast<int32_t>(id)) -
            owner.idList.begin()));
    }
    std::vector<size_t> sorted = shown;
    exchangeSort(sorted, [&](size_t s) { return working.subs[s].name.size(); });
    if (sorted == shown)
        return {Result::Unchanged, report, std::nullopt};

    std::sort(places.begin(), places.end());
    IdListChange change{*assembly, owner.idList, owner.idList};
    for (size_t i = 0; i < sorted.size(); ++i)
        change.after[places[i]] = static_cast<int32_t>(working.subs[sorted[i]].key.id);
    owner.idList = change.after;
    return {Result::Sorted, report, std::move(change)};
}

}  // namespace ramulet
