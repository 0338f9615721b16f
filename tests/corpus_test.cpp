// Every real project file of the corpus goes through load, save, reload, sort and save again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "tests/id_list_bytes.h"
#include "tree/open_project.h"
#include "tree/order/list_kinds.h"
#include "tree/order/list_sort.h"
#include "tree/order/list_source.h"
#include "tree/order/node_lists.h"
#include "tree/order/order_engine.h"
#include "tree/tree_builder.h"

namespace ramulet {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> corpusFiles() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(RAMULET_SHARED_DIR "/corpus", ec)) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".e" || ext == ".ec"))
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

OpenedProject load(ByteView bytes) {
    OpenedProject opened = openProjectBytes(bytes);
    EXPECT_EQ(opened.error, "");
    return opened;
}

// A stored head is canonical when the writer would write it the same way.
bool canonicalHead(ByteView file, size_t offset, const SectionRecord& s, int32_t position) {
    const ByteView head = file.subspan(offset + 8, kSectionHeadSize);
    const uint32_t flag = head[40] | head[41] << 8 | head[42] << 16 | uint32_t(head[43]) << 24;
    const auto dataSum = foldChecksum(s.payload);
    const auto headSum = foldChecksum(head);
    return s.head.index == position && flag <= 1 &&
           std::equal(dataSum.begin(), dataSum.end(), s.head.dataChecksum.begin()) &&
           std::equal(headSum.begin(), headSum.end(), s.headChecksum.begin());
}

template <class Table>
void expectSameRecords(const Table& before, const Table& after, const char* what,
                       const fs::path& file) {
    EXPECT_EQ(before.size(), after.size()) << what << " " << file;
    EXPECT_TRUE(std::is_permutation(before.begin(), before.end(), after.begin(), after.end()))
        << what << " " << file;
}

void expectSameItems(const ProgramSection& before, const ProgramSection& after,
                     const fs::path& file) {
    expectSameRecords(before.assemblies, after.assemblies, "assemblies", file);
    expectSameRecords(before.subs, after.subs, "subs", file);
    // A global's stored offset follows its place in the list, which setting apart changes.
    const auto withoutOffsets = [](VariableList list) {
        for (VariableRecord& v : list)
            v.key.value = 0;
        return list;
    };
    expectSameRecords(withoutOffsets(before.globals), withoutOffsets(after.globals), "globals",
                      file);
    expectSameRecords(before.dataTypes, after.dataTypes, "data types", file);
    expectSameRecords(before.dllCommands, after.dllCommands, "DLL commands", file);
}

ProgramSection programOf(const SectionContainer& c) {
    for (const SectionRecord& s : c.sections) {
        if (s.head.hasKey(kProgramSectionKey))
            return readProgramSection(s.payload);
    }
    return {};
}

bool anythingSetApart(const ProgramSection& p) {
    return !p.assemblies.empty() || !p.subs.empty() || !p.globals.empty() || !p.dataTypes.empty() ||
           !p.dllCommands.empty();
}

TEST(corpus_test, every_real_file_opens_with_no_damaged_section) {
    const std::vector<fs::path> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "no corpus at " RAMULET_SHARED_DIR "/corpus";
    for (const fs::path& file : files) {
        if (file.extension() != ".e")
            continue;  // a protected file asks for its password
        std::ifstream in(file, std::ios::binary);
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const OpenedProject opened = load(bytes);
        EXPECT_TRUE(opened.damaged.empty())
            << file << ": section " << opened.damaged.front().position << " kind "
            << static_cast<int>(opened.damaged.front().damage);
        EXPECT_FALSE(opened.model.programKeptAsRead) << file;
        EXPECT_FALSE(opened.model.resourcesKeptAsRead) << file;
    }
}

