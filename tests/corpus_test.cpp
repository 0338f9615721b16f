// Every real project file of the corpus goes through load, save, reload, sort and save again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tree/open_project.h"
#include "tree/program_items.h"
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
        sortAssembliesByNameLength(expectedOrder);
        sortAssembliesByNameLength(original.model.workingProgram().assemblies);
        refreshProgramTree(original.model);
        const Bytes sorted = buildSavedFile(original.container, original.model);
        OpenedProject sortedLoad = load(sorted);
        EXPECT_EQ(sortedLoad.model.workingProgram().assemblies, expectedOrder) << path;
        expectSameItems(programBefore, programOf(sortedLoad.container), path);
    }
    std::printf("corpus: %zu files, %d byte-identical, %d with items set apart\n", files.size(),
                identical, withSetApart);
}

}  // namespace
}  // namespace ramulet
