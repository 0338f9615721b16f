// The resource section's lists in the order engine: windows, constants, pictures and sounds move
// and sort like every list, the first window stays first, the entries the tree does not show keep
// their places, a damaged section refuses, and on every real file a change saves only the
// resource section anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/commands.h"
#include "container/gbk.h"
#include "fixtures/fixture_builder.h"
#include "fixtures/gbk_text.h"
#include "fixtures/sample_project.h"
#include "tree/open_project.h"
#include "tree/order/list_kinds.h"
#include "tree/order/list_source.h"
#include "tree/order/node_lists.h"
#include "tree/order/order_engine.h"
#include "tree/order/order_texts.h"

namespace ramulet {
namespace {

namespace fs = std::filesystem;
using Kind = OrderScope::Kind;
using Result = OrderOutcome::Result;

OpenedProject open(ByteView file) {
    OpenedProject opened = openProjectBytes(file);
    EXPECT_EQ(opened.error, "");
    return opened;
}

Bytes save(OpenedProject& opened) {
    return buildSavedFile(opened.container, opened.model);
}

// The path of the node whose children show the list of `scope`, as `show --paths` prints it.
std::optional<std::vector<int>> listPath(const ProjectModel& model, const TreeNode& root,
                                         const OrderScope& scope) {
    for (size_t i = 0; i < root.children.size(); ++i) {
        const TreeNode& node = root.children[i];
        const NodeAddress one{{static_cast<int>(i) + 1, node.tag, node.text, node.group}};
        if (listUnder(model, one) == NodeList{scope})
            return std::vector<int>{static_cast<int>(i) + 1};
        for (size_t j = 0; j < node.children.size(); ++j) {
            const TreeNode& inner = node.children[j];
            NodeAddress two = one;
            two.push_back({static_cast<int>(j) + 1, inner.tag, inner.text, inner.group});
            if (inner.tag != 0 && listUnder(model, two) == NodeList{scope})
                return std::vector<int>{static_cast<int>(i) + 1, static_cast<int>(j) + 1};
        }
    }
    return std::nullopt;
}

std::vector<Text> shownNames(const ProjectModel& model, Kind kind) {
    return orderList(model, {kind, 0})->names;
}

std::vector<ObjectId> tableIds(const ProjectModel& model) {
    std::vector<ObjectId> ids;
    for (const ConstantRecord& c : model.workingResources().constants)
        ids.push_back(c.key.id);
    return ids;
}

// The resource sample: windows 启动窗口 设置窗口 关于 登录窗口_用户验证 日志查看器; the table
// (c constant, p picture, s sound; 内部密钥 flagged, one without a name):
//   0 c 常量_版本号  1 c 最大连接数  2 p 图标_主窗口  3 c 内部密钥  4 c 端口  5 c ""
//   6 s 声音_提示  7 c 圆周率  8 p 图片_背景  9 c 欢迎语  10 p 图片组_工具栏按钮  11 s 声音_警告
TEST(resource_lists_test, each_list_moves_and_sorts_and_the_hidden_entries_keep_their_places) {
    const ProjectModel sample = open(makeResourceSampleProject()).model;
    using Target = ListDrop::Target;
    struct Case {
        const char* what;
        Kind kind;
        std::optional<ListDrop> drop;  // otherwise a sort by name
        Result result;
        std::vector<const char*> shown;  // the list afterwards
        std::vector<ObjectId> table;     // the constant table afterwards, when it changed
        std::optional<MoveRefusal> refusal;
    };
    const std::vector<ObjectId> asRead = tableIds(sample);
    const Case cases[] = {
        {"a constant after the third",
         Kind::kConstants,
         ListDrop{1, Target::Sibling, 3, true},
         Result::kChanged,
         {"最大连接数", "端口", "常量_版本号", "圆周率", "欢迎语"},
         {0x18000002, 0x18000005, 0x28000003, 0x18000004, 0x18000001, 0x18000006, 0x38000007,
          0x18000008, 0x28000009, 0x1800000A, 0x2800000B, 0x3800000C},
         std::nullopt},
        {"the last picture first",
         Kind::kPictures,
         ListDrop{3, Target::Parent, 0, false},
         Result::kChanged,
         {"图片组_工具栏按钮", "图标_主窗口", "图片_背景"},
         {0x18000001, 0x18000002, 0x2800000B, 0x18000004, 0x18000005, 0x18000006, 0x38000007,
          0x18000008, 0x28000003, 0x1800000A, 0x28000009, 0x3800000C},
         std::nullopt},
        {"the sounds by name",
         Kind::kSounds,
         std::nullopt,
         Result::kChanged,
         {"声音_警告", "声音_提示"},
         {0x18000001, 0x18000002, 0x28000003, 0x18000004, 0x18000005, 0x18000006, 0x3800000C,
          0x18000008, 0x28000009, 0x1800000A, 0x2800000B, 0x38000007},
         std::nullopt},
        {"the sounds by name length",
         Kind::kSounds,
         std::nullopt,
         Result::kUnchanged,
         {},
         {},
         std::nullopt},
        {"the constants by name",
         Kind::kConstants,
         std::nullopt,
         Result::kChanged,
         {"常量_版本号", "端口", "欢迎语", "圆周率", "最大连接数"},
         {0x18000001, 0x18000005, 0x28000003, 0x18000004, 0x1800000A, 0x18000006, 0x38000007,
          0x18000008, 0x28000009, 0x18000002, 0x2800000B, 0x3800000C},
         std::nullopt},
        {"a window after the next",
         Kind::kWindows,
         ListDrop{2, Target::Sibling, 3, true},
         Result::kChanged,
         {"启动窗口", "关于", "设置窗口", "登录窗口_用户验证", "日志查看器"},
         {},
         std::nullopt},
        {"the windows by name, the first kept first",
         Kind::kWindows,
         std::nullopt,
         Result::kChanged,
         {"启动窗口", "登录窗口_用户验证", "关于", "日志查看器", "设置窗口"},
         {},
         std::nullopt},
        {"the start-up window moved",
         Kind::kWindows,
         ListDrop{1, Target::Sibling, 3, true},
         Result::kRefused,
         {},
         {},
         MoveRefusal::kStartupWindowFirst},
        {"a window before the start-up window",
         Kind::kWindows,
         ListDrop{3, Target::Sibling, 1, false},
         Result::kRefused,
         {},
         {},
         MoveRefusal::kStartupWindowFirst},
        {"a window onto the 窗口 node",
         Kind::kWindows,
         ListDrop{4, Target::Parent, 0, false},
         Result::kRefused,
         {},
         {},
         MoveRefusal::kStartupWindowFirst},
        {"a window right after the start-up window",
         Kind::kWindows,
         ListDrop{4, Target::Sibling, 1, true},
         Result::kChanged,
         {"启动窗口", "登录窗口_用户验证", "设置窗口", "关于", "日志查看器"},
         {},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectModel model = sample;
        const OrderScope scope{c.kind, 0};
        const SortKey key =
            std::string_view(c.what).ends_with("length") ? SortKey::kNameLength : SortKey::kName;
        const OrderOutcome outcome =
            c.drop ? decideMove(model, scope, *c.drop) : decideSort(model, scope, key);
        ASSERT_EQ(outcome.result, c.result) << gbkToUtf8(outcome.report);
        EXPECT_EQ(outcome.refusal, c.refusal);
        if (!outcome.step)
            continue;
        ASSERT_TRUE(applyStep(model, *outcome.step, StepDirection::kForward));
        std::vector<Text> expected;
        for (const char* name : c.shown)
            expected.push_back(gbk(name));
        EXPECT_EQ(shownNames(model, c.kind), expected);
        if (!c.table.empty()) {
            EXPECT_EQ(tableIds(model), c.table);
        }
        // The other resource lists are as they were; taken back, everything is.
        ProjectModel back = model;
        takeStoredList(back, sample, scope);
        EXPECT_EQ(back, sample);
        ASSERT_TRUE(applyStep(model, *outcome.step, StepDirection::kBack));
        EXPECT_EQ(tableIds(model), asRead);
        EXPECT_EQ(model, sample);
    }
}

TEST(resource_lists_test, keys_stop_below_the_start_up_window_and_at_every_end) {
    const ProjectModel model = open(makeResourceSampleProject()).model;
    struct Case {
        const char* what;
        Kind kind;
        int from;
        KeyMove move;
        int places;
        std::optional<MoveRefusal> refusal;  // nullopt: it moves
    };
    const Case cases[] = {
        {"window 2 up", Kind::kWindows, 2, KeyMove::kUp, 1, MoveRefusal::kStartupWindowFirst},
        {"window 3 first", Kind::kWindows, 3, KeyMove::kFirst, 1, MoveRefusal::kStartupWindowFirst},
        {"window 1 down", Kind::kWindows, 1, KeyMove::kDown, 1, MoveRefusal::kStartupWindowFirst},
        {"window 5 up by a page: stops at place 2", Kind::kWindows, 5, KeyMove::kUp, 9,
         std::nullopt},
        {"the last window down", Kind::kWindows, 5, KeyMove::kDown, 1, MoveRefusal::kAtLast},
        {"the first constant up", Kind::kConstants, 1, KeyMove::kUp, 1, MoveRefusal::kAtFirst},
        {"the last constant last", Kind::kConstants, 5, KeyMove::kLast, 1, MoveRefusal::kAtLast},
        {"the first picture first", Kind::kPictures, 1, KeyMove::kFirst, 1, MoveRefusal::kAtFirst},
        {"the last picture down", Kind::kPictures, 3, KeyMove::kDown, 1, MoveRefusal::kAtLast},
        {"the first sound up", Kind::kSounds, 1, KeyMove::kUp, 1, MoveRefusal::kAtFirst},
        {"the last sound down", Kind::kSounds, 2, KeyMove::kDown, 1, MoveRefusal::kAtLast},
        {"a picture last", Kind::kPictures, 1, KeyMove::kLast, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OrderOutcome outcome = decideKeyMove(model, {c.kind, 0}, c.from, c.move, c.places);
        EXPECT_EQ(outcome.refusal, c.refusal);
        EXPECT_EQ(outcome.result, c.refusal ? Result::kRefused : Result::kChanged);
        if (c.kind == Kind::kWindows && !c.refusal) {
            EXPECT_EQ(outcome.step->focusAfter, size_t{1});
        }
    }
}

TEST(resource_lists_test, a_damaged_section_refuses_every_move_and_sort_and_saves_as_read) {
    ProjectModel source = resourceSampleProjectModel();
    const Bytes plain = writeProjectFile(source);
    // The same project with its constant table's stated length past the end of the payload.
    Bytes damaged;
    {
        SectionContainer container = splitSections(plain).container;
        Bytes program;
        for (SectionRecord& section : container.sections) {
            if (section.head.hasKey(kResourceSectionKey)) {
                section.payload = writeResourceSectionPayload(source.workingResources(),
                                                              ResourceFault::kTableLengthPastEnd);
            }
            if (section.head.hasKey(kProgramSectionKey))
                program = section.payload.toBytes();
        }
        damaged = buildSourceFile(container, program);
    }
    OpenedProject opened = open(damaged);
    ASSERT_TRUE(opened.model.workingResources().damage);
    ASSERT_TRUE(opened.model.resourcesKeptAsRead);
    const Bytes asRead = save(opened);
    // One rule for every damaged section: the refusal names the section.
    const Text refusal = gbk("节“") + *opened.model.resourcesKeptAsRead +
                         gbk("”已损坏，其中的顺序不能调整；保存时该节按原样保留。");
    for (const Kind kind : {Kind::kWindows, Kind::kConstants, Kind::kPictures, Kind::kSounds}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const OrderOutcome moved =
            decideMove(opened.model, {kind, 0}, {2, ListDrop::Target::Parent, 0, false});
        EXPECT_EQ(moved.refusal, MoveRefusal::kSectionDamaged);
        EXPECT_EQ(moved.report, refusal);
        const OrderOutcome sorted = decideSort(opened.model, {kind, 0}, SortKey::kName);
        EXPECT_EQ(sorted.refusal, MoveRefusal::kSectionDamaged);
        EXPECT_EQ(sorted.report, refusal);
    }
    // Saved, the resource section is the one read, head and payload byte for byte.
    const auto resourcePayload = [](const Bytes& file) {
        for (const SectionRecord& s : splitSections(file).container.sections) {
            if (s.head.hasKey(kResourceSectionKey)) {
                Bytes whole = s.startAsRead;
                const Bytes payload = s.payload.toBytes();
                whole.insert(whole.end(), payload.begin(), payload.end());
                return whole;
            }
        }
        return Bytes{};
    };
    EXPECT_EQ(resourcePayload(asRead), resourcePayload(damaged));
}

// --- Every real file, through the command line ---------------------------------------------------

std::vector<fs::path> corpusFiles() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(RAMULET_SHARED_DIR "/corpus", ec)) {
        if (e.is_regular_file() && (e.path().extension() == ".e" || e.path().extension() == ".ec"))
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::string pathText(const std::vector<int>& path) {
    std::string text;
    for (const int p : path)
        text += (text.empty() ? "" : ".") + std::to_string(p);
    return text.empty() ? "0" : text;
}

// Every section but the resource section has the same head and payload; the resource section
// differs at most in its payload and in the head fields computed from it.
void expectOnlyResourcesDiffer(const Bytes& a, const Bytes& b, const std::string& what) {
    const SectionContainer x = splitSections(a).container;
    const SectionContainer y = splitSections(b).container;
    ASSERT_EQ(x.sections.size(), y.sections.size()) << what;
    for (size_t i = 0; i < x.sections.size(); ++i) {
        if (x.sections[i].head.hasKey(kResourceSectionKey))
            continue;
        EXPECT_TRUE(x.sections[i].payload == y.sections[i].payload) << what << " section " << i;
        EXPECT_EQ(x.sections[i].head, y.sections[i].head) << what << " section " << i;
    }
}

// On every real file whose resource section is sound: constant 1 after constant 3, window 2
// after window 3, picture 1 after picture 3 and each of these lists sorted by name, by
// `ramulet-cli move` and `sort` with the paths `show --paths` prints. Each save differs from a
// plain save only in the resource section, whose offsets are written anew; it reloads in the new
// order and saves again unchanged; the change taken back gives the plain save's bytes.
TEST(resource_lists_test, every_real_file_moves_and_sorts_its_resource_lists_through_the_cli) {
    const std::vector<fs::path> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "no corpus at " RAMULET_SHARED_DIR "/corpus";
    const fs::path out = fs::temp_directory_path() / "ramulet-resource-lists-test.e";
    struct Change {
        const char* what;
        Kind kind;
        int from, to;  // a move; 0 for a sort by name
    };
    const Change changes[] = {
        {"constant 1 after constant 3", Kind::kConstants, 1, 3},
        {"window 2 after window 3", Kind::kWindows, 2, 3},
        {"picture 1 after picture 3", Kind::kPictures, 1, 3},
        {"the constants by name", Kind::kConstants, 0, 0},
        {"the windows by name", Kind::kWindows, 0, 0},
        {"the pictures by name", Kind::kPictures, 0, 0},
    };
    int made = 0;
    for (const fs::path& path : files) {
        const Bytes file = readFile(path);
        OpenedProject opened = openProjectBytes(file);
        if (!opened.error.empty() || opened.model.workingResources().damage)
            continue;
        const Bytes plain = save(opened);
        for (const Change& change : changes) {
            const std::string what = path.filename().string() + ": " + change.what;
            const std::optional<OrderList> list = orderList(opened.model, {change.kind, 0});
            const size_t needed = change.from == 0 ? 2 : 3;
            if (!list || list->size() < needed)
                continue;
            const std::optional<std::vector<int>> node =
                listPath(opened.model, opened.tree.root, {change.kind, 0});
            ASSERT_TRUE(node) << what;
            std::vector<std::string> args;
            if (change.from == 0) {
                args = {"sort", path.string(), pathText(*node), "--by", "name"};
            } else {
                std::vector<int> from = *node, to = *node;
                from.push_back(change.from);
                to.push_back(change.to);
                args = {"move", path.string(), pathText(from), pathText(to), "--after"};
            }
            args.insert(args.end(), {"-o", out.string()});
            std::ostringstream cliOut, cliErr;
            ASSERT_EQ(runCli(args, cliOut, cliErr, [] { return std::nullopt; }), 0)
                << what << ": " << cliErr.str();
            const Bytes changed = readFile(out);
            expectOnlyResourcesDiffer(plain, changed, what);

            // The same change on the engine: the saved order, and back to the plain bytes.
            OpenedProject work = openProjectBytes(file);
            const OrderOutcome outcome =
                change.from == 0
                    ? decideSort(work.model, {change.kind, 0}, SortKey::kName)
                    : decideMove(work.model, {change.kind, 0},
                                 {change.from, ListDrop::Target::Sibling, change.to, true});
            if (!outcome.step) {
                EXPECT_EQ(changed, plain) << what;
                continue;
            }
            ++made;
            ASSERT_TRUE(applyStep(work.model, *outcome.step, StepDirection::kForward)) << what;
            EXPECT_EQ(save(work), changed) << what;
            OpenedProject reloaded = open(changed);
            EXPECT_FALSE(reloaded.model.workingResources().damage) << what;
            EXPECT_EQ(orderList(reloaded.model, {change.kind, 0})->ids,
                      orderList(work.model, {change.kind, 0})->ids)
                << what;
            EXPECT_EQ(save(reloaded), changed) << what;
            ASSERT_TRUE(applyStep(work.model, *outcome.step, StepDirection::kBack)) << what;
            EXPECT_EQ(save(work), plain) << what;
        }
    }
    fs::remove(out);
    std::printf("resource lists: %d changes saved through the command line\n", made);
    EXPECT_GT(made, 20);
}

}  // namespace
}  // namespace ramulet
