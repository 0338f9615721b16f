// Order files: names escaped onto a line and back, the file as written, what a file means when
// a project is put into its order (through the engine), what it refuses, and every real project
// put back into its own order after its lists were shuffled.
#include "tree/order/order_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <random>

#include "tests/order_file_fixture.h"
#include "tree/open_project.h"
#include "tree/order/list_kinds.h"
#include "tree/order/list_source.h"
#include "tree/order/name_escapes.h"
#include "tree/order/order_engine.h"
#include "tree/order/order_file_arrangement.h"
#include "tree/order/order_file_lists.h"

namespace ramulet {
namespace {

namespace fs = std::filesystem;
using Kind = OrderScope::Kind;
using orderfiletest::fixtureModel;

const OrderScope kItems{Kind::kTopLevelItems, 0};
const OrderScope kGlobals{Kind::kGlobals, 0};
const OrderScope kDllCommands{Kind::kDllCommands, 0};
// The class 类_文件读写, fourth of the program items.
const OrderScope kClassSubs{Kind::kSubsOfAssembly, 3};

// The fixture as loaded: what the tree shows, the hidden assembly set apart.
ProjectModel loadedFixture() {
    OpenedProject opened = openProjectBytes(writeProjectFile(fixtureModel()));
    EXPECT_EQ(opened.error, "");
    return opened.model;
}

std::vector<std::string> linesOf(const ProjectModel& model, const OrderScope& scope) {
    return orderFileLines(orderList(model, scope).value());
}

ProjectModel arranged(const ProjectModel& model, const OrderFileArrangement& arrangement) {
    ProjectModel result = model;
    for (const EditStep& step : arrangement.steps)
        EXPECT_TRUE(applyStep(result, step, StepDirection::kForward));
    return result;
}

TEST(order_file_test, names_escape_onto_one_line_and_come_back_exactly) {
    struct Case {
        std::string_view gbk;
        std::string_view line;
    };
    const Case cases[] = {
        {"", ""},
        {"\xb3\xcc\xd0\xf2\xbc\xaf_1", "程序集_1"},
        {"a\\b", "a\\\\b"},
        {"\r\n\t\x01\x7f", "\\r\\n\\t\\x01\\x7f"},
        // A byte that starts no character, a lead byte at the end, a lead byte before a byte that
        // cannot follow it: each as its value, the characters around them as themselves.
        {"\xff\xd6\xd0", "\\xff中"},
        {"\xd6\xd0\x81", "中\\x81"},
        {"\x81\x01", "\\x81\\x01"},
        // 81 5C is a character: the backslash byte is its second half, not an escape.
        {"\x81\x5c", "\xe4\xb9\x97"},
        // The single byte 80 is the euro sign of code page 936.
        {"\x80", "\xe2\x82\xac"},
    };
    for (const Case& c : cases) {
        const Text name(c.gbk);
        EXPECT_EQ(escapedName(name), c.line);
        EXPECT_EQ(unescapedName(c.line), name) << c.line;
    }
    // Every one- and two-byte name, and each of them between other characters, comes back.
    for (unsigned first = 0; first < 256; ++first) {
        for (unsigned second = 0; second < 257; ++second) {
            Text name(1, static_cast<char>(first));
            if (second < 256)
                name.push_back(static_cast<char>(second));
            for (const Text& around : {name, "a" + name + "\\", "\xd6\xd0" + name + "\x81"}) {
                const std::string line = escapedName(around);
                ASSERT_EQ(unescapedName(line), around) << line;
                ASSERT_EQ(line.find_first_of("\r\n\t"), std::string::npos) << line;
            }
        }
    }
    // Read leniently: a backslash that starts no escape stands for itself.
    EXPECT_EQ(unescapedName("a\\qb\\x4"), "a\\qb\\x4");
    EXPECT_EQ(unescapedName("\\X41\\x4A\\x4a"), "\\X41JJ");
    // Text that is no UTF-8, or a character GBK does not have: no name.
    EXPECT_EQ(unescapedName("\xff"), std::nullopt);
    EXPECT_EQ(unescapedName("\xf0\x9f\x98\x80"), std::nullopt);
}

// The exact bytes: a byte order mark, CR LF, a heading per non-empty list (the subs' naming
// their item, with its id where its name repeats), ids where names repeat or are empty, and a
// name that would read as a comment escaped.
TEST(order_file_test, writes_every_list_under_its_heading) {
    const std::string expected =
        "\xEF\xBB\xBF; Ramulet 顺序文件：每个 [标题] 下每行一项，按此顺序排列；以 ; "
        "开头的行是注释。\r\n"
        "\r\n[程序集]\r\n窗口程序集_启动窗口\r\n程序集_工具\r\n甲\t#0x09000003\r\n类_文件读写\r\n"
        "程序集_网络通信模块\r\n甲\t#0x09000007\r\n"
        "\r\n[子程序 窗口程序集_启动窗口]\r\n_启动窗口_创建完毕\r\n"
        "\r\n[子程序 程序集_工具]\r\n_启动子程序\r\n"
        "\r\n[子程序 甲]\t#0x09000003\r\ngo\r\n"
        "\r\n[子程序 类_文件读写]\r\n读入文件\r\n关闭\r\n写出文件\r\n"
        "\r\n[子程序 程序集_网络通信模块]\r\n连接服务器\r\n"
        "\r\n[子程序 甲]\t#0x09000007\r\ngo\r\n"
        "\r\n[全局变量]\r\n全局_计数\r\n全局_配置路径\r\n\t#0x05000003\r\n"
        "\r\n[自定义数据类型]\r\n坐标\r\n"
        "\r\n[Dll命令]\r\n信息框\r\nSleep\r\n\\x3bx\r\n"
        "\r\n[窗口]\r\n启动窗口\r\n"
        "\r\n[常量]\r\n常量_版本号\r\n"
        "\r\n[图片]\r\n程序图标\r\n"
        "\r\n[声音]\r\n提示音\r\n";
    EXPECT_EQ(writeOrderFile(loadedFixture()), expected);

    // Names that a line would take for something else, and spaces at their ends.
    OrderList list;
    list.names = {"@a",  "[b]",         " c ",         "  ",         ";",
                  "a b", gbk("甲　乙"), gbk("【丙】"), gbk("［丁］")};
    list.ids = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<std::string> lines = orderFileLines(list);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "\\x40a", "\\x5bb]", "\\x20c\\x20", "\\x20\\x20", "\\x3b", "a\\x20b",
                         "甲\\xa1\\xa1乙", "\\xa1\\xbe丙\\xa1\\xbf", "\\xa3\\xdb丁\\xa3\\xdd"}));
    // Every line the writer makes reads back as the name it wrote.
    std::string text = "[全局变量]\n";
    for (const std::string& line : lines)
        text += line + "\n";
    const auto parsed = std::get<OrderFile>(parseOrderFile(text));
    ASSERT_EQ(parsed.sections.at(0).items.size(), list.names.size());
    for (size_t i = 0; i < list.names.size(); ++i)
        EXPECT_EQ(parsed.sections[0].items[i].name, list.names[i]) << lines[i];
}