TEST(corpus_test, every_real_file_saves_reloads_and_sorts_intact) {
    const std::vector<fs::path> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "no corpus at " RAMULET_SHARED_DIR "/corpus";
    int identical = 0, withSetApart = 0;
    for (const fs::path& path : files) {
        Bytes file;
        OpenedProject original = openProjectFile(path, {}, file);
        ASSERT_EQ(original.error, "") << path;
        const ProgramSection programBefore = programOf(original.container);
        const SectionContainer input = original.container;
        Bytes saved = buildSavedFile(original.container, original.model);

        // Section by section: every payload but the program section's as read, and the heads
        // as stored unless a stored field was not what the writer writes.
        const SplitResult savedSplit = splitSections(saved);
        ASSERT_EQ(savedSplit.error, "") << path;
        ASSERT_EQ(savedSplit.container.sections.size(), input.sections.size()) << path;
        size_t offset = 8, savedOffset = 8;
        for (size_t i = 0; i < input.sections.size(); ++i) {
            const SectionRecord& a = input.sections[i];
            const SectionRecord& b = savedSplit.container.sections[i];
            const bool program = a.head.hasKey(kProgramSectionKey);
            if (!program) {
                EXPECT_EQ(a.payload, b.payload) << path << " section " << i + 1;
            }
            if (!program && canonicalHead(file, offset, a, static_cast<int32_t>(i + 1))) {
                EXPECT_TRUE(std::equal(file.begin() + offset, file.begin() + offset + 100,
                                       saved.begin() + savedOffset))
                    << path << " head of section " << i + 1;
            }
            offset += 100 + a.payload.size();
            savedOffset += 100 + b.payload.size();
        }

        // The program section differs only by the items set apart, moved to the end.
        const ProgramSection programAfter = programOf(savedSplit.container);
        expectSameItems(programBefore, programAfter, path);
        const bool setApart = anythingSetApart(original.model.setApartProgram());
        withSetApart += setApart ? 1 : 0;
        if (!setApart) {
            EXPECT_EQ(saved, file) << path << " is not byte-identical";
            identical += saved == file ? 1 : 0;
        }

        // Reloading gives the same tree; saving the saved file gives the same bytes.
        OpenedProject reloaded = load(saved);
        EXPECT_EQ(reloaded.tree.root, original.tree.root) << path;
        EXPECT_EQ(buildSavedFile(reloaded.container, reloaded.model), saved) << path;

        // Sorted: the top-level items in exchange-sort order, every record intact.
        std::vector<AssemblyRecord> expectedOrder = original.model.workingProgram().assemblies;
        for (size_t i = 0; i < expectedOrder.size(); ++i) {
            for (size_t j = i + 1; j < expectedOrder.size(); ++j) {
                if (expectedOrder[i].name.size() > expectedOrder[j].name.size())
                    std::swap(expectedOrder[i], expectedOrder[j]);
            }
        }
        const OrderOutcome sort = decideSortUnder(original.model, {}, SortKey::kNameLength);
        if (sort.step) {
            ASSERT_TRUE(applyStep(original.model, *sort.step, StepDirection::kForward)) << path;
        }
        refreshProgramTree(original.model);
        const Bytes sorted = buildSavedFile(original.container, original.model);
        OpenedProject sortedLoad = load(sorted);
        EXPECT_EQ(sortedLoad.model.workingProgram().assemblies, expectedOrder) << path;
        expectSameItems(programBefore, programOf(sortedLoad.container), path);
    }
    std::printf("corpus: %zu files, %d byte-identical, %d with items set apart\n", files.size(),
                identical, withSetApart);
}

// The subs an assembly shows, worked out the long way: walk the idList and take, for each id
// met for the first time, the subs of the assembly with that id in table order; then the subs
// the idList does not name. Only the first assembly with an id shows subs.
std::vector<const SubRecord*> expectedSubs(const ProgramSection& p, size_t assembly) {
    const AssemblyRecord& a = p.assemblies[assembly];
    for (size_t earlier = 0; earlier < assembly; ++earlier) {
        if (p.assemblies[earlier].key.id == a.key.id)
            return {};
    }
    std::vector<const SubRecord*> out;
    const auto take = [&](ObjectId id) {
        for (const SubRecord& s : p.subs) {
            if (s.ownerId == a.key.id && s.key.id == id &&
                std::find(out.begin(), out.end(), &s) == out.end()) {
                out.push_back(&s);
            }
        }
    };
    for (const int32_t id : a.idList)
        take(static_cast<ObjectId>(id));
    for (const SubRecord& s : p.subs) {
        if (s.ownerId == a.key.id && std::find(out.begin(), out.end(), &s) == out.end())
            out.push_back(&s);
    }
    return out;
}

