#include "fuzz/pipeline_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "fuzz/damage_check.h"
#include "model/project_model.h"
#include "tree/history/edit_history.h"
#include "tree/open_project.h"
#include "tree/order/list_kinds.h"
#include "tree/order/list_source.h"
#include "tree/order/node_lists.h"
#include "tree/order/order_engine.h"
#include "tree/order/step_replay.h"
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

// A recorded change taken back and made again through the edit history, as the window's undo
// and redo do it: taken back, the file saves to the bytes it saved to before the change, and
// counts as unmodified; made again, it saves to the bytes after the change.
void checkUndoRedo(OpenedProject& opened, EditStep step, const Bytes& savedBefore,
                   const Bytes& savedAfter, const char* what) {
    checkReordering(step.change, what);
    EditHistory history;
    history.record(step);
    ProjectModel& model = opened.model;
    if (!history.modified())
        fail(what, "a recorded change does not count as modified");
    if (history.undo(model) == nullptr || history.lost())
        fail(what, "the step does not fit the list on undo");
    if (save(opened) != savedBefore)
        fail(what, "an undo does not give back the bytes from before the change");
    if (history.modified() || history.undo(model) != nullptr)
        fail(what, "back at the loaded order, the history is not at its start");
    if (history.redo(model) == nullptr || history.lost())
        fail(what, "the step does not fit the list on redo");
    if (save(opened) != savedAfter)
        fail(what, "a redo does not make the change again");

    // Saved after the change, taken back, and changed again: the saved order can no longer be
    // reached, so the file counts as modified whatever is taken back.
    history.markSaved();
    if (history.modified() || history.undo(model) == nullptr || !history.modified())
        fail(what, "the saved mark does not follow the history");
    if (!applyStep(model, step, StepDirection::kForward))
        fail(what, "the step does not fit the list it was made on");
    history.record(step);
    if (history.canRedo() || history.undo(model) == nullptr || !history.modified())
        fail(what, "a new change after an undo keeps the order it replaced as saved");

    // A step that no longer fits its list (one made for a list one entry longer) fails, changes
    // nothing and drops the whole history.
    EditStep misfit = step;
    misfit.change = Reordering(step.change.size() + 1);
    history.record(misfit);
    if (history.undo(model) != nullptr || !history.lost() || history.canUndo() ||
        history.canRedo() || save(opened) != savedBefore) {
        fail(what, "a step that does not fit its list did not drop the history");
    }
    history.reset();
    if (history.lost() || history.modified())
        fail(what, "a reset history is not that of a new load");
    // Back at the order after the change, for the caller.
    if (!applyStep(model, step, StepDirection::kForward) || save(opened) != savedAfter)
        fail(what, "the step does not make the change again");
}

// The nodes of the tree, each with its address and how many siblings it has.
struct AddressedNode {
    NodeAddress address;
    int siblings = 0;
};

void collectNodes(const TreeNode& node, NodeAddress& address, std::vector<AddressedNode>& out) {
    for (size_t i = 0; i < node.children.size(); ++i) {
        const TreeNode& child = node.children[i];
        address.push_back({static_cast<int>(i) + 1, child.tag, child.text, child.group});
        out.push_back({address, static_cast<int>(node.children.size())});
        collectNodes(child, address, out);
        address.pop_back();
    }
}

// The node at `address`, which exists.
TreeNode& nodeAt(TreeNode& root, NodeSpan address) {
    TreeNode* node = &root;
    for (const NodeStep& step : address)
        node = &node->children[static_cast<size_t>(step.position - 1)];
    return *node;
}

// The node whose children show the list of `scope`, found as the window finds it: by asking
// the engine which list each node shows.
std::optional<NodeAddress> listNodeOf(const ProjectModel& model, const TreeNode& root,
                                      const OrderScope& scope,
                                      const std::vector<AddressedNode>& nodes) {
    if (listUnder(model, {}) == NodeList{scope})
        return NodeAddress{};
    for (const AddressedNode& node : nodes) {
        if (node.address.size() <= 2 && listUnder(model, node.address) == NodeList{scope})
            return node.address;
    }
    (void)root;
    return std::nullopt;
}