// What an order file asks of one list. Each case names the list it changes and the list's lines
// afterwards; every other list stays as it is; the lines that name no item are reported.
TEST(order_file_test, arranges_named_items_and_keeps_the_others_after_their_neighbours) {
    const ProjectModel model = loadedFixture();
    struct Case {
        const char* what;
        std::string text;
        OrderScope scope;
        std::vector<std::string> lines;
        std::vector<size_t> missingLines;
    };
    const std::vector<std::string> items = linesOf(model, kItems);
    const Case cases[] = {
        {"the unnamed follow their neighbours; the first unnamed stays first",
         "[程序集]\n类_文件读写\n甲\t#0x09000007\n窗口程序集_启动窗口\n",
         kItems,
         {"类_文件读写", "程序集_网络通信模块", "甲\t#0x09000007", "窗口程序集_启动窗口",
          "程序集_工具", "甲\t#0x09000003"},
         {}},
        {"an item added: skipped and reported",
         "[程序集]\n程序集_网络通信模块\n新的程序集\n窗口程序集_启动窗口\n",
         kItems,
         {"程序集_网络通信模块", "甲\t#0x09000007", "窗口程序集_启动窗口", "程序集_工具",
          "甲\t#0x09000003", "类_文件读写"},
         {3}},
        {"an item renamed: the old name reported, the new one stays after its neighbour",
         "[程序集]\n甲\t#0x09000007\n程序集_公共\n窗口程序集_启动窗口\n程序集_工具\n"
         "甲\t#0x09000003\n程序集_网络通信模块\n",
         kItems,
         {"甲\t#0x09000007", "窗口程序集_启动窗口", "程序集_工具", "甲\t#0x09000003", "类_文件读写",
          "程序集_网络通信模块"},
         {3}},
        {"a repeated name without its id names the first not yet named",
         "[程序集]\n甲\n甲\n甲\n窗口程序集_启动窗口\n",
         kItems,
         {"甲\t#0x09000003", "类_文件读写", "程序集_网络通信模块", "甲\t#0x09000007",
          "窗口程序集_启动窗口", "程序集_工具"},
         {4}},
        {"an empty name by its id; LF, a byte order mark, comments, blanks and spaces",
         "\xEF\xBB\xBF; 注释\n\n  [全局变量]  \n  ; 又一个注释\n\t#0x05000003\n  全局_配置路径  \n",
         kGlobals,
         {"全局_计数", "\t#0x05000003", "全局_配置路径"},
         {}},
        {"CR LF, and the subs of an item named by its heading",
         "[子程序 类_文件读写]\r\n写出文件\r\n读入文件\r\n",
         kClassSubs,
         {"写出文件", "读入文件", "关闭"},
         {}},
        {"a sort by name",
         "[Dll命令]\r\n@按名称排序\r\n",
         kDllCommands,
         {"\\x3bx", "Sleep", "信息框"},
         {}},
        {"a sort by name length, its ties as the engine leaves them",
         "[程序集]\n@按名称长度排序\n",
         kItems,
         {"甲\t#0x09000003", "甲\t#0x09000007", "类_文件读写", "程序集_工具", "程序集_网络通信模块",
          "窗口程序集_启动窗口"},
         {}},
        {"a list in its order already",
         "[程序集]\n" + items[0] + "\n" + items[1] + "\n",
         kItems,
         items,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OrderFileArrangement arrangement = arrangeByOrderFile(model, c.text);
        ASSERT_FALSE(arrangement.error) << arrangement.error->line;
        ASSERT_FALSE(arrangement.refusal);
        EXPECT_LE(arrangement.steps.size(), 1u);
        const ProjectModel after = arranged(model, arrangement);
        EXPECT_EQ(linesOf(after, c.scope), c.lines);
        std::vector<size_t> missing;
        for (const MissingItem& m : arrangement.missing)
            missing.push_back(m.item.line);
        EXPECT_EQ(missing, c.missingLines);
        // Only that list changed: put back, the project is as it was.
        ProjectModel back = after;
        takeStoredList(back, model, c.scope);
        EXPECT_EQ(back, model);
        // The check agrees with the arrangement: what changed stands elsewhere.
        const OrderFileCheck check = checkOrderFile(model, c.text);
        EXPECT_EQ(check.differences.empty(), arrangement.steps.empty());
        EXPECT_TRUE(checkOrderFile(after, c.text).differences.empty());
        // The items it moves are the ones the check names.
        EXPECT_EQ(arrangement.itemsMoved, check.differences.size());
    }
}

// Several lists at once: the subs of an item named among the program items, whose place the
// program items' step changes, and the steps taken back in the opposite order.
TEST(order_file_test, several_lists_make_steps_that_go_and_come_back_together) {
    const ProjectModel model = loadedFixture();
    const std::string text =
        "[子程序 类_文件读写]\n写出文件\n读入文件\n"
        "[程序集]\n类_文件读写\n窗口程序集_启动窗口\n"
        "[全局变量]\n全局_配置路径\n全局_计数\n"
        "[Dll命令]\n@按名称长度排序\n";
    const OrderFileArrangement arrangement = arrangeByOrderFile(model, text);
    ASSERT_FALSE(arrangement.error);
    ASSERT_EQ(arrangement.steps.size(), 4u);
    EXPECT_EQ(arrangement.steps.back().scope.kind, Kind::kTopLevelItems);
    const ProjectModel after = arranged(model, arrangement);
    EXPECT_EQ(linesOf(after, kItems)[0], "类_文件读写");
    EXPECT_EQ(linesOf(after, {Kind::kSubsOfAssembly, 0}),
              (std::vector<std::string>{"写出文件", "读入文件", "关闭"}));
    EXPECT_EQ(linesOf(after, kGlobals),
              (std::vector<std::string>{"全局_配置路径", "\t#0x05000003", "全局_计数"}));
    EXPECT_EQ(linesOf(after, kDllCommands),
              (std::vector<std::string>{"\\x3bx", "Sleep", "信息框"}));
    EXPECT_TRUE(checkOrderFile(after, text).differences.empty());
    EXPECT_EQ(arrangeByOrderFile(after, text).steps.size(), 0u);
    // Each step reports its list as a sort does.
    EXPECT_EQ(arrangement.steps[0].report, gbk("子程序已按顺序文件排列：[类]“类_文件读写”"));
    EXPECT_EQ(arrangement.steps[1].report, gbk("全局变量已按顺序文件排列"));
    EXPECT_EQ(arrangement.steps.back().report, gbk("程序集已按顺序文件排列"));

    ProjectModel back = after;
    for (auto step = arrangement.steps.rbegin(); step != arrangement.steps.rend(); ++step)
        ASSERT_TRUE(applyStep(back, *step, StepDirection::kBack));
    EXPECT_EQ(back, model);
}

// The difference a check lists is the item that moved, not every item it passed.
TEST(order_file_test, a_check_names_the_items_that_stand_elsewhere) {
    const ProjectModel model = loadedFixture();
    const OrderFileCheck check = checkOrderFile(
        model,
        "[程序集]\n甲\t#0x09000007\n窗口程序集_启动窗口\n程序集_工具\n甲\t#0x09000003\n"
        "类_文件读写\n程序集_网络通信模块\n没有的程序集\n[Dll命令]\n@按名称排序\n");
    ASSERT_FALSE(check.error);
    std::vector<std::string> differences;
    for (const OrderDifference& d : check.differences)
        differences.push_back(d.list + " " + d.item + " " + std::to_string(d.now) + ">" +
                              std::to_string(d.wanted));
    // Of the DLL commands reversed, the one in the middle stays where it was.
    EXPECT_EQ(differences,
              (std::vector<std::string>{"[程序集] 甲 #0x09000007 6>1", "[Dll命令] \\x3bx 3>1",
                                        "[Dll命令] 信息框 1>3"}));
    ASSERT_EQ(check.missing.size(), 1u);
    EXPECT_EQ(check.missing[0].item.line, 8u);
}

TEST(order_file_test, the_rules_refuse_the_whole_arrangement) {
    ProjectModel model = loadedFixture();
    // The class's 关闭 is missing from its idList: its subs cannot be put into another order.
    model.workingProgram().assemblies[3].idList = {0x04000003, 0x04000005};
    // The program items could move; refused with the subs, they stay as they are.
    const struct {
        std::string text;
        MoveRefusal kind;
        size_t line;
    } cases[] = {
        {"[程序集]\n类_文件读写\n[子程序 类_文件读写]\n写出文件\n读入文件\n",
         MoveRefusal::kSortNotListed, 3},
        {"[子程序 类_文件读写]\n@按名称排序\n", MoveRefusal::kSortNotListed, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const OrderFileArrangement arrangement = arrangeByOrderFile(model, c.text);
        ASSERT_TRUE(arrangement.refusal);
        EXPECT_EQ(arrangement.refusal->kind, c.kind);
        EXPECT_EQ(arrangement.refusal->line, c.line);
        EXPECT_EQ(arrangement.refusal->report, refusalText(c.kind).gbk());
        EXPECT_TRUE(arrangement.steps.empty());
    }
    // The same order as now is no change, whatever the rules.
    const std::string same = "[子程序 类_文件读写]\n读入文件\n写出文件\n关闭\n";
    const OrderFileArrangement unchanged = arrangeByOrderFile(model, same);
    EXPECT_FALSE(unchanged.refusal);
    EXPECT_TRUE(unchanged.steps.empty());
}

TEST(order_file_test, a_file_that_cannot_be_used_names_its_line) {
    const ProjectModel model = loadedFixture();
    using Error = OrderFileError::Kind;
    const struct {
        std::string text;
        Error kind;
        size_t line;
    } cases[] = {
        {"; 注释\n甲\n", Error::kNoHeading, 2},
        {"\n@按名称排序\n", Error::kNoHeading, 2},
        {"[程序集]\n[程序]\n", Error::kUnknownHeading, 2},
        {"[程序集\n", Error::kUnknownHeading, 1},
        {"[子程序]\n", Error::kUnknownHeading, 1},
        {"[程序集]\n甲\t#09000003\n", Error::kBadId, 2},
        {"[程序集]\n甲\t#0x123456789\n", Error::kBadId, 2},
        {"[程序集]\n\t甲\n", Error::kBadId, 2},
        {"[全局变量]\t#0x05000001\n", Error::kBadId, 1},
        {"[子程序 甲]\tid\n", Error::kBadId, 1},
        {"[程序集]\n@按名称\n", Error::kUnknownSort, 2},
        {"[程序集]\n甲\n@按名称排序\n", Error::kSortNotAlone, 3},
        {"[程序集]\n@按名称排序\n甲\n", Error::kSortNotAlone, 3},
        {"[程序集]\n@按名称排序\n@按名称排序\n", Error::kSortNotAlone, 3},
        {"[全局变量]\n[子程序 没有的程序集]\n", Error::kNoSuchOwner, 2},
        {"[子程序 甲]\t#0x09000004\n", Error::kNoSuchOwner, 1},
        {"[子程序 ]\n", Error::kNoSuchOwner, 1},
        {"[全局变量]\n\n[程序集]\n[全局变量]\n", Error::kListAgain, 4},
        {"[子程序 甲]\n[子程序 甲]\t#0x09000003\n", Error::kListAgain, 2},
        {"[程序集]\n\xd6\xd0\n", Error::kNotUtf8, 2},
        // A name holds no space: a comment after a name, a space or a full-width one inside.
        {"[程序集]\n程序集_工具 ; 注释\n", Error::kNotAName, 2},
        {"[程序集]\n程序集 工具\n", Error::kNotAName, 2},
        {"[程序集]\n程序集_工具　\n", Error::kNotAName, 2},
        {"[程序集]\n甲 乙\t#0x09000003\n", Error::kNotAName, 2},
        {"[子程序 类_文件读写 ; 注释]\n", Error::kNotAName, 1},
        // Headings in full-width brackets, first or after another heading.
        {"【程序集】\n甲\n", Error::kFullWidthBrackets, 1},
        {"[全局变量]\n全局_计数\n【程序集】\n", Error::kFullWidthBrackets, 3},
        {"[全局变量]\n［程序集］\n", Error::kFullWidthBrackets, 2},
        {"[全局变量]\n  子程序】\n", Error::kFullWidthBrackets, 2},
        // CR alone ends a line as LF does: the fault is on its own line.
        {"; 注释\r[程序集]\r甲\r[程式集]\r", Error::kUnknownHeading, 4},
        {"[程序集]\r\n\r甲 乙\n", Error::kNotAName, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const OrderFileArrangement arrangement = arrangeByOrderFile(model, c.text);
        ASSERT_TRUE(arrangement.error);
        EXPECT_EQ(arrangement.error->kind, c.kind);
        EXPECT_EQ(arrangement.error->line, c.line);
        EXPECT_TRUE(arrangement.steps.empty());
        EXPECT_TRUE(checkOrderFile(model, c.text).error);
    }
    EXPECT_EQ(arrangeByOrderFile(model, "[全局变量]\n\n[程序集]\n[全局变量]\n").error->earlierLine,
              1u);
    // Nothing at all, only comments, or headings with nothing under them: the file asks for
    // nothing, which the check does not take for an order.
    for (const char* text : {"", "\xEF\xBB\xBF", "; x\r\n\r\n", "; [程序集]\r; 甲\r",
                             "[程序集]\n\n[全局变量]\n; 全局_计数\n"}) {
        SCOPED_TRACE(text);
        const OrderFileArrangement arrangement = arrangeByOrderFile(model, text);
        EXPECT_FALSE(arrangement.error);
        EXPECT_TRUE(arrangement.steps.empty());
        EXPECT_TRUE(arrangement.saysNothing);
        EXPECT_TRUE(checkOrderFile(model, text).saysNothing);
    }
    EXPECT_FALSE(checkOrderFile(model, "[Dll命令]\n@按名称排序\n").saysNothing);
    EXPECT_FALSE(checkOrderFile(model, "[程序集]\n没有的程序集\n").saysNothing);
}

// Lines that name no item, and why: the check fails on each of them, by its line.
TEST(order_file_test, lines_that_name_no_item_say_why) {
    const ProjectModel model = loadedFixture();
    const OrderFileCheck check = checkOrderFile(
        model, "[程序集]\r甲\t#0x09000005\r不存在的\r窗口程序集_启动窗口\r窗口程序集_启动窗口\r");
    ASSERT_FALSE(check.error);
    ASSERT_EQ(check.missing.size(), 3u);
    EXPECT_EQ(check.missing[0].item.line, 2u);
    EXPECT_EQ(check.missing[0].reason, MissingItem::Reason::kWrongId);
    EXPECT_EQ(check.missing[0].idsOfName, (std::vector<ObjectId>{0x09000003, 0x09000007}));
    EXPECT_EQ(check.missing[1].item.line, 3u);
    EXPECT_EQ(check.missing[1].reason, MissingItem::Reason::kNotInProject);
    EXPECT_EQ(check.missing[2].item.line, 5u);
    EXPECT_EQ(check.missing[2].reason, MissingItem::Reason::kNamedBefore);
    EXPECT_TRUE(check.differences.empty());
}

// A text of 100,000 lines: a list of 50,000 items named in reverse, and 50,000 names the project
// lacks. A reader or a match that grew faster than the text would not finish here; what comes out
// grows with it and no faster.
TEST(order_file_test, a_long_order_file_reads_in_one_pass) {
    constexpr size_t kItems = 50000;
    ProjectModel model = fixtureModel();
    std::vector<VariableRecord>& globals = model.workingProgram().globals;
    globals.clear();
    for (size_t i = 0; i < kItems; ++i)
        globals.push_back(fixtureVariable(static_cast<ObjectId>(0x05000000 + i), 0x80000002,
                                          "g" + std::to_string(i)));
    std::string text = "[全局变量]\r\n";
    for (size_t i = kItems; i-- > 0;)
        text += "g" + std::to_string(i) + "\r\n";
    for (size_t i = 0; i < kItems - 1; ++i)
        text += "h" + std::to_string(i) + "\r\n";
    const auto parsed = std::get<OrderFile>(parseOrderFile(text));
    ASSERT_EQ(parsed.sections.size(), 1u);
    EXPECT_EQ(parsed.sections[0].items.size(), 2 * kItems - 1);
    EXPECT_EQ(parsed.sections[0].items.back().line, 2 * kItems);
    const OrderFileArrangement arrangement = arrangeByOrderFile(model, text);
    ASSERT_FALSE(arrangement.error);
    EXPECT_EQ(arrangement.missing.size(), kItems - 1);
    ASSERT_EQ(arrangement.steps.size(), 1u);
    EXPECT_EQ(arrangement.itemsMoved, kItems - 1);
    const ProjectModel after = arranged(model, arrangement);
    EXPECT_EQ(after.workingProgram().globals.front().name, "g" + std::to_string(kItems - 1));
    const OrderFileCheck check = checkOrderFile(model, text);
    EXPECT_EQ(check.differences.size(), kItems - 1);
    // One line of 100,000 characters with a space at its end: refused at line 2.
    const std::string longLine = "[全局变量]\n" + std::string(100000, 'g') + " x\n";
    const auto error = std::get<OrderFileError>(parseOrderFile(longLine));
    EXPECT_EQ(error.kind, OrderFileError::Kind::kNotAName);
    EXPECT_EQ(error.line, 2u);
}

// A file's own order file names every list as it stands.
TEST(order_file_test, a_project_stands_in_its_own_order) {
    const ProjectModel model = loadedFixture();
    const std::string text = writeOrderFile(model);
    const OrderFileArrangement arrangement = arrangeByOrderFile(model, text);
    EXPECT_FALSE(arrangement.error);
    EXPECT_TRUE(arrangement.steps.empty());
    EXPECT_TRUE(arrangement.missing.empty());
    const OrderFileCheck check = checkOrderFile(model, text);
    EXPECT_TRUE(check.differences.empty());
    EXPECT_TRUE(check.missing.empty());
}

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

// Every real project: its lists shuffled at once, through the engine (a list whose items cannot
// all move is left as it is), and then put back into order by the order file written before:
// the save is byte for byte the plain save.
TEST(order_file_test, every_real_file_comes_back_from_shuffled_lists) {
    const std::vector<fs::path> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "no corpus at " RAMULET_SHARED_DIR "/corpus";
    std::mt19937 random(20240601);
    int shuffled = 0, keptOut = 0, filesDone = 0;
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        OpenedProject opened = openProjectFile(path, {});
        if (opened.failure)
            continue;
        const Bytes plainSave = buildSavedFile(opened.container, opened.model);
        const std::string text = writeOrderFile(opened.model);
        for (const OrderFileListKind& kind : orderFileListKinds()) {
            for (const FileList& named : kind.listsIn(opened.model)) {
                const OrderList list = orderList(opened.model, named.scope).value();
                if (list.size() < 2)
                    continue;
                std::vector<size_t> order(list.size());
                std::iota(order.begin(), order.end(), size_t{0});
                std::shuffle(order.begin(), order.end(), random);
                const OrderOutcome outcome = decideArrange(list, order, "shuffled");
                if (outcome.result == OrderOutcome::Result::kRefused) {
                    ++keptOut;
                    continue;
                }
                if (outcome.step) {
                    ASSERT_TRUE(applyStep(opened.model, *outcome.step, StepDirection::kForward));
                    ++shuffled;
                }
            }
        }
        const OrderFileArrangement arrangement = arrangeByOrderFile(opened.model, text);
        ASSERT_FALSE(arrangement.error);
        ASSERT_FALSE(arrangement.refusal) << arrangement.refusal->list;
        EXPECT_TRUE(arrangement.missing.empty());
        for (const EditStep& step : arrangement.steps)
            ASSERT_TRUE(applyStep(opened.model, step, StepDirection::kForward));
        EXPECT_TRUE(checkOrderFile(opened.model, text).differences.empty());
        EXPECT_EQ(buildSavedFile(opened.container, opened.model), plainSave);
        ++filesDone;
    }
    std::printf(
        "order files: %d files, %d lists shuffled and put back, %d lists that keep their "
        "order left out\n",
        filesDone, shuffled, keptOut);
    EXPECT_GT(shuffled, filesDone);
}

}  // namespace
}  // namespace ramulet
