/*
 * Tests how the program tree is built from a loaded project model. An empty model gives the root
 * with four fixed groups. Records add nodes for assemblies and their subs, and groups for globals,
 * DLL commands and windows. Resource constants are sorted into constants, sounds or pictures. The
 * tests also check that building never removes records from the model, that a repeated refresh
 * gives the same result, and that a real resource sample shows its entries in table order. The
 * info text must join the system and user parts.
 */
#include "tree/tree_builder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures/gbk_text.h"
#include "fixtures/sample_project.h"
#include "tree/open_project.h"

namespace ramulet {
namespace {

// Collects only the direct children's texts, in order, so one level of the tree can be compared as
// a list. Grandchildren are ignored.
std::vector<Text> texts(const TreeNode& node) {
    std::vector<Text> out;
    for (const TreeNode& child : node.children)
        out.push_back(child.text);
    return out;
}

// Loading an empty SectionContainer leaves the model loaded but holding no records, so each test
// adds only the records it checks.
ProjectModel emptyLoadedModel() {
    ProjectModel model = ProjectModel::initial();
    loadProject(model, SectionContainer{});
    return model;
}

TEST(tree_builder_test, module_path_file_part) {
    struct Case {
        Text path, part;
    };
    // The file part is what follows the last real backslash or a leading '$'. It is the whole text
    // when there is neither, and empty when the path ends in a separator.
    const Case cases[] = {
        {"$abc.ec", "abc.ec"},
        {"C:\\lib\\abc.ec", "abc.ec"},
        {"abc.ec", "abc.ec"},
        {"C:\\lib\\", ""},
        // 0x5C is the second byte of this double-byte character, not a separator.
        {"C:\\\x95\\x.ec", "\x95\\x.ec"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modulePathFilePart(c.path), c.part) << c.path;
}

TEST(tree_builder_test, empty_model_shows_the_fixed_groups) {
    ProjectModel model = emptyLoadedModel();
    const ProgramTreeContent content = refreshProgramTree(model);
    EXPECT_EQ(content.root.text, nodetext::kRoot);
    EXPECT_EQ(texts(content.root),
              (std::vector<Text>{nodetext::kConstants, nodetext::kResourceTable, nodetext::kModules,
                                 nodetext::kExternalFiles}));
    // The resource table always holds its sounds and pictures subgroups, even with no entries.
    EXPECT_EQ(texts(content.root.children[1]),
              (std::vector<Text>{nodetext::kSounds, nodetext::kPictures}));
}

TEST(tree_builder_test, program_and_resource_nodes) {
    ProjectModel model = emptyLoadedModel();
    ProgramSection& p = model.workingProgram();
    AssemblyRecord a1;
    a1.key.id = 0x09000001;
    a1.name = "Main";
    // This record differs from a1 in id, word2 and its empty name, and the test expects the
    // kImageAssemblyWithBase picture for it.
    AssemblyRecord form = a1;
    form.key.id = 0x19000005;
    form.word2 = 7;
    form.name = "";
    AssemblyRecord twin = a1;  // same id: shows no subs
    twin.name = "Twin";
    p.assemblies = {a1, form, twin};
    SubRecord s1, s2, orphan;
    s1.key.id = 0x04000001;
    s1.ownerId = a1.key.id;
    s1.name = "one";
    s2 = s1;
    s2.key.id = 0x04000002;
    s2.name = "two";
    // No assembly has this owner id, so the sub appears nowhere in the tree.
    orphan.ownerId = 0x09000077;
    orphan.name = "orphan";
    // The orphan sits between s1 and s2, so the expected "one", "two" shows it is skipped without
    // disturbing the order.
    p.subs = {s1, orphan, s2};
    VariableRecord g;
    g.key.id = 0x05000001;
    g.name = "g";
    p.globals = {g};
    DllCommandRecord d;
    d.key.id = 0x0A000001;
    d.name = "MessageBoxA";
    p.dllCommands = {d};

    ResourceSection& r = model.workingResources();
    WindowRecord w;
    w.key.id = 0x52000001;
    r.windows = {w};  // an empty name still gets its node
    ConstantRecord c;
    c.key.id = 0x18000001;
    c.name = "PI";
    ConstantRecord sound = c;
    sound.key.id = 0x38000001;
    sound.name = "beep";
    ConstantRecord picture = c;
    picture.key.id = 0x28000001;
    picture.name = "logo";
    ConstantRecord hidden = c;
    hidden.name = "hidden";
    hidden.flags = kSetApartFlag;
    ConstantRecord nameless = c;
    nameless.name = "";
    ConstantRecord otherClass = c;
    otherClass.key.id = 0x48000001;
    // By id, 0x18 entries go under constants, 0x38 under sounds and 0x28 under pictures. The
    // flagged, nameless and 0x48 entries are expected to show nowhere.
    r.constants = {c, sound, hidden, picture, nameless, otherClass};

    ModuleReference m;
    m.name = "m";
    m.path = "$lib.ec";
    model.moduleReferences = {m};
    model.externalFiles.entries = {"a.txt", ""};

    const ProgramTreeContent content = refreshProgramTree(model);
    const TreeNode& root = content.root;
    // Assemblies come first in record order. The globals, DLL command and windows groups appear
    // here but not in the empty model, so they come only with records.
    ASSERT_EQ(texts(root),
              (std::vector<Text>{"Main", "", "Twin", nodetext::kGlobals, nodetext::kDllCommands,
                                 nodetext::kWindows, nodetext::kConstants, nodetext::kResourceTable,
                                 nodetext::kModules, nodetext::kExternalFiles}));
    EXPECT_EQ(root.children[0].image, kImageAssembly);
    EXPECT_EQ(root.children[0].tag, 0x09000001u);
    EXPECT_EQ(texts(root.children[0]), (std::vector<Text>{"one", "two"}));
    EXPECT_EQ(root.children[0].children[1].image, kImageSub);
    EXPECT_EQ(root.children[1].image, kImageAssemblyWithBase);
    EXPECT_TRUE(root.children[2].children.empty());
    EXPECT_EQ(root.children[3].tag, kGlobalGroupTag);
    EXPECT_EQ(root.children[4].children[0].image, kImageDllCommand);
    EXPECT_EQ(texts(root.children[5]), (std::vector<Text>{""}));
    EXPECT_EQ(texts(root.children[6]), (std::vector<Text>{"PI"}));
    EXPECT_EQ(texts(root.children[7].children[0]), (std::vector<Text>{"beep"}));
    EXPECT_EQ(texts(root.children[7].children[1]), (std::vector<Text>{"logo"}));
    // A module node reads as its name, " - ", then modulePathFilePart of its path.
    EXPECT_EQ(texts(root.children[8]), (std::vector<Text>{"m - lib.ec"}));
    EXPECT_EQ(texts(root.children[9]), (std::vector<Text>{"a.txt", ""}));
    // Nothing is lost from the model: the hidden, the nameless and the other class's entries
    // stay in the table in their places, the orphan sub stays.
    EXPECT_EQ(model.workingResources().constants,
              (std::vector<ConstantRecord>{c, sound, hidden, picture, nameless, otherClass}));
    EXPECT_EQ(model.workingProgram().subs.size(), 3u);

    // Refreshing a second time over the same model must give an identical tree and info text.
    const ProgramTreeContent again = refreshProgramTree(model);
    EXPECT_EQ(again.root, content.root);
    EXPECT_EQ(again.infoText, content.infoText);
}

// The resource sample as the tree shows it: every window; the constants, pictures and sounds in
// table order, without the flagged and the nameless entry.
TEST(tree_builder_test, resource_sample_shows_its_windows_and_entries) {
    OpenedProject opened = openProjectBytes(makeResourceSampleProject());
    ASSERT_EQ(opened.error, "");
    const TreeNode& root = opened.tree.root;
    const auto group = [&](const Text& text) -> const TreeNode& {
        const auto it = std::find_if(root.children.begin(), root.children.end(),
                                     [&](const TreeNode& n) { return n.text == text; });
        EXPECT_NE(it, root.children.end()) << text;
        return *it;
    };
    // Converts each UTF-8 literal with gbk() so it compares equal to the node texts.
    const auto gbkAll = [](std::vector<const char*> utf8) {
        std::vector<Text> out;
        for (const char* t : utf8)
            out.push_back(gbk(t));
        return out;
    };
    EXPECT_EQ(texts(group(nodetext::kWindows)),
              gbkAll({"启动窗口", "设置窗口", "关于", "登录窗口_用户验证", "日志查看器"}));
    const TreeNode& constants = group(nodetext::kConstants);
    EXPECT_EQ(texts(constants), gbkAll({"常量_版本号", "最大连接数", "端口", "圆周率", "欢迎语"}));
    for (const TreeNode& node : constants.children)
        EXPECT_EQ(node.image, kImageConstant);
    const TreeNode& table = group(nodetext::kResourceTable);
    EXPECT_EQ(texts(table.children[0]), gbkAll({"声音_提示", "声音_警告"}));
    EXPECT_EQ(texts(table.children[1]), gbkAll({"图标_主窗口", "图片_背景", "图片组_工具栏按钮"}));
    EXPECT_EQ(table.children[1].children[2].tag, 0x2800000Bu);
    // All twelve entries stay in the model, in table order.
    EXPECT_EQ(opened.model.workingResources().constants.size(), 12u);
    EXPECT_FALSE(opened.model.workingResources().damage);
}

TEST(tree_builder_test, info_text_joins_system_and_user_text) {
    ProjectModel model = emptyLoadedModel();
    const ProgramTreeContent content = refreshProgramTree(model);
    // The system info text, a rule of 25 '=' characters and CRLF, then the user info text.
    EXPECT_EQ(content.infoText, renderSystemInfo(model.systemInfo) + Text(25, '=') + "\r\n" +
                                    renderUserInfo(model.userInfo));
}

}  // namespace
}  // namespace ramulet
