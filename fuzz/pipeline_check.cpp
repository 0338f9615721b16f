#include "fuzz/pipeline_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/project_model.h"
#include "tree/edit_history.h"
#include "tree/open_project.h"
#include "tree/order_engine.h"
#include "tree/program_items.h"
#include "tree/scope_list.h"
#include "tree/shown_sub_change.h"
#include "tree/step_replay.h"
#include "tree/sub_moves.h"
#include "tree/sub_order.h"
#include "tree/top_level_drop.h"
#include "tree/tree_builder.h"

namespace ramulet::fuzz {

namespace {

[[noreturn]] void fail(const char* what, const char* detail = nullptr) {
    std::fprintf(stderr, "load pipeline check failed: %s%s%s\n", what, detail ? ": " : "",
                 detail ? detail : "");
    std::abort();
}

// The load sequence of a dropped file, from the plain bytes on; nullopt when the program would
// refuse them.
std::optional<OpenedProject> open(ByteView plainFile) {
    OpenedProject opened = openProjectBytes(plainFile);
    if (opened.failure)
        return std::nullopt;
    return opened;
}

Bytes save(OpenedProject& opened) {
    return buildSavedFile(opened.container, opened.model);
}

// The top-level order as the file keeps it: ids and names of the working assemblies.
std::vector<std::pair<ObjectId, Text>> orderOf(const ProjectModel& model) {
    std::vector<std::pair<ObjectId, Text>> order;
    for (const AssemblyRecord& a : model.workingProgram().assemblies)
        order.emplace_back(a.key.id, a.name);
    return order;
}

// With two assemblies of one id, which of them a mark sets apart and which one the tree hangs
// the subs under depends on their order; the order checks hold only when every id is unique.
bool assemblyIdsUnique(const ProjectModel& model) {
    std::unordered_set<ObjectId> seen;
    for (const ProgramSection& section : model.programSections) {
        for (const AssemblyRecord& a : section.assemblies) {
            if (!seen.insert(a.key.id).second)
                return false;
        }
    }
    return true;
}

// A saved file loads again, keeps the top-level order it was saved with, and saves to its own
// bytes.
void checkSaved(const Bytes& saved, const ProjectModel& savedFrom, const char* afterWhat) {
    std::optional<OpenedProject> reopened = open(saved);
    if (!reopened)
        fail(afterWhat, "the saved file does not load");
    if (assemblyIdsUnique(savedFrom) && orderOf(reopened->model) != orderOf(savedFrom))
        fail(afterWhat, "the saved file loads with another top-level order");
    if (save(*reopened) != saved)
        fail(afterWhat, "the saved file does not save to the same bytes");
}

// Parts the reader holds as their stored bytes are written as those bytes: that is only sound
// when writing the parts they read as gives the same bytes.
template <class Parts>
void checkStored(const StoredParts<Parts>& parts, const char* what) {
    if (!parts.isStored())
        return;
    ByteWriter out;
    PartsFormat<Parts>::write(out, parts.read());
    if (!(parts.storedBytes() == out.data()))
        fail(what, "held as stored bytes, but its parts write other bytes");
}

void checkStoredParts(const ProjectModel& model) {
    for (const ProgramSection& section : model.programSections) {
        for (const SubRecord& sub : section.subs)
            checkStored(sub.body, "a sub's body");
        for (const DllCommandRecord& dll : section.dllCommands)
            checkStored(dll.body, "a DLL command's body");
    }
}

// A small number from the whole input, so that the fuzzer varies the drop with the file.
uint32_t inputHash(ByteView bytes) {
    uint32_t h = 2166136261u;
    for (const uint8_t b : bytes)
        h = (h ^ b) * 16777619u;
    return h;
}

// A change of order says the same whichever way it is asked: each place's source and
// destination undo each other, the inverse of the inverse is the change, and the change rebuilt
// from its list of sources equals it.
void checkReordering(const Reordering& change, const char* what) {
    std::vector<size_t> sources(change.size());
    for (size_t place = 0; place < change.size(); ++place) {
        sources[place] = change.sourceOf(place);
        if (change.destinationOf(sources[place]) != place)
            fail(what, "a place's source and destination disagree");
    }
    const std::optional<Reordering> rebuilt = Reordering::fromSources(std::move(sources));
    if (!rebuilt || !(*rebuilt == change) || !(change.inverse().inverse() == change))
        fail(what, "the change differs from its list of sources or its double inverse");
}

// The list a step reorders, one entry shorter.
void shortenList(ProgramSection& section, const OrderScope& scope) {
    switch (scope.kind) {
        case OrderScope::Kind::kTopLevelItems:
            section.assemblies.pop_back();
            break;
        case OrderScope::Kind::kSubsOfAssembly:
            section.assemblies[scope.assembly].idList.pop_back();
            break;
        case OrderScope::Kind::kGlobals:
            section.globals.pop_back();
            break;
        case OrderScope::Kind::kDataTypes:
            section.dataTypes.pop_back();
            break;
        case OrderScope::Kind::kDllCommands:
            section.dllCommands.pop_back();
            break;
    }
}

// A recorded change taken back and made again through the edit history, as the window's undo
// and redo do it: taken back, the file saves to the bytes it saved to before the change, and
// counts as unmodified; made again, it saves to the bytes after the change.
void checkUndoRedo(OpenedProject& opened, EditStep step, const Bytes& savedBefore,
                   const Bytes& savedAfter, const char* what) {
    checkReordering(step.change, what);
    EditHistory history;
    history.record(step);
    ProgramSection& working = opened.model.workingProgram();
    if (!history.modified())
        fail(what, "a recorded change does not count as modified");
    if (history.undo(working) == nullptr || history.lost())
        fail(what, "the step does not fit the list on undo");
    if (save(opened) != savedBefore)
        fail(what, "an undo does not give back the bytes from before the change");
    if (history.modified() || history.undo(working) != nullptr)
        fail(what, "back at the loaded order, the history is not at its start");
    if (history.redo(working) == nullptr || history.lost())
        fail(what, "the step does not fit the list on redo");
    if (save(opened) != savedAfter)
        fail(what, "a redo does not make the change again");

    // Saved after the change, taken back, and changed again: the saved order can no longer be
    // reached, so the file counts as modified whatever is taken back.
    history.markSaved();
    if (history.modified() || history.undo(working) == nullptr || !history.modified())
        fail(what, "the saved mark does not follow the history");
    if (!applyStep(working, step, StepDirection::kForward))
        fail(what, "the step does not fit the list it was made on");
    history.record(step);
    if (history.canRedo() || history.undo(working) == nullptr || !history.modified())
        fail(what, "a new change after an undo keeps the order it replaced as saved");

    // A step that no longer fits its list fails and drops the whole history.
    ProgramSection shorter = working;
    shortenList(shorter, step.scope);
    if (history.redo(shorter) != nullptr || !history.lost() || history.canUndo() ||
        history.canRedo()) {
        fail(what, "a step that does not fit its list did not drop the history");
    }
    history.reset();
    if (history.lost() || history.modified())
        fail(what, "a reset history is not that of a new load");
    // Back at the order after the change, for the caller.
    if (!applyStep(working, step, StepDirection::kForward) || save(opened) != savedAfter)
        fail(what, "the step does not make the change again");
}

void checkDrop(OpenedProject& opened, uint32_t choice, const Bytes& savedBefore) {
    // Positions from 1 to one past the last node; a target of 0 is the root itself.
    const auto count = static_cast<uint32_t>(opened.tree.root.children.size());
    const int from = static_cast<int>(1 + choice % (count + 1));
    const int to = static_cast<int>((choice >> 8) % (count + 2));
    const bool after = ((choice >> 16) & 1) != 0;
    const std::vector<TreeNode> before = opened.tree.root.children;
    const auto orderBefore = orderOf(opened.model);

    DropOutcome outcome = dropTopLevelItem(opened.model, opened.tree.root, from, to, after);
    if ((outcome.result == DropOutcome::Result::Refused) != outcome.refusalKind.has_value())
        fail("a drop refused without its kind, or a kind without a refusal");
    if (outcome.result != DropOutcome::Result::Moved) {
        if (opened.tree.root.children != before || orderOf(opened.model) != orderBefore)
            fail("a refused drop changed the tree or the model");
        return;
    }
    if (outcome.statusText.empty())
        fail("a drop moved without a report");
    if (assemblyIdsUnique(opened.model) &&
        buildProgramTree(opened.model).root != opened.tree.root) {
        fail("the tree after a drop differs from the tree of the moved model");
    }
    const Bytes savedAfter = save(opened);
    checkSaved(savedAfter, opened.model, "saving after a drop");
    // The first item dropped onto the root stays where it is: a move to its own place, which
    // the history does not record.
    if (!outcome.step) {
        if (savedAfter != savedBefore)
            fail("a drop that changed the order has no edit step");
        return;
    }
    checkUndoRedo(opened, std::move(*outcome.step), savedBefore, savedAfter, "a drop");
}

void checkSort(OpenedProject& opened, const Bytes& savedBefore) {
    std::vector<AssemblyRecord>& assemblies = opened.model.workingProgram().assemblies;
    EditStep step = topLevelSortStep(assemblies);
    sortAssembliesByNameLength(assemblies);
    if (!std::is_sorted(assemblies.begin(), assemblies.end(), [](const auto& a, const auto& b) {
            return a.name.size() < b.name.size();
        })) {
        fail("the sort left names out of length order");
    }
    opened.tree = refreshProgramTree(opened.model);
    const Bytes savedAfter = save(opened);
    checkSaved(savedAfter, opened.model, "saving after the sort");
    if (step.change.isIdentity()) {
        if (savedAfter != savedBefore)
            fail("a sort its step calls no change changed the file");
        return;
    }
    checkUndoRedo(opened, std::move(step), savedBefore, savedAfter, "the sort");
}

// Whether the subs an assembly shows have an id each, so that their order is the idList's.
bool subIdsUnique(const ProgramSection& working, const std::vector<size_t>& shown) {
    std::unordered_set<ObjectId> seen;
    for (const size_t s : shown) {
        if (!seen.insert(working.subs[s].key.id).second)
            return false;
    }
    return true;
}

// The tree box shows a step of one item's subs by reordering the item's children: that change
// must turn the order shown before the step into the order shown after it (when every sub has an
// id of its own, so that the order shown is the idList's).
void checkShownSubsChange(const ProgramSection& working, const EditStep& step,
                          const std::vector<size_t>& shownBefore, const char* what) {
    const std::optional<Reordering> change =
        shownSubsChange(working, step, StepDirection::kForward);
    std::vector<size_t> nodes = shownBefore;
    if (!change || !change->applyTo(nodes) || nodes != shownSubsOf(working, step.scope.assembly))
        fail(what, "reordering the item's children does not give the order it shows");
}

// One sub of a top-level item dropped among its siblings, onto its item or elsewhere, as the
// input chooses. A move changes where the item shows the sub and nothing else.
void checkSubMove(OpenedProject& opened, uint32_t choice, const Bytes& savedBefore) {
    ProgramSection& working = opened.model.workingProgram();
    const auto items = static_cast<uint32_t>(working.assemblies.size());
    if (items == 0)
        return;
    const auto item = static_cast<int>(1 + choice % items);
    const std::vector<size_t> shownBefore = shownSubsOf(working, static_cast<size_t>(item - 1));
    const auto subs = static_cast<uint32_t>(shownBefore.size());
    SubDrop drop;
    drop.item = item;
    drop.from = static_cast<int>(1 + (choice >> 4) % (subs + 1));
    drop.to = static_cast<int>((choice >> 12) % (subs + 2));
    drop.after = ((choice >> 20) & 1) != 0;
    const uint32_t target = (choice >> 21) % 8;
    drop.target = target == 0   ? SubDrop::Target::Parent
                  : target == 1 ? SubDrop::Target::Elsewhere
                                : SubDrop::Target::Sibling;

    SubMove move = decideSubMove(working, drop);
    if ((move.result == SubMove::Result::Refused) != move.refusalKind.has_value())
        fail("a sub move refused without its kind, or a kind without a refusal");
    if (move.result != SubMove::Result::Moved) {
        if (move.step)
            fail("a sub drop that moves nothing comes with a step");
        return;
    }
    if (!move.step || move.statusText.empty() || !move.step->focusBefore || !move.step->focusAfter)
        fail("a sub move without its step, report or places");
    if (!applyStep(working, *move.step, StepDirection::kForward))
        fail("a sub move's step does not fit its idList");
    if (assemblyIdsUnique(opened.model) && subIdsUnique(working, shownBefore)) {
        checkShownSubsChange(working, *move.step, shownBefore, "a sub move");
        std::vector<size_t> expected = shownBefore;
        Reordering::moveOne(expected.size(), *move.step->focusBefore, *move.step->focusAfter)
            ->applyTo(expected);
        if (shownSubsOf(working, static_cast<size_t>(item - 1)) != expected)
            fail("after a sub move the item shows its subs in another order than the move's");
    }
    opened.tree = refreshProgramTree(opened.model);
    const Bytes savedAfter = save(opened);
    if (savedAfter.size() != savedBefore.size())
        fail("a sub move changed the size of the file");
    checkSaved(savedAfter, opened.model, "saving after a sub move");
    checkUndoRedo(opened, std::move(*move.step), savedBefore, savedAfter, "a sub move");
}

// The subs of one top-level item sorted by the length of their names.
void checkSubSort(OpenedProject& opened, uint32_t choice, const Bytes& savedBefore) {
    ProgramSection& working = opened.model.workingProgram();
    const auto items = static_cast<uint32_t>(working.assemblies.size());
    const auto item = static_cast<int>(1 + choice % (items + 1));  // one past the end too
    SubSort sort = decideSubSort(working, item);
    if ((sort.result == SubSort::Result::Refused) != sort.refusalKind.has_value())
        fail("a sub sort refused without its kind, or a kind without a refusal");
    if (sort.result != SubSort::Result::Sorted) {
        if (sort.step)
            fail("a sub sort that sorts nothing comes with a step");
        return;
    }
    const std::vector<size_t> shownBefore = shownSubsOf(working, static_cast<size_t>(item - 1));
    if (!sort.step || !applyStep(working, *sort.step, StepDirection::kForward))
        fail("a sub sort's step is missing or does not fit its idList");
    if (assemblyIdsUnique(opened.model) && subIdsUnique(working, shownBefore))
        checkShownSubsChange(working, *sort.step, shownBefore, "a sub sort");
    const std::vector<size_t> shown = shownSubsOf(working, static_cast<size_t>(item - 1));
    if (assemblyIdsUnique(opened.model) && subIdsUnique(working, shown) &&
        !std::is_sorted(shown.begin(), shown.end(), [&](size_t a, size_t b) {
            return working.subs[a].name.size() < working.subs[b].name.size();
        })) {
        fail("the sub sort left names out of length order");
    }
    opened.tree = refreshProgramTree(opened.model);
    const Bytes savedAfter = save(opened);
    checkSaved(savedAfter, opened.model, "saving after a sub sort");
    checkUndoRedo(opened, std::move(*sort.step), savedBefore, savedAfter, "a sub sort");
}

// One change by the order engine on a list the input chooses (any of the five kinds): a drop,
// a keyboard move or a sort by length or by name. A change reorders that list alone, saves and
// reloads intact, is taken back and made again by the history, and made again by its meaning on
// the file as it was, saves to the same bytes.
void checkEngineChange(OpenedProject& opened, uint32_t choice, const Bytes& savedBefore) {
    ProgramSection& working = opened.model.workingProgram();
    const auto kind = static_cast<OrderScope::Kind>(choice % 5);
    const size_t items = working.assemblies.size();
    if (kind == OrderScope::Kind::kSubsOfAssembly && items == 0)
        return;
    const OrderScope scope{kind, kind == OrderScope::Kind::kSubsOfAssembly
                                     ? static_cast<size_t>((choice >> 3) % items)
                                     : 0};
    const std::optional<ScopeList> list = scopeList(working, scope);
    if (!list)
        fail("a list of the working section has no scope list");
    const auto count = static_cast<uint32_t>(list->size());
    const auto from = static_cast<int>(1 + (choice >> 8) % (count + 1));
    const ProgramSection before = working;
    OrderOutcome outcome;
    switch ((choice >> 16) % 4) {
        case 0: {
            const uint32_t target = (choice >> 18) % 8;
            const ListDrop drop{from,
                                target == 0   ? ListDrop::Target::Parent
                                : target == 1 ? ListDrop::Target::Elsewhere
                                              : ListDrop::Target::Sibling,
                                static_cast<int>((choice >> 12) % (count + 2)),
                                ((choice >> 21) & 1) != 0};
            outcome = decideMove(working, scope, drop);
            break;
        }
        case 1: {
            const auto move = static_cast<KeyMove>((choice >> 18) % 4);
            outcome =
                decideKeyMove(working, scope, from, move, static_cast<int>(1 + (choice >> 20) % 3));
            // The end of the list is refused exactly where the item stands at it.
            const bool up = move == KeyMove::kUp || move == KeyMove::kFirst;
            const bool atEnd = count > 0 && from <= static_cast<int>(count) &&
                               (up ? from == 1 : from == static_cast<int>(count));
            if (atEnd != (outcome.refusal && atListEnd(*outcome.refusal)))
                fail("a key move refused as the end of its list where it is not, or not at it");
            break;
        }
        default:
            outcome = decideSort(working, scope,
                                 (choice >> 16) % 4 == 2 ? SortKey::kName : SortKey::kNameLength);
            break;
    }
    if ((outcome.result == OrderOutcome::Result::kRefused) != outcome.refusal.has_value())
        fail("an engine refusal without its kind, or a kind without a refusal");
    if (outcome.result != OrderOutcome::Result::kChanged) {
        if (outcome.step || working != before)
            fail("an engine change that changes nothing comes with a step or changed the model");
        return;
    }
    if (!outcome.step || outcome.report.empty() || outcome.step->scope != scope)
        fail("an engine change without its step or report");
    if (!applyStep(working, *outcome.step, StepDirection::kForward))
        fail("an engine step does not fit its list");
    ProgramSection listBack = working;
    takeStoredList(listBack, before, scope);
    if (listBack != before)
        fail("an engine change reordered more than its list");
    opened.tree = refreshProgramTree(opened.model);
    const Bytes savedAfter = save(opened);
    checkSaved(savedAfter, opened.model, "saving after an engine change");

    // Made again by its meaning on the file as it was loaded: when the list's ids are its own,
    // the same change.
    std::optional<OpenedProject> fresh = open(savedBefore);
    if (!fresh)
        fail("a saved file no longer opens");
    const ReplayedSteps replayed = replaySteps(fresh->model.workingProgram(), {*outcome.step});
    const std::unordered_set<ObjectId> ids(list->ids.begin(), list->ids.end());
    const bool unique = ids.size() == list->ids.size() &&
                        std::all_of(list->standings.begin(), list->standings.end(),
                                    [](IdStanding s) { return s == IdStanding::kUnique; }) &&
                        assemblyIdsUnique(opened.model);
    if (unique && (replayed.made.size() != 1 || save(*fresh) != savedAfter))
        fail("an engine step made again by its meaning gives another file");
    checkUndoRedo(opened, std::move(*outcome.step), savedBefore, savedAfter, "an engine change");
}

}  // namespace

void checkLoadAndSave(ByteView plainFile) {
    std::optional<OpenedProject> opened = open(plainFile);
    if (!opened)
        return;
    checkStoredParts(opened->model);
    const ProgramTreeContent again = refreshProgramTree(opened->model);
    if (again.root != opened->tree.root || again.infoText != opened->tree.infoText)
        fail("a second refresh shows something else");

    const Bytes saved = save(*opened);
    checkSaved(saved, opened->model, "saving a loaded file");
    // One change per input, as the input chooses: each needs its own saves and reloads, and
    // doing one of them keeps the fuzzer's pace.
    const uint32_t choice = inputHash(plainFile);
    switch ((choice >> 24) % 10) {
        case 8:
        case 9:
            checkEngineChange(*opened, choice, saved);
            break;
        case 0:
            checkSort(*opened, saved);
            break;
        case 1:
            checkSubSort(*opened, choice, saved);
            break;
        case 2:
        case 3:
            checkSubMove(*opened, choice, saved);
            break;
        default:
            checkDrop(*opened, choice, saved);
            break;
    }
}

}  // namespace ramulet::fuzz