// The tree box shows a step by reordering the children of its list's node by the step's shown
// change: that must give the tree the changed model shows (when every program item has an id
// of its own, so that the subs hang under the same nodes).
void checkShownChange(const ProjectModel& model, TreeNode treeBefore, const EditStep& step,
                      const std::vector<AddressedNode>& nodes, const char* what) {
    if (!assemblyIdsUnique(model))
        return;
    const std::optional<NodeAddress> node = listNodeOf(model, treeBefore, step.scope, nodes);
    if (!node)
        fail(what, "no node of the tree shows the changed list");
    const std::optional<Reordering> change = shownChange(model, step, StepDirection::kForward);
    std::vector<TreeNode>& children = nodeAt(treeBefore, *node).children;
    if (!change || change->size() > children.size())
        fail(what, "the step's shown change does not fit the list's node");
    std::vector<TreeNode> listed(children.begin(),
                                 children.begin() + static_cast<std::ptrdiff_t>(change->size()));
    change->applyTo(listed);
    std::move(listed.begin(), listed.end(), children.begin());
    if (!(treeBefore == buildProgramTree(model).root))
        fail(what, "reordering the list's node by the shown change does not give the new tree");
}

// A change made: it reorders its list alone, the tree follows by the shown change, the file
// saves and reloads intact, the history takes it back and makes it again, and made again by its
// meaning on the file as it was it gives the same file.
void checkChange(OpenedProject& opened, const OrderOutcome& outcome, const Bytes& savedBefore,
                 const std::vector<AddressedNode>& nodes, const char* what) {
    if (!outcome.step || outcome.report.empty())
        fail(what, "a change without its step or report");
    const EditStep& step = *outcome.step;
    const std::optional<OrderList> list = orderList(opened.model, step.scope);
    if (!list)
        fail(what, "a change of a list that is not there");
    const ProjectModel before = opened.model;
    const TreeNode treeBefore = opened.tree.root;
    if (!applyStep(opened.model, step, StepDirection::kForward))
        fail(what, "the step does not fit its list");
    ProjectModel listBack = opened.model;
    takeStoredList(listBack, before, step.scope);
    if (!(listBack == before))
        fail(what, "the change reordered more than its list");
    checkShownChange(opened.model, treeBefore, step, nodes, what);
    opened.tree = refreshProgramTree(opened.model);
    const Bytes savedAfter = save(opened);
    checkSaved(savedAfter, opened.model, what);

    // Made again by its meaning on the file as it was loaded: when the list's ids are its own,
    // the same change.
    std::optional<OpenedProject> fresh = open(savedBefore);
    if (!fresh)
        fail(what, "a saved file no longer opens");
    const ReplayedSteps replayed = replaySteps(fresh->model, {step});
    const std::unordered_set<ObjectId> ids(list->ids.begin(), list->ids.end());
    const bool unique =
        ids.size() == list->ids.size() &&
        std::all_of(list->rules.begin(), list->rules.end(),
                    [](const ItemRules& r) { return !r.moving && !r.anchor && !r.drag; }) &&
        assemblyIdsUnique(opened.model);
    if (unique && (replayed.made.size() != 1 || save(*fresh) != savedAfter))
        fail(what, "a step made again by its meaning gives another file");
    checkUndoRedo(opened, step, savedBefore, savedAfter, what);
}

// What an outcome says is consistent: a refusal has its kind, and nothing changes without a
// step.
void checkOutcome(const OrderOutcome& outcome, const ProjectModel& model,
                  const ProjectModel& before, const char* what) {
    if ((outcome.result == OrderOutcome::Result::kRefused) != outcome.refusal.has_value())
        fail(what, "a refusal without its kind, or a kind without a refusal");
    if (outcome.result != OrderOutcome::Result::kChanged && outcome.step)
        fail(what, "an outcome that changes nothing comes with a step");
    if (!(model == before))
        fail(what, "deciding changed the model");
}