// The (tag, text) of each sub node under top-level node `item` (0-based).
std::vector<std::pair<TreeNodeTag, Text>> subNodes(const ProgramTreeContent& tree, size_t item) {
    std::vector<std::pair<TreeNodeTag, Text>> out;
    for (const TreeNode& node : tree.root.children.at(item).children)
        out.emplace_back(node.tag, node.text);
    return out;
}

// For every file: the tree lists each assembly's subs in the author's order; one sub move in an
// assembly with at least three subs changes the saved file only in that assembly's idList
// values, reloads with the sub at its new place and saves again to the same bytes; undone, it
// saves as before; sorting every assembly's subs reloads in exchange-sort order.
TEST(corpus_test, every_real_file_shows_moves_and_sorts_subs_in_the_authors_order) {
    const std::vector<fs::path> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "no corpus at " RAMULET_SHARED_DIR "/corpus";
    int withSubs = 0, reordered = 0, tried = 0, moved = 0, filesMoved = 0;
    int sorted = 0, unchanged = 0, sortRefused = 0;
    for (size_t k = 0; k < files.size(); ++k) {
        const fs::path& path = files[k];
        Bytes file;
        OpenedProject original = openProjectFile(path, {}, file);
        ASSERT_EQ(original.error, "") << path;
        const Bytes plainSave = buildSavedFile(original.container, original.model);
        const ProgramSection& program = original.model.workingProgram();

        // The order shown.
        for (size_t a = 0; a < program.assemblies.size(); ++a) {
            std::vector<std::pair<TreeNodeTag, Text>> expected;
            bool tableOrder = true;
            const SubRecord* previous = nullptr;
            for (const SubRecord* s : expectedSubs(program, a)) {
                expected.emplace_back(s->key.id, s->name);
                tableOrder = tableOrder && (previous == nullptr || previous < s);
                previous = s;
            }
            EXPECT_EQ(subNodes(original.tree, a), expected) << path << " assembly " << a + 1;
            withSubs += expected.empty() ? 0 : 1;
            reordered += tableOrder ? 0 : 1;
        }

        // One move: the first assembly with three subs or more that takes it.
        OpenedProject work = load(file);
        for (size_t a = 0; a < program.assemblies.size(); ++a) {
            const int n = static_cast<int>(original.tree.root.children[a].children.size());
            if (n < 3)
                continue;
            const int item = static_cast<int>(a) + 1;
            const int from = 1 + static_cast<int>(k) % n;
            const int to = 1 + (from + static_cast<int>(k / 2) % (n - 1)) % n;
            bool after = k % 2 == 1;
            if ((!after && to == from + 1) || (after && to == from - 1))
                after = !after;
            ++tried;
            const std::optional<NodeAddress> draggedNode =
                addressOf(work.tree.root, {{item, from}});
            const std::optional<NodeAddress> targetNode = addressOf(work.tree.root, {{item, to}});
            ASSERT_TRUE(draggedNode && targetNode) << path;
            const OrderOutcome outcome =
                decideDrop(work.model, *draggedNode, n, *targetNode, after);
            if (outcome.result != OrderOutcome::Result::kChanged) {
                EXPECT_EQ(outcome.result, OrderOutcome::Result::kRefused) << path;
                continue;
            }
            const std::vector<int32_t> idListBefore = program.assemblies[a].idList;
            ASSERT_TRUE(applyStep(work.model, *outcome.step, StepDirection::kForward));
            ++moved;
            ++filesMoved;
            // Where the tree puts the node.
            auto expected = subNodes(original.tree, a);
            const auto dragged = expected[static_cast<size_t>(from - 1)];
            const auto anchor = expected[static_cast<size_t>(outcome.to - 1)];
            expected.erase(std::find(expected.begin(), expected.end(), dragged));
            const auto at = std::find(expected.begin(), expected.end(), anchor);
            expected.insert(outcome.after ? at + 1 : at, dragged);

            const Bytes movedSave = buildSavedFile(work.container, work.model);
            EXPECT_EQ(movedSave,
                      withIdListReplaced(plainSave, idListBefore,
                                         work.model.workingProgram().assemblies[a].idList))
                << path;
            OpenedProject reloaded = load(movedSave);
            EXPECT_EQ(subNodes(reloaded.tree, a), expected) << path;
            EXPECT_EQ(buildSavedFile(reloaded.container, reloaded.model), movedSave) << path;
            ASSERT_TRUE(applyStep(work.model, *outcome.step, StepDirection::kBack));
            EXPECT_EQ(buildSavedFile(work.container, work.model), plainSave) << path;
            break;
        }

        // Every assembly's subs sorted, on the model the move was undone in.
        Bytes expectedSave = plainSave;
        std::vector<std::vector<std::pair<TreeNodeTag, Text>>> expectedOrders;
        for (size_t a = 0; a < program.assemblies.size(); ++a) {
            auto order = subNodes(original.tree, a);
            const OrderOutcome outcome = decideSort(
                work.model, {OrderScope::Kind::kSubsOfAssembly, a}, SortKey::kNameLength);
            switch (outcome.result) {
                case OrderOutcome::Result::kChanged: {
                    ++sorted;
                    // The exchange sort, step by step, on the nodes.
                    for (size_t i = 0; i < order.size(); ++i) {
                        for (size_t j = i + 1; j < order.size(); ++j) {
                            if (order[i].second.size() > order[j].second.size())
                                std::swap(order[i], order[j]);
                        }
                    }
                    std::vector<int32_t>& idList = work.model.workingProgram().assemblies[a].idList;
                    const std::vector<int32_t> before = idList;
                    EXPECT_TRUE(applyStep(work.model, *outcome.step, StepDirection::kForward));
                    const auto replaced = withIdListReplaced(expectedSave, before, idList);
                    EXPECT_TRUE(replaced.has_value()) << path << " assembly " << a + 1;
                    expectedSave = replaced.value_or(expectedSave);
                    break;
                }
                case OrderOutcome::Result::kUnchanged:
                    unchanged += order.size() < 2 ? 0 : 1;
                    break;
                case OrderOutcome::Result::kRefused:
                    ++sortRefused;
                    break;
            }
            expectedOrders.push_back(order);
        }
        const Bytes sortedSave = buildSavedFile(work.container, work.model);
        EXPECT_EQ(sortedSave, expectedSave) << path;
        OpenedProject sortedLoad = load(sortedSave);
        for (size_t a = 0; a < program.assemblies.size(); ++a)
            EXPECT_EQ(subNodes(sortedLoad.tree, a), expectedOrders[a]) << path << " " << a + 1;
    }
    std::printf(
        "corpus subs: %zu files, %d assemblies with subs, %d shown in another order than the sub "
        "table; %d sub moves tried, %d made (in %d files); sub sorts: %d sorted, %d already in "
        "order, %d refused\n",
        files.size(), withSubs, reordered, tried, moved, filesMoved, sorted, unchanged,
        sortRefused);
}

}  // namespace
}  // namespace ramulet

