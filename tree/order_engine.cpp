/*
 * Decides moves, key moves and sorts on one scope's list without changing the model. Each decide
 * function reads the list through scopeList, checks the move rules, and returns an OrderOutcome
 * that is refused, unchanged, or changed with an EditStep. The step's Reordering spans the whole
 * stored list (storedSize and storedPlaces), while its focus places and meaning speak of shown
 * places and ids, so that a step can be taken back by inverseStep or made again by id.
 * sortStatusText turns a sort's outcome into the status line.
 */
#include "tree/order_engine.h"

#include <algorithm>
#include <numeric>

#include "tree/edit_texts.h"
#include "tree/item_kinds.h"
#include "tree/list_sort.h"
#include "tree/move_rule.h"
#include "tree/move_texts.h"
#include "tree/order_texts.h"
#include "tree/scope_list.h"
#include "tree/sub_move_texts.h"
#include "tree/tree_builder.h"

namespace ramulet {

namespace {

using Kind = OrderScope::Kind;
using Place = StepMeaning::Place;

// The report is the refusal's own text, and the kind is kept so callers can tell refusals apart.
OrderOutcome refused(MoveRefusal kind) {
    OrderOutcome outcome;
    outcome.result = OrderOutcome::Result::kRefused;
    outcome.report = refusalText(kind);
    outcome.refusal = kind;
    return outcome;
}

// The values of the stored list a step of `scope` reorders.
std::vector<ObjectId> storedIds(const ProgramSection& working, const OrderScope& scope,
                                const ScopeList& list) {
    // For subs, the stored list is the assembly's idList, with each int32 value converted to an
    // ObjectId; other scopes use the list's own ids.
    if (scope.kind != Kind::kSubsOfAssembly)
        return list.ids;
    const std::vector<int32_t>& idList = working.assemblies[scope.assembly].idList;
    std::vector<ObjectId> ids;
    ids.reserve(idList.size());
    for (const int32_t id : idList)
        ids.push_back(static_cast<ObjectId>(id));
    return ids;
}

Text sortReport(const ProgramSection& working, const OrderScope& scope, SortKey key) {
    const bool byName = key == SortKey::kName;
    switch (scope.kind) {
        case Kind::kTopLevelItems:
            // The top-level sort by length uses the edit report text alone, with no section name.
            return byName ? ordertext::kItems.gbk() + ordertext::kSortedByName
                          : Text(edittext::kSortReport);
        case Kind::kSubsOfAssembly: {
            const AssemblyRecord& owner = working.assemblies[scope.assembly];
            // The sort text, then "[", the owner's kind name, and its name in report brackets.
            return (byName ? ordertext::kSubsSortedByName : submovetext::kSubsSorted) +
                   ("[" + kindName(kindOf(owner.key.id))) + reporttext::kOpen + owner.name +
                   reporttext::kClose;
        }
        case Kind::kGlobals:
            return nodetext::kGlobals.gbk() +
                   (byName ? ordertext::kSortedByName : ordertext::kSortedByLength);
        case Kind::kDataTypes:
            return nodetext::kDataTypes.gbk() +
                   (byName ? ordertext::kSortedByName : ordertext::kSortedByLength);
        case Kind::kDllCommands:
            return nodetext::kDllCommands.gbk() +
                   (byName ? ordertext::kSortedByName : ordertext::kSortedByLength);
    }
    // Reached only by a kind not handled above; it gives an empty report.
    return {};
}

// Picks the first or last refusal for the scope's kind; dll commands and any unlisted kind share
// the last return.
MoveRefusal endRefusal(const OrderScope& scope, bool first) {
    switch (scope.kind) {
        case Kind::kTopLevelItems:
            return first ? MoveRefusal::kFirstItem : MoveRefusal::kLastItem;
        case Kind::kSubsOfAssembly:
            return first ? MoveRefusal::kFirstSub : MoveRefusal::kLastSub;
        case Kind::kGlobals:
            return first ? MoveRefusal::kFirstGlobal : MoveRefusal::kLastGlobal;
        case Kind::kDataTypes:
            return first ? MoveRefusal::kFirstDataType : MoveRefusal::kLastDataType;
        case Kind::kDllCommands:
            break;
    }
    return first ? MoveRefusal::kFirstDllCommand : MoveRefusal::kLastDllCommand;
}

// A move decided on the list; `place` says what the caller asked for when it was first or last.
OrderOutcome decideMoveOn(const OrderScope& scope, const ScopeList& list, const ListDrop& drop,
                          std::optional<Place> end) {
    const int count = static_cast<int>(list.size());
    // drop.from is 1-based; a place outside 1..count is refused before anything is indexed.
    if (drop.from < 1 || drop.from > count)
        return refused(MoveRefusal::kNoSuchPosition);
    const auto fromPlace = static_cast<size_t>(drop.from - 1);
    if (auto refusal = draggedRefusal(scope, list, fromPlace))
        return refused(*refusal);
    const NormalisedDrop normal = normaliseDrop(drop, count);
    if (normal.result == NormalisedDrop::Result::kRefused)
        return refused(*normal.refusalKind);
    OrderOutcome outcome;
    outcome.to = normal.to;
    outcome.after = normal.after;
    // A drop that changes nothing returns with to and after set and no step.
    if (normal.result == NormalisedDrop::Result::kAlreadyThere)
        return outcome;
    const auto anchorPlace = static_cast<size_t>(normal.to - 1);
    if (auto refusal = anchorRefusal(scope, list, fromPlace, anchorPlace))
        return refused(*refusal);

    // In the stored list the item leaves its place and goes in right before or after the
    // anchor, counted once it has left; among the items shown, the same.
    const size_t source = list.storedPlaces[fromPlace];
    // For example, shown items at stored places [0, 2, 5], moving shown 0 after shown 2:
    // destination 5+1=6, which is beyond source 0, so 5; shownTo 2+1=3, which is beyond 0, so 2.
    size_t destination = list.storedPlaces[anchorPlace] + (normal.after ? 1 : 0);
    if (destination > source)
        --destination;
    size_t shownTo = anchorPlace + (normal.after ? 1 : 0);
    if (shownTo > fromPlace)
        --shownTo;

    StepMeaning meaning;
    meaning.action = StepMeaning::Action::kMove;
    meaning.assemblyId = list.ownerId;
    meaning.moved = list.ids[fromPlace];
    meaning.anchor = list.ids[anchorPlace];
    // A drop onto the parent means first; a key move's end overrides before or after; otherwise
    // the drop's side decides.
    meaning.place = normal.ontoParent ? Place::kFirst
                                      : end.value_or(normal.after ? Place::kAfter : Place::kBefore);
    // The former place and anchor record where the item stood, so that inverseStep can swap them
    // in to take the move back.
    if (fromPlace == 0) {
        meaning.formerPlace = Place::kFirst;
    } else {
        meaning.formerPlace = Place::kAfter;
        meaning.formerAnchor = list.ids[fromPlace - 1];
    }

    outcome.result = OrderOutcome::Result::kChanged;
    outcome.report = moveReportText(meaning.moved, list.names[fromPlace], meaning.anchor,
                                    list.names[anchorPlace]);
    // The focus goes from the shown place it left to the shown place it reaches.
    outcome.step =
        EditStep{scope,          Reordering::moveOne(list.storedSize, source, destination).value(),
                 outcome.report, fromPlace,
                 shownTo,        std::move(meaning)};
    return outcome;
}

}  // namespace

OrderOutcome decideMove(const ProgramSection& working, const OrderScope& scope,
                        const ListDrop& drop) {
    const std::optional<ScopeList> list = scopeList(working, scope);
    if (!list)
        return refused(MoveRefusal::kCannotMove);
    return decideMoveOn(scope, *list, drop, std::nullopt);
}

OrderOutcome decideKeyMove(const ProgramSection& working, const OrderScope& scope, int from,
                           KeyMove move, int places) {
    const std::optional<ScopeList> list = scopeList(working, scope);
    if (!list)
        return refused(MoveRefusal::kCannotMove);
    const int count = static_cast<int>(list->size());
    if (from < 1 || from > count || places < 1)
        return refused(MoveRefusal::kNoSuchPosition);
    places = std::min(places, count);  // no further than the list's end, and no overflow
    // kFirst counts as up and kLast as down, so both are refused at the end they would already
    // stand at.
    const bool up = move == KeyMove::kUp || move == KeyMove::kFirst;
    if ((up && from == 1) || (!up && from == count))
        return refused(endRefusal(scope, up));
    using Target = ListDrop::Target;
    switch (move) {
        case KeyMove::kUp:
            // Up goes before the item places above it, stopping at 1; for example, from 5 with
            // places 2 drops before 3.
            return decideMoveOn(scope, *list,
                                {from, Target::Sibling, std::max(1, from - places), false},
                                std::nullopt);
        case KeyMove::kDown:
            // Down goes after the item places below it, stopping at count.
            return decideMoveOn(scope, *list,
                                {from, Target::Sibling, std::min(count, from + places), true},
                                std::nullopt);
        case KeyMove::kFirst:
            // First is a drop onto the parent at 0 rather than before item 1.
            return decideMoveOn(scope, *list, {from, Target::Parent, 0, false}, Place::kFirst);
        case KeyMove::kLast:
            break;
    }
    // Last goes after the last item.
    return decideMoveOn(scope, *list, {from, Target::Sibling, count, true}, Place::kLast);
}

OrderOutcome decideSort(const ProgramSection& working, const OrderScope& scope, SortKey key) {
    const std::optional<ScopeList> list = scopeList(working, scope);
    if (!list) {
        // With no list, a subs scope is refused as not a program item, and any other scope as not
        // movable.
        return refused(scope.kind == Kind::kSubsOfAssembly ? MoveRefusal::kNotProgramItem
                                                           : MoveRefusal::kCannotMove);
    }
    if (scope.kind == Kind::kSubsOfAssembly && !isProgramItemKind(kindOf(list->ownerId)))
        return refused(MoveRefusal::kNotProgramItem);
    OrderOutcome outcome;
    outcome.report = sortReport(working, scope, key);
    outcome.sortedBy = key;
    // Fewer than two items cannot change order; the outcome keeps its report and has no step.
    if (list->size() < 2)
        return outcome;
    if (auto refusal = sortRefusal(scope, *list))
        return refused(*refusal);

    const std::vector<size_t> order = sortOrder(list->names, key);
    // The i-th of the items' stored places, in stored order, takes the i-th item sorted; every
    // other value of the stored list stays where it is.
    std::vector<size_t> sortedPlaces = list->storedPlaces;
    std::sort(sortedPlaces.begin(), sortedPlaces.end());
    std::vector<size_t> sources(list->storedSize);
    std::iota(sources.begin(), sources.end(), size_t{0});
    // For example, storedPlaces [4, 1] with order [0, 1]: sortedPlaces [1, 4], sources[1]=4 and
    // sources[4]=1, so the two entries swap and the rest stay put.
    for (size_t i = 0; i < order.size(); ++i)
        sources[sortedPlaces[i]] = list->storedPlaces[order[i]];
    std::optional<Reordering> change = Reordering::fromSources(std::move(sources));
    // A sort that leaves every place as it was is reported as unchanged.
    if (!change || change->isIdentity())
        return outcome;

    StepMeaning meaning;
    meaning.action = StepMeaning::Action::kSort;
    meaning.assemblyId = list->ownerId;
    meaning.key = key;
    // The stored values before the step, so the order can be rebuilt later by applying the change.
    meaning.order = storedIds(working, scope, *list);
    std::optional<size_t> focus;
    // Only the top-level sort sets a focus, to place 0 both before and after.
    if (scope.kind == Kind::kTopLevelItems)
        focus = 0;
    outcome.result = OrderOutcome::Result::kChanged;
    outcome.step =
        EditStep{scope, std::move(*change), outcome.report, focus, focus, std::move(meaning)};
    return outcome;
}

Text sortStatusText(const OrderOutcome& outcome, const OrderScope& scope) {
    const bool changed = outcome.result == OrderOutcome::Result::kChanged;
    // A refusal shows its own report unchanged.
    if (outcome.result == OrderOutcome::Result::kRefused)
        return outcome.report;
    // The root's program items by name length: the button 自动排序, with texts of its own.
    if (scope.kind == Kind::kTopLevelItems && outcome.sortedBy == SortKey::kNameLength)
        return changed ? edittext::kSorted : edittext::kSortUnchanged;
    // A changed subs sort shows its report alone; other changed sorts add the end text.
    if (changed)
        return scope.kind == Kind::kSubsOfAssembly ? outcome.report
                                                   : outcome.report + ordertext::kEnd;
    return outcome.report + submovetext::kSortUnchanged;
}

EditStep inverseStep(const EditStep& step) {
    // The change is inverted and the focus places trade roles.
    EditStep back{step.scope,      step.change.inverse(), step.report,
                  step.focusAfter, step.focusBefore,      step.meaning};
    StepMeaning& meaning = back.meaning;
    switch (step.meaning.action) {
        case StepMeaning::Action::kMove:
            // Taking a move back puts the item at its former place and anchor, and makes the
            // former ones those of the move.
            std::swap(meaning.place, meaning.formerPlace);
            std::swap(meaning.anchor, meaning.formerAnchor);
            break;
        case StepMeaning::Action::kSort:
        case StepMeaning::Action::kArrange: {
            // Taken back, the list goes into the order it had before: the values before the step
            // are the order after the inverse, and the order after the step the one before it.
            std::vector<ObjectId> after = step.meaning.order;
            step.change.applyTo(after);
            // Taken back, a sort becomes an arrangement, so that making it again restores this
            // exact order instead of sorting afresh.
            meaning.action = StepMeaning::Action::kArrange;
            meaning.order = std::move(after);
            break;
        }
    }
    return back;
}

}  // namespace ramulet