// One change asked of the tree's nodes, as the window and the command line ask it: a drop of any
// node onto any node (the root and nodes on other levels included), a key move of any node, or a
// sort of the children of any node, by name or by length.
void checkNodeChange(OpenedProject& opened, uint32_t choice, const Bytes& savedBefore) {
    std::vector<AddressedNode> nodes;
    NodeAddress address;
    collectNodes(opened.tree.root, address, nodes);
    const auto count = static_cast<uint32_t>(nodes.size());
    // Index `count` names the root.
    const auto pick = [&](uint32_t bits) -> AddressedNode {
        const uint32_t index = bits % (count + 1);
        return index == count ? AddressedNode{} : nodes[index];
    };
    const AddressedNode node = pick(choice >> 2);
    const ProjectModel before = opened.model;
    OrderOutcome outcome;
    const char* what = nullptr;
    switch (choice % 4) {
        case 0:
        case 1: {
            const AddressedNode target = pick(choice >> 13);
            outcome = decideDrop(opened.model, node.address, node.siblings, target.address,
                                 ((choice >> 24) & 1) != 0);
            // A drag that may not start is refused as the drop, with the same kind.
            const std::optional<MoveRefusal> drag =
                dragRefusal(opened.model, node.address, node.siblings);
            if (drag && outcome.refusal != drag)
                fail("a drop", "a node that may not start a drag is not refused for that");
            what = "a drop";
            break;
        }
        case 2: {
            const auto move = static_cast<KeyMove>((choice >> 13) % 4);
            outcome = decideKeyMoveAt(opened.model, node.address, node.siblings, move,
                                      static_cast<int>(1 + (choice >> 15) % 3));
            what = "a key move";
            break;
        }
        default:
            outcome =
                decideSortUnder(opened.model, node.address,
                                ((choice >> 13) & 1) != 0 ? SortKey::kName : SortKey::kNameLength);
            what = "a sort";
            break;
    }
    checkOutcome(outcome, opened.model, before, what);
    if (outcome.result == OrderOutcome::Result::kChanged)
        checkChange(opened, outcome, savedBefore, nodes, what);
}

// One change by the order engine on a list the input chooses by its kind: a drop (at positions
// inside and outside the list), a keyboard move or a sort by length or by name.
void checkListChange(OpenedProject& opened, uint32_t choice, const Bytes& savedBefore) {
    const ProgramSection& working = opened.model.workingProgram();
    const auto kind = static_cast<OrderScope::Kind>(choice % kListKindCount);
    const size_t items = working.assemblies.size();
    if (kind == OrderScope::Kind::kSubsOfAssembly && items == 0)
        return;
    const OrderScope scope{kind, kind == OrderScope::Kind::kSubsOfAssembly
                                     ? static_cast<size_t>((choice >> 4) % items)
                                     : 0};
    const std::optional<OrderList> list = orderList(opened.model, scope);
    if (!list)
        fail("a list of the model has no order list");
    const auto count = static_cast<uint32_t>(list->size());
    const auto from = static_cast<int>(1 + (choice >> 8) % (count + 1));
    const ProjectModel before = opened.model;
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
            outcome = decideMove(*list, drop);
            break;
        }
        case 1: {
            const auto move = static_cast<KeyMove>((choice >> 18) % 4);
            outcome = decideKeyMove(*list, from, move, static_cast<int>(1 + (choice >> 20) % 3));
            // The end of the list is refused exactly where a movable item stands at it.
            const bool up = move == KeyMove::kUp || move == KeyMove::kFirst;
            const bool atEnd = count > 0 && from <= static_cast<int>(count) &&
                               !list->rulesOf(static_cast<size_t>(from - 1)).drag &&
                               (up ? from == 1 : from == static_cast<int>(count));
            if (atEnd != (outcome.refusal && atListEnd(*outcome.refusal)))
                fail("a key move refused as the end of its list where it is not, or not at it");
            break;
        }
        default:
            outcome =
                decideSort(*list, (choice >> 16) % 4 == 2 ? SortKey::kName : SortKey::kNameLength);
            break;
    }
    checkOutcome(outcome, opened.model, before, "an engine change");
    if (outcome.result != OrderOutcome::Result::kChanged)
        return;
    if (outcome.step->scope != scope)
        fail("an engine change", "the step names another list");
    std::vector<AddressedNode> nodes;
    NodeAddress address;
    collectNodes(opened.tree.root, address, nodes);
    checkChange(opened, outcome, savedBefore, nodes, "an engine change");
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
    checkDamagedSectionsKeptAsRead(plainFile, *opened, saved);
    checkSaved(saved, opened->model, "saving a loaded file");
    // One change per input, as the input chooses: each needs its own saves and reloads, and
    // doing one of them keeps the fuzzer's pace.
    const uint32_t choice = inputHash(plainFile);
    if ((choice >> 28) % 2 == 0)
        checkNodeChange(*opened, choice, saved);
    else
        checkListChange(*opened, choice, saved);
}

}  // namespace ramulet::fuzz
