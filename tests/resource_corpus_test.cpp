// The resource section of every real project file: read by its offsets, written back to its own
// bytes, and saved with its lists in another order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "container/byte_writer.h"
#include "fixtures/gbk_text.h"
#include "tree/open_project.h"

namespace ramulet {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = RAMULET_SHARED_DIR "/corpus";

std::vector<fs::path> corpusFiles() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(kCorpus, ec)) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".e" || ext == ".ec"))
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

SharedBytes resourcePayload(const Bytes& file) {
    for (const SectionRecord& s : splitSections(file).container.sections) {
        if (s.head.hasKey(kResourceSectionKey))
            return s.payload;
    }
    return {};
}

// The texts of the children of the root's node `group`; empty when there is no such node.
std::vector<Text> shown(const TreeNode& root, const Text& group) {
    std::vector<Text> out;
    for (const TreeNode& node : root.children) {
        if (node.text != group)
            continue;
        for (const TreeNode& child : node.children)
            out.push_back(child.text);
    }
    return out;
}

// Every real table is sound and writes back to its own bytes. With both lists reversed, a save
// writes exactly what the writer gives for them, which reloads in that order and saves to the
// same bytes; put back, the save is the save of the file as loaded.
TEST(resource_corpus_test, every_real_table_writes_back_and_saves_in_another_order) {
    const std::vector<fs::path> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << kCorpus;
    int tables = 0, windows = 0, entries = 0;
    for (const fs::path& path : files) {
        Bytes file;
        OpenedProject opened = openProjectFile(path, {}, file);
        ASSERT_EQ(opened.error, "") << path;
        const SharedBytes payload = resourcePayload(file);
        if (payload.empty())
            continue;
        ++tables;
        ResourceSection& r = opened.model.workingResources();
        ASSERT_FALSE(r.damage) << path;
        EXPECT_EQ(writeResourceSection(r), payload) << path;
        windows += static_cast<int>(r.windows.size());
        entries += static_cast<int>(r.constants.size());

        const Bytes plain = buildSavedFile(opened.container, opened.model);
        EXPECT_EQ(resourcePayload(plain), payload) << path;
        if (r.windows.size() + r.constants.size() < 3)
            continue;
        std::reverse(r.windows.begin(), r.windows.end());
        std::reverse(r.constants.begin(), r.constants.end());
        const Bytes moved = buildSavedFile(opened.container, opened.model);
        EXPECT_EQ(moved.size(), plain.size()) << path;
        EXPECT_EQ(resourcePayload(moved), writeResourceSection(r)) << path;

        OpenedProject reloaded = openProjectBytes(moved);
        ASSERT_EQ(reloaded.error, "") << path;
        const ResourceSection& again = reloaded.model.workingResources();
        EXPECT_FALSE(again.damage) << path;
        EXPECT_EQ(again.windows, r.windows) << path;
        ASSERT_EQ(again.constants.size(), r.constants.size()) << path;
        for (size_t i = 0; i < r.constants.size(); ++i) {
            // Everything but the offset, which follows the new order.
            EXPECT_EQ(again.constants[i].key.id, r.constants[i].key.id) << path << " " << i;
            EXPECT_EQ(again.constants[i].flags, r.constants[i].flags) << path << " " << i;
            EXPECT_EQ(again.constants[i].name, r.constants[i].name) << path << " " << i;
            EXPECT_EQ(again.constants[i].body, r.constants[i].body) << path << " " << i;
        }
        EXPECT_EQ(reloaded.tree.root, buildProgramTree(opened.model).root) << path;
        EXPECT_EQ(buildSavedFile(reloaded.container, reloaded.model), moved) << path;

        std::reverse(r.windows.begin(), r.windows.end());
        std::reverse(r.constants.begin(), r.constants.end());
        EXPECT_EQ(buildSavedFile(opened.container, opened.model), plain) << path;
    }
    std::cout << "resource tables: " << tables << " in " << files.size() << " files, " << windows
              << " windows, " << entries << " entries, all sound\n";
    EXPECT_GT(tables, 0);
}

// Two real files hold entries longer than their fields. By the offsets, the one shows no entry
// (all 445 are flagged) and the other its six constants; read field by field (with the first
// offset made 1, which delimits nothing), both showed entries that do not exist.
TEST(resource_corpus_test, offsets_read_two_real_files_right) {
    const struct {
        const char* file;
        size_t entries;
        std::vector<const char*> constants;
    } cases[] = {
        {"39629ee93532.e", 445, {}},
        {"c0f7c07e6adb.e",
         1485,
         {"客户端模块", "玩家基地址_模块偏移", "敌军基地址_模块偏移", "玩家矩阵基地址_模块偏移",
          "高跳_偏移", "射速_偏移"}},
    };
    for (const auto& c : cases) {
        const fs::path path = kCorpus / c.file;
        if (!fs::exists(path))
            GTEST_SKIP() << "no " << path;
        OpenedProject opened = openProjectFile(path, {});
        ASSERT_EQ(opened.error, "") << c.file;
        const ResourceSection& r = opened.model.workingResources();
        EXPECT_FALSE(r.damage) << c.file;
        EXPECT_EQ(r.constants.size(), c.entries) << c.file;
        std::vector<Text> expected;
        for (const char* name : c.constants)
            expected.push_back(gbk(name));
        const TreeNode& root = opened.tree.root;
        EXPECT_EQ(shown(root, nodetext::kConstants), expected) << c.file;
        if (c.constants.empty()) {
            EXPECT_TRUE(std::all_of(r.constants.begin(), r.constants.end(), [](const auto& e) {
                return (e.flags & kSetApartFlag) == kSetApartFlag;
            })) << c.file;
        }

        // The same payload with offsets that delimit nothing.
        SectionContainer container = opened.container;
        for (SectionRecord& s : container.sections) {
            if (!s.head.hasKey(kResourceSectionKey))
                continue;
            int64_t offsetsAt = 4 + 8 * static_cast<int64_t>(r.windows.size()) + 8 +
                                4 * static_cast<int64_t>(r.constants.size());
            for (const WindowRecord& w : r.windows)
                offsetsAt += static_cast<int64_t>(w.body.size());
            Bytes payload = s.payload.toBytes();
            payload.at(static_cast<size_t>(offsetsAt)) = 1;
            s.payload = std::move(payload);
        }
        ProjectModel byFields = ProjectModel::initial();
        loadProject(byFields, container);
        EXPECT_EQ(byFields.workingResources().damage, ResourceDamage::kOffsetsInconsistent);
        const std::vector<Text> misread =
            shown(buildProgramTree(byFields).root, nodetext::kConstants);
        EXPECT_GT(misread.size(), expected.size()) << c.file;
        EXPECT_TRUE(std::any_of(misread.begin(), misread.end(), [](const Text& name) {
            return name.find("This program cannot be run in DOS mode") != Text::npos;
        })) << c.file;
    }
}

}  // namespace
}  // namespace ramulet
