/*
 * Builds the projects the tree benchmark loads. It scans a corpus directory for the largest file
 * and for the file whose tree has the most nodes. It also makes synthetic projects by copying the
 * sample's first assembly and first sub as templates, writing every section back to bytes and
 * opening them again. Real and synthetic inputs both go through the open functions and countNodes.
 */
#include "tree_bench_inputs.h"

#include <system_error>

#include "fixtures/fixture_builder.h"
#include "fixtures/gbk_text.h"
#include "fixtures/sample_project.h"

namespace ramulet::bench {

namespace {

// Words of the names people give their items; names of one to five words and a number have
// many byte lengths, so the automatic sort really reorders them.
constexpr const char* kWords[] = {"窗口", "程序集", "数据", "网络", "文件", "配置",
                                  "用户", "日志",   "界面", "任务", "缓存", "线程"};
constexpr size_t kWordCount = std::size(kWords);

Text itemName(size_t i) {
    Text name;
    // 7919 spreads the word count over 1 to 5: i = 0 gives 1 word, and i = 1 gives 1 + 7919 % 5 =
    // 5 words. The words start at index i and step by 5 through the twelve.
    const size_t words = 1 + (i * 7919) % 5;
    for (size_t w = 0; w < words; ++w)
        name += gbk(kWords[(i + w * 5) % kWordCount]);
    return name + "_" + std::to_string(i);
}

// The prefix cycles through three forms by s, and the middle word depends only on the item.
Text subName(size_t item, size_t s) {
    return gbk(s % 3 == 0 ? "_按钮_" : (s % 3 == 1 ? "取" : "子程序_")) +
           gbk(kWords[item % kWordCount]) + std::to_string(s);
}

// Window assemblies, assemblies and classes in turn; ids above those of the sample.
ObjectId itemId(size_t i) {
    // The kind goes in the top bits and the low bits carry 0x10000 + i. For example, i = 4 gives
    // 0x19000000 | 0x10004 = 0x19010004.
    constexpr ObjectId kinds[] = {0x09000000, 0x19000000, 0x49000000};
    return kinds[i % 3] | static_cast<ObjectId>(0x10000 + i);
}

Bytes fileOf(const ProjectModel& m) {
    return buildFixtureFile({
        {kUserInfoKey, "user", writeUserInfoPayload(m.userInfo)},
        {kSystemInfoKey, "system", writeSystemInfoPayload(m.systemInfo)},
        {kProgramSectionKey, "program", writeProgramSection(m.workingProgram(), {})},
        {kResourceSectionKey, "resources", writeResourceSectionPayload(m.workingResources())},
        {kItemMarkKey, "marks", writeItemMarkPayload(m.itemMarks)},
        {kModuleReferenceKey, "modules", writeModuleReferencePayload(m.moduleReferences)},
        {kExternalFileKey, "files", writeExternalFilesPayload(m.externalFiles)},
    });
}

}  // namespace

size_t countNodes(const TreeNode& root) {
    size_t count = 1;
    for (const TreeNode& child : root.children)
        count += countNodes(child);
    return count;
}

std::vector<BenchProject> pickCorpusProjects(const std::filesystem::path& corpus) {
    std::filesystem::path largest, most;
    uintmax_t largestSize = 0;
    size_t mostNodes = 0;
    std::error_code ec;
    // With the error_code overloads, a missing or unreadable corpus ends the loop without
    // throwing, and nothing is picked.
    for (const auto& entry : std::filesystem::directory_iterator(corpus, ec)) {
        if (!entry.is_regular_file(ec))
            continue;
        // Protected files are passed over: no password is given.
        const OpenedProject opened = openProjectFile(entry.path(), [] { return std::nullopt; });
        if (!opened.error.empty())
            continue;
        const uintmax_t size = entry.file_size(ec);
        // Strict comparison keeps the first file seen on a tie, in whatever order the directory
        // yields.
        if (size > largestSize) {
            largestSize = size;
            largest = entry.path();
        }
        const size_t nodes = countNodes(opened.tree.root);
        if (nodes > mostNodes) {
            mostNodes = nodes;
            most = entry.path();
        }
    }
    std::vector<BenchProject> picked;
    const auto add = [&](const std::filesystem::path& path, const char* what) {
        BenchProject project;
        project.label = what + path.filename().string();
        // Only the path was kept, so the file is opened again. A file that is both the largest and
        // the one with the most nodes is added twice.
        project.opened = openProjectFile(path, [] { return std::nullopt; });
        project.nodeCount = countNodes(project.opened.tree.root);
        picked.push_back(std::move(project));
    };
    if (!largest.empty())
        add(largest, "largest real file ");
    if (!most.empty())
        add(most, "real file with most nodes ");
    return picked;
}

BenchProject syntheticProject(const std::string& label, const SyntheticShape& shape) {
    ProjectModel m = largeSampleProjectModel();
    ProgramSection& p = m.workingProgram();
    const AssemblyRecord itemTemplate = p.assemblies.front();
    const SubRecord subTemplate = p.subs.front();
    p.assemblies.clear();
    p.subs.clear();
    // Sub ids count up from this base across all items, so no two subs share one.
    ObjectId subId = 0x04100000;
    for (size_t i = 0; i < shape.assemblies; ++i) {
        AssemblyRecord item = itemTemplate;
        item.key.id = itemId(i);
        item.name = itemName(i);
        item.idList.clear();
        // For example, shape {351, 16, 175, 1000} gives item 175 1,000 subs and every other item
        // 16.
        const size_t subs = shape.bigSubs != 0 && i == shape.bigAt ? shape.bigSubs : shape.subsEach;
        for (size_t s = 0; s < subs; ++s) {
            SubRecord sub = subTemplate;
            sub.key.id = subId++;
            sub.ownerId = item.key.id;
            sub.name = subName(i, s);
            item.idList.push_back(static_cast<int32_t>(sub.key.id));
            p.subs.push_back(std::move(sub));
        }
        p.assemblies.push_back(std::move(item));
    }
    BenchProject project;
    project.label = label;
    project.opened = openProjectBytes(fileOf(m));
    project.nodeCount = countNodes(project.opened.tree.root);
    return project;
}

}  // namespace ramulet::bench