namespace ramulet {
namespace {

// The names a group node shows, by the group's tag; empty when the group is not shown.
std::vector<Text> groupNames(const ProgramTreeContent& tree, TreeNodeTag groupTag) {
    std::vector<Text> names;
    for (const TreeNode& node : tree.root.children) {
        if (node.tag != groupTag)
            continue;
        for (const TreeNode& item : node.children)
            names.push_back(item.text);
    }
    return names;
}

// For every file, in each group of global variables, data types and DLL commands: the first item
// moved to the end, then the list sorted by name; and the root's items sorted by name. Each
// change leaves every other list as it was, reloads showing the new order, saves again to the
// same bytes, and undone saves as before.
TEST(corpus_test, every_real_file_moves_and_sorts_its_groups) {
    const std::vector<fs::path> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "no corpus at " RAMULET_SHARED_DIR "/corpus";
    const struct {
        OrderScope scope;
        TreeNodeTag tag;
    } groups[] = {
        {{OrderScope::Kind::kGlobals, 0}, kGlobalGroupTag},
        {{OrderScope::Kind::kDataTypes, 0}, kDataTypeGroupTag},
        {{OrderScope::Kind::kDllCommands, 0}, kDllGroupTag},
        {{OrderScope::Kind::kTopLevelItems, 0}, 0},
    };
    int changes = 0;
    for (const fs::path& path : files) {
        OpenedProject work = openProjectFile(path, {});
        ASSERT_EQ(work.error, "") << path;
        const Bytes plainSave = buildSavedFile(work.container, work.model);
        for (const auto& group : groups) {
            ProjectModel& working = work.model;
            const int count = static_cast<int>(orderList(working, group.scope)->size());
            std::vector<OrderOutcome> outcomes;
            if (group.tag != 0 && count >= 2)
                outcomes.push_back(decideKeyMove(working, group.scope, 1, KeyMove::kLast));
            for (OrderOutcome& outcome : outcomes)
                ASSERT_EQ(outcome.result, OrderOutcome::Result::kChanged) << path;
            std::vector<EditStep> made;
            for (const OrderOutcome& outcome : outcomes) {
                ASSERT_TRUE(applyStep(working, *outcome.step, StepDirection::kForward));
                made.push_back(*outcome.step);
            }
            const OrderOutcome sort = decideSort(working, group.scope, SortKey::kName);
            ASSERT_NE(sort.result, OrderOutcome::Result::kRefused) << path;
            if (sort.step) {
                ASSERT_TRUE(applyStep(working, *sort.step, StepDirection::kForward));
                made.push_back(*sort.step);
            }
            if (made.empty())
                continue;
            changes += static_cast<int>(made.size());
            const std::vector<Text> names = orderList(working, group.scope)->names;
            for (size_t i = 1; i < names.size(); ++i)
                EXPECT_FALSE(nameBefore(names[i], names[i - 1])) << path;

            const Bytes changedSave = buildSavedFile(work.container, work.model);
            OpenedProject reloaded = openProjectBytes(changedSave);
            ASSERT_EQ(reloaded.error, "") << path;
            const ProjectModel& again = reloaded.model;
            EXPECT_EQ(orderList(again, group.scope)->ids, orderList(working, group.scope)->ids)
                << path;
            if (group.tag != 0) {
                EXPECT_EQ(groupNames(reloaded.tree, group.tag), names) << path;
            }
            // Only that list's order changed: with it put back, the rest is as loaded.
            OpenedProject fresh = openProjectBytes(plainSave);
            ProjectModel listBack = again;
            takeStoredList(listBack, fresh.model, group.scope);
            EXPECT_EQ(listBack.workingProgram(), fresh.model.workingProgram()) << path;
            EXPECT_EQ(buildSavedFile(reloaded.container, reloaded.model), changedSave) << path;
            for (auto step = made.rbegin(); step != made.rend(); ++step)
                ASSERT_TRUE(applyStep(working, *step, StepDirection::kBack));
            EXPECT_EQ(buildSavedFile(work.container, work.model), plainSave) << path;
        }
    }
    std::cout << "group moves and name sorts: " << changes << " changes in " << files.size()
              << " files\n";
    EXPECT_GT(changes, static_cast<int>(files.size()));
}

}  // namespace
}  // namespace ramulet
