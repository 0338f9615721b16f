#include "fuzz/pipeline_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/project_model.h"
#include "tree/open_project.h"
#include "tree/program_items.h"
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
    if (!opened.error.empty())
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

// A small number from the whole input, so that the fuzzer varies the drop with the file.
uint32_t inputHash(ByteView bytes) {
    uint32_t h = 2166136261u;
    for (const uint8_t b : bytes)
        h = (h ^ b) * 16777619u;
    return h;
}

void checkDrop(OpenedProject& opened, uint32_t choice) {
    // Positions from 1 to one past the last node; a target of 0 is the root itself.
    const auto count = static_cast<uint32_t>(opened.tree.root.children.size());
    const int from = static_cast<int>(1 + choice % (count + 1));
    const int to = static_cast<int>((choice >> 8) % (count + 2));
    const bool after = ((choice >> 16) & 1) != 0;
    const std::vector<TreeNode> before = opened.tree.root.children;
    const auto orderBefore = orderOf(opened.model);

    const DropOutcome outcome = dropTopLevelItem(opened.model, opened.tree.root, from, to, after);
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
    checkSaved(save(opened), opened.model, "saving after a drop");
}

void checkSort(OpenedProject& opened) {
    sortAssembliesByNameLength(opened.model.workingProgram().assemblies);
    const auto& sorted = opened.model.workingProgram().assemblies;
    if (!std::is_sorted(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return a.name.size() < b.name.size();
        })) {
        fail("the sort left names out of length order");
    }
    opened.tree = refreshProgramTree(opened.model);
    checkSaved(save(opened), opened.model, "saving after the sort");
}

}  // namespace

void checkLoadAndSave(ByteView plainFile) {
    std::optional<OpenedProject> opened = open(plainFile);
    if (!opened)
        return;
    const ProgramTreeContent again = refreshProgramTree(opened->model);
    if (again.root != opened->tree.root || again.infoText != opened->tree.infoText)
        fail("a second refresh shows something else");

    checkSaved(save(*opened), opened->model, "saving a loaded file");
    // A drop or the sort, as the input chooses: each needs its own save and reload, and doing
    // one of them per input keeps the fuzzer's pace.
    const uint32_t choice = inputHash(plainFile);
    if ((choice >> 24) % 4 == 0) {
        checkSort(*opened);
    } else {
        checkDrop(*opened, choice);
    }
}

}  // namespace ramulet::fuzz
