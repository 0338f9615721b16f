#include "tree/sub_moves.h"

#include <algorithm>
#include <numeric>

#include "tree/item_kinds.h"
#include "tree/move_texts.h"
#include "tree/name_length_sort.h"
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

size_t placeOf(const std::vector<int32_t>& idList, ObjectId id) {
    return static_cast<size_t>(std::find(idList.begin(), idList.end(), static_cast<int32_t>(id)) -
                               idList.begin());
}

SubMove refused(const Text& text) {
    SubMove move;
    move.result = SubMove::Result::Refused;
    move.statusText = text;
    return move;
}

SubSort sortRefused(const Text& text) {
    return {SubSort::Result::Refused, text, std::nullopt};
}

}  // namespace

std::optional<Text> dragRefusalAllowingSubs(int level, TreeNodeTag tag, TreeNodeTag parentTag) {
    if (level == 3 && isProgramItemKind(kindOf(parentTag)))
        return std::nullopt;
    return dragRefusal(level, tag);
}

SubMove decideSubMove(const ProgramSection& working, const SubDrop& drop) {
    using Target = SubDrop::Target;
    const std::optional<size_t> assembly = assemblyAt(working, drop.item);
    if (!assembly)
        return refused(movetext::kNoMove);
    const AssemblyRecord& owner = working.assemblies[*assembly];
    const std::vector<size_t> shown = shownSubsOf(working, *assembly);
    const int count = static_cast<int>(shown.size());
    if (drop.from < 1 || drop.from > count)
        return refused(movetext::kNoSiblings);
    const SubRecord& moving = working.subs[shown[static_cast<size_t>(drop.from - 1)]];
    if (auto refusal = dragRefusalAllowingSubs(3, moving.key.id, owner.key.id))
        return refused(*refusal);

    // Only the assembly's own node and its subs are places for its subs; its own node stands
    // for its first sub.
    SubMove move;
    move.to = drop.to;
    move.after = drop.after;
    if (drop.target == Target::Elsewhere)
        return refused(movetext::kCrossLevel);
    if (drop.target == Target::Parent) {
        move.to = 1;
        move.after = false;
    }
    if (move.to < 1 || move.to > count)
        return refused(movetext::kNoSiblings);
    const int from = drop.from;
    if (move.to == from || (!move.after && move.to == from + 1) ||
        (move.after && move.to == from - 1)) {
        return move;  // already there
    }
    // Moving down before a sub is moving after the sub above it.
    if (from < move.to && !move.after) {
        --move.to;
        move.after = true;
    }
    const SubRecord& anchor = working.subs[shown[static_cast<size_t>(move.to - 1)]];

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

    // In the idList: the dragged id leaves its place, and goes in right before or after the
    // target's id, counted once it has left.
    const size_t source = placeOf(owner.idList, moving.key.id);
    size_t destination = placeOf(owner.idList, anchor.key.id) + (move.after ? 1 : 0);
    if (destination > source)
        --destination;
    // Among the subs shown, the same.
    const auto fromPlace = static_cast<size_t>(from - 1);
    auto toPlace = static_cast<size_t>(move.to - 1) + (move.after ? 1 : 0);
    if (toPlace > fromPlace)
        --toPlace;

    move.result = SubMove::Result::Moved;
    move.statusText = moveReportText(moving.key.id, moving.name, anchor.key.id, anchor.name);
    move.step = EditStep{{OrderScope::Kind::kSubsOfAssembly, *assembly},
                         Reordering::moveOne(owner.idList.size(), source, destination).value(),
                         move.statusText,
                         fromPlace,
                         toPlace};
    return move;
}

SubSort decideSubSort(const ProgramSection& working, int item) {
    const std::optional<size_t> assembly = assemblyAt(working, item);
    if (!assembly || !isProgramItemKind(kindOf(working.assemblies[*assembly].key.id)))
        return sortRefused(movetext::kNotProgramItem);
    const AssemblyRecord& owner = working.assemblies[*assembly];
    const std::vector<size_t> shown = shownSubsOf(working, *assembly);
    const Text report = submovetext::kSubsSorted + ("[" + kindName(kindOf(owner.key.id))) +
                        reporttext::kOpen + owner.name + reporttext::kClose;
    if (shown.size() < 2)
        return {SubSort::Result::Unchanged, report, std::nullopt};

    // The places in idList that the shown subs hold; they get the sorted ids, every other value
    // stays where it is.
    std::vector<size_t> places;
    std::vector<size_t> keys;
    for (const size_t s : shown) {
        const ObjectId id = working.subs[s].key.id;
        switch (standingOf(id, owner.idList, shown, working.subs)) {
            case IdStanding::Missing:
                return sortRefused(submovetext::kSortNotListed);
            case IdStanding::Ambiguous:
                return sortRefused(submovetext::kSortIdShared);
            case IdStanding::Unique:
                break;
        }
        places.push_back(placeOf(owner.idList, id));
        keys.push_back(working.subs[s].name.size());
    }
    const std::vector<size_t> order = exchangeSortOrder(std::move(keys));
    std::vector<size_t> sortedPlaces = places;
    std::sort(sortedPlaces.begin(), sortedPlaces.end());
    // The i-th of the subs' places, in list order, takes the id of the i-th sub sorted.
    std::vector<size_t> sources(owner.idList.size());
    std::iota(sources.begin(), sources.end(), size_t{0});
    for (size_t i = 0; i < order.size(); ++i)
        sources[sortedPlaces[i]] = places[order[i]];
    std::optional<Reordering> change = Reordering::fromSources(std::move(sources));
    if (!change || change->isIdentity())
        return {SubSort::Result::Unchanged, report, std::nullopt};
    return {SubSort::Result::Sorted, report,
            EditStep{{OrderScope::Kind::kSubsOfAssembly, *assembly},
                     std::move(*change),
                     report,
                     std::nullopt,
                     std::nullopt}};
}

}  // namespace ramulet
