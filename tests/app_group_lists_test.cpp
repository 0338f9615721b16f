// Every list in the real ramulet.exe, with real mouse and keys: the program items, one class's
// subs, and the items of the groups "全局变量", "自定义数据类型" and "Dll命令" are moved by a drag
// and by Alt+Home and sorted by name from the context menu; undo and redo put the exact bytes back;
// and what the window saves is what ramulet-cli's move and sort save for the same changes (the
// command line's own functions, run here on the core). The resource lists the same way: a
// constant dragged, a picture moved last, the constants sorted by name. Then the moves by a page
// and to the last place on the large sample.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <sstream>

#include "app/ui_texts.h"
#include "app_session.h"
#include "app_test_support.h"
#include "cli/path_commands.h"
#include "fixtures/program_records.h"
#include "fixtures/sample_project.h"
#include "tree/history/edit_texts.h"
#include "tree/order/move_texts.h"
#include "tree/order/order_file.h"
#include "tree/order/order_file_arrangement.h"
#include "tree/win32/wide_text.h"

namespace ramulet::apptest {
namespace {

using Texts = std::vector<std::wstring>;

std::wstring wide(const Text& gbk) {
    return gbkToWide(gbk);
}

std::wstring fromUtf8(const std::string& text) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        length);
    return result;
}

// The sample with three items in each group, named so that the two moves below and then the
// sort by name each change the order of every list.
ProjectModel listsModel() {
    ProjectModel model = sampleProjectModel();
    ProgramSection& p = model.workingProgram();
    p.globals.push_back(fixtureVariable(0x05000003, 0x80000002, "alpha"));
    DataTypeRecord area = p.dataTypes.at(0);
    area.key.id = 0x41000002;
    area.name = "area";
    DataTypeRecord zone = area;
    zone.key.id = 0x41000003;
    zone.name = "Zone";
    p.dataTypes.push_back(area);
    p.dataTypes.push_back(zone);
    DllCommandRecord last = p.dllCommands.at(1);
    last.key.id = 0x0A000003;
    last.name = "Zzz";
    p.dllCommands.push_back(last);
    return model;
}

// What ramulet-cli prints for a change it makes: the status text the window shows.
struct CoreChange {
    bool made = false;
    std::wstring status;
};
CoreChange coreMove(Expected& expected, const NodePath& from, const NodePath& to, bool after) {
    std::ostringstream out, err;
    const std::optional<int> failed =
        runPathMove(expected.model, expected.content,
                    {NodeRange{from, from.empty() ? 0 : from.back()}}, to, after, out, err);
    std::string line = out.str();
    line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    EXPECT_FALSE(failed.has_value()) << err.str();
    return {!failed, fromUtf8(line)};
}
CoreChange coreSort(Expected& expected, const NodePath& node, SortKey key) {
    std::ostringstream out, err;
    const std::optional<int> failed =
        runPathSort(expected.model, expected.content, node, key, out, err);
    std::string line = out.str();
    line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    EXPECT_FALSE(failed.has_value()) << err.str();
    return {!failed, fromUtf8(line)};
}

NodePath below(NodePath path, int position) {
    path.push_back(position);
    return path;
}

const TreeNode& coreNode(const Expected& expected, const NodePath& path) {
    const TreeNode* node = &expected.content.root;
    for (const int position : path)
        node = &node->children.at(static_cast<size_t>(position - 1));
    return *node;
}
Texts coreTexts(const Expected& expected, const NodePath& path) {
    Texts texts;
    for (const TreeNode& child : coreNode(expected, path).children)
        texts.push_back(wide(child.text));
    return texts;
}

HTREEITEM windowNode(Session& session, const NodePath& path) {
    HTREEITEM node = session.tree().root();
    for (const int position : path)
        node = session.tree().children(node).at(static_cast<size_t>(position - 1));
    return node;
}

enum class Half { kMiddle, kLower };

POINT on(Session& session, HTREEITEM node, Half half = Half::kMiddle) {
    const RECT label = session.tree().labelRect(node);
    return toScreen(session.treeBox(),
                    {centre(label).x, half == Half::kLower ? label.bottom - 2 : centre(label).y});
}

// Chooses the context menu's entry at `downs` presses of Down (separators are passed over) on
// the node, opened by a right click on it. True once the menu has closed.
bool chooseFromMenu(Session& session, HTREEITEM node, int downs) {
    bringToFront(session.main());
    rightClick(on(session, node));
    const HWND menu = session.app().popupMenu();
    if (menu == nullptr)
        return false;
    for (int i = 0; i < downs; ++i)
        pressKey(VK_DOWN);
    pressKey(VK_RETURN);
    return waitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 5s);
}
// 上移, 下移, 移到最前, 移到最后, 撤销, 重做, 保存…, 打开…, 按名称排序.
constexpr int kSortByNameEntry = 9;

size_t rootPlaceOf(const Expected& expected, TreeNodeTag tag) {
    const auto& children = expected.content.root.children;
    const auto found = std::find_if(children.begin(), children.end(),
                                    [&](const TreeNode& node) { return node.tag == tag; });
    EXPECT_NE(found, children.end());
    return static_cast<size_t>(found - children.begin()) + 1;
}

struct ListCase {
    const char* what;
    // The list's node: the root (empty), a program item or a group node.
    std::function<NodePath(const Expected&)> node;
    bool group = false;  // a drop onto the next node under the root is refused
};

void PrintTo(const ListCase& listCase, std::ostream* out) {
    *out << listCase.what;
}

class app_group_lists_test : public ::testing::TestWithParam<ListCase> {};

TEST_P(app_group_lists_test, moves_and_a_sort_by_name_are_undone_redone_and_saved_as_the_cli) {
    TempFolder temp;
    const std::filesystem::path file = temp.file(L"lists.e");
    writeBytes(file, writeProjectFile(listsModel()));
    Expected expected(file);
    const Bytes unchanged = expected.savedBytes();
    const NodePath list = GetParam().node(expected);
    Session session(file);
    ASSERT_TRUE(session.ready());
    const HTREEITEM node = windowNode(session, list);
    SendMessageW(session.treeBox(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(node));
    const auto shown = [&] { return session.tree().childTexts(node); };
    const auto item = [&](size_t place) { return session.tree().children(node).at(place - 1); };
    ASSERT_EQ(shown(), coreTexts(expected, list));
    ASSERT_GE(coreNode(expected, list).children.size(), 3u);
    bringToFront(session.main());

    std::vector<Texts> orders{shown()};
    std::vector<std::wstring> reports;
    const auto expectChange = [&](const CoreChange& change) {
        ASSERT_TRUE(change.made);
        reports.push_back(change.status);
        orders.push_back(coreTexts(expected, list));
        EXPECT_NE(orders.back(), orders[orders.size() - 2]) << "step " << reports.size();
        EXPECT_TRUE(waitUntil([&] { return shown() == orders.back(); }, 5s))
            << "step " << reports.size();
        EXPECT_TRUE(waitUntil([&] { return session.status() == change.status; }, 5s))
            << session.status();
    };

    // A drag of the first item onto the lower half of the third.
    drag(on(session, item(1)), on(session, item(3), Half::kLower), session.treeBox());
    expectChange(coreMove(expected, below(list, 1), below(list, 3), true));
    EXPECT_TRUE(session.waitForCaption(captionFor(L"lists.e", true)));
    if (GetParam().group) {
        // Out of its group: refused with the cross-level text, nothing moves.
        const HTREEITEM next = session.topItems().at(static_cast<size_t>(list.at(0)));
        // A press this soon after the last drop's release could be taken for a second click.
        Sleep(GetDoubleClickTime());
        drag(on(session, item(1)), on(session, next), session.treeBox());
        EXPECT_TRUE(session.waitForStatus(wide(movetext::kCrossLevel))) << session.status();
        EXPECT_EQ(shown(), orders.back());
    }
    // Alt+Home on the second: a drop onto the list's own node.
    session.select(item(2));
    session.press({VK_MENU, VK_HOME});
    expectChange(coreMove(expected, below(list, 2), list, false));
    EXPECT_EQ(session.tree().text(session.selected()), orders.back().front());
    // The sort by name from the list node's menu.
    ASSERT_TRUE(chooseFromMenu(session, node, kSortByNameEntry));
    expectChange(coreSort(expected, list, SortKey::kName));
    const Bytes changed = expected.savedBytes();

    // Each change undone and made again, one step each; the saves are the exact bytes.
    for (size_t k = reports.size(); k-- > 0;) {
        session.press({VK_CONTROL, 'Z'});
        EXPECT_TRUE(waitUntil([&] { return shown() == orders[k]; }, 5s)) << "undo " << k;
    }
    EXPECT_TRUE(session.waitForCaption(captionFor(L"lists.e", false)));
    ASSERT_TRUE(saveWithEnter(session, file));
    EXPECT_TRUE(readBytes(file) == unchanged);
    for (size_t k = 0; k < reports.size(); ++k) {
        session.press({VK_CONTROL, 'Y'});
        EXPECT_TRUE(waitUntil([&] { return shown() == orders[k + 1]; }, 5s)) << "redo " << k;
        // A move is redone with its report (a sort with its name, without the ending).
        if (k < 2) {
            const std::wstring report = reports[k].substr(std::wstring(ui::kTipPrefix).size());
            EXPECT_TRUE(session.waitForStatus(wide(edittext::kRedonePrefix) + report))
                << session.status();
        }
    }
    ASSERT_TRUE(saveWithEnter(session, file));
    EXPECT_TRUE(readBytes(file) == changed);
    // Saved: closing asks nothing.
    askToClose(session.main());
    EXPECT_EQ(session.app().waitForExit(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    every_list, app_group_lists_test,
    ::testing::Values(ListCase{"the program items", [](const Expected&) { return NodePath{}; }},
                      // The class 类_文件读写, fourth, with three subs.
                      ListCase{"a class's subs", [](const Expected&) { return NodePath{4}; }},
                      ListCase{"the global variables",
                               [](const Expected& e) {
                                   return NodePath{
                                       static_cast<int>(rootPlaceOf(e, kGlobalGroupTag))};
                               },
                               true},
                      ListCase{"the data types",
                               [](const Expected& e) {
                                   return NodePath{
                                       static_cast<int>(rootPlaceOf(e, kDataTypeGroupTag))};
                               },
                               true},
                      ListCase{"the DLL commands",
                               [](const Expected& e) {
                                   return NodePath{static_cast<int>(rootPlaceOf(e, kDllGroupTag))};
                               },
                               true}),
    [](const ::testing::TestParamInfo<ListCase>& info) {
        std::string name = info.param.what;
        std::replace_if(
            name.begin(), name.end(),
            [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

// The resource sample (five windows; constants, pictures and sounds mixed in one table with entries
// the tree does not show): a constant dragged after the third, Alt+End on the first picture, and
// 按名称排序 on 常量表. Each step shows and saves what ramulet-cli saves for it; three undos and a
// save give back the bytes of a save without a change.
TEST(app_resource_lists, a_constant_a_picture_and_the_sorted_constants_save_as_the_cli) {
    TempFolder temp;
    const std::filesystem::path file = temp.file(L"resources.e");
    writeBytes(file, makeResourceSampleProject());
    Expected expected(file);
    const Bytes unchanged = expected.savedBytes();
    const NodePath constants{static_cast<int>(rootPlaceOf(expected, kResourceGroupTag))};
    const NodePath pictures{constants.front() + 1, 2};  // 资源表, then 声音 and 图片
    Session session(file);
    ASSERT_TRUE(session.ready());
    const HTREEITEM constantsNode = windowNode(session, constants);
    const HTREEITEM picturesNode = windowNode(session, pictures);
    for (const HTREEITEM node :
         {constantsNode, windowNode(session, {pictures.front()}), picturesNode})
        SendMessageW(session.treeBox(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(node));
    ASSERT_EQ(session.tree().childTexts(constantsNode), coreTexts(expected, constants));
    ASSERT_EQ(session.tree().childTexts(picturesNode), coreTexts(expected, pictures));
    const Texts startConstants = coreTexts(expected, constants);
    const Texts startPictures = coreTexts(expected, pictures);
    bringToFront(session.main());

    const auto step = [&](const CoreChange& change, const NodePath& list, HTREEITEM node) {
        ASSERT_TRUE(change.made);
        EXPECT_TRUE(waitUntil(
            [&] { return session.tree().childTexts(node) == coreTexts(expected, list); }, 5s));
        EXPECT_TRUE(waitUntil([&] { return session.status() == change.status; }, 5s))
            << session.status();
        ASSERT_TRUE(saveWithEnter(session, file));
        EXPECT_TRUE(readBytes(file) == expected.savedBytes());
    };
    const auto child = [&](HTREEITEM node, size_t place) {
        return session.tree().children(node).at(place - 1);
    };
    drag(on(session, child(constantsNode, 1)), on(session, child(constantsNode, 3), Half::kLower),
         session.treeBox());
    step(coreMove(expected, below(constants, 1), below(constants, 3), true), constants,
         constantsNode);
    session.select(child(picturesNode, 1));
    session.press({VK_MENU, VK_END});
    step(coreMove(expected, below(pictures, 1), below(pictures, 3), true), pictures, picturesNode);
    ASSERT_TRUE(chooseFromMenu(session, constantsNode, kSortByNameEntry));
    step(coreSort(expected, constants, SortKey::kName), constants, constantsNode);

    for (int k = 0; k < 3; ++k)
        session.press({VK_CONTROL, 'Z'});
    EXPECT_TRUE(
        waitUntil([&] { return session.tree().childTexts(constantsNode) == startConstants; }, 5s));
    EXPECT_EQ(session.tree().childTexts(picturesNode), startPictures);
    ASSERT_TRUE(saveWithEnter(session, file));
    EXPECT_TRUE(readBytes(file) == unchanged);
    askToClose(session.main());
    EXPECT_EQ(session.app().waitForExit(), 0u);
}

// The root's 导出顺序文件… writes the order of every list beside the project; 按顺序文件排列… puts
// the project into a changed copy of it, as the command line's apply does, says how many items
// moved and which named item the project lacks; one Ctrl+Z takes the whole arrangement back.
TEST(app_order_files, export_beside_the_project_then_arrange_and_undo_in_one_step) {
    TempFolder temp;
    const std::filesystem::path file = writeSample(temp);
    Expected expected(file);
    Session session(file);
    ASSERT_TRUE(session.ready());
    const HTREEITEM root = session.tree().root();
    const Texts start = session.topTexts();

    // 导出顺序文件…: the dialog names sample.order.txt beside the project; Enter takes it.
    constexpr int kExportEntry = kSortByNameEntry + 2;
    ASSERT_TRUE(chooseFromMenu(session, root, kExportEntry));
    const HWND dialog = session.app().dialog(ui::kExportOrderTitle);
    ASSERT_NE(dialog, nullptr);
    bringToFront(dialog);
    pressKey(VK_RETURN);
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(dialog); }));
    const std::filesystem::path exported = temp.file(L"sample.order.txt");
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(exported); }, 5s));
    const std::string text = writeOrderFile(expected.model);
    const Bytes written = readBytes(exported);
    EXPECT_EQ(std::string(written.begin(), written.end()), text);
    EXPECT_TRUE(session.waitForStatus(ui::kExportedOrderTip + exported.wstring()))
        << session.status();

    // The program items' heading with its last item put first and an item the project lacks.
    std::string wanted = text;
    const std::string heading = "[程序集]\r\n";
    const size_t items = wanted.find(heading) + heading.size();
    const size_t end = wanted.find("\r\n\r\n", items);
    const size_t last = wanted.rfind("\r\n", end - 1) + 2;
    const std::string lastItem = wanted.substr(last, end - last);
    wanted.erase(last - 2, end - last + 2);
    wanted.insert(items, lastItem + "\r\n没有的程序集\r\n");
    const std::filesystem::path order = temp.file(L"wanted.order.txt");
    writeBytes(order, Bytes(wanted.begin(), wanted.end()));
    const OrderFileArrangement core = arrangeByOrderFile(expected.model, wanted);
    ASSERT_FALSE(core.error || core.refusal);
    ASSERT_EQ(core.missing.size(), 1u);
    for (const EditStep& step : core.steps)
        ASSERT_TRUE(applyStep(expected.model, step, StepDirection::kForward));
    expected.content = buildProgramTree(expected.model);

    ASSERT_TRUE(chooseFromMenu(session, root, kExportEntry + 1));
    const HWND open = session.app().dialog(ui::kArrangeByOrderTitle);
    ASSERT_NE(open, nullptr);
    bringToFront(open);
    typeText(order.wstring());
    pressKey(VK_RETURN);
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(open); }));
    EXPECT_TRUE(session.waitForTexts(expected.topLevelTexts()));
    EXPECT_TRUE(session.waitForStatus(std::wstring(ui::kArrangedBefore) + L"1" +
                                      ui::kArrangedAfter + ui::kArrangedMissingBefore + L"1" +
                                      ui::kArrangedMissingAfter + L"没有的程序集"))
        << session.status();
    EXPECT_TRUE(session.waitForCaption(captionFor(L"sample.e", true)));

    session.press({VK_CONTROL, 'Z'});
    EXPECT_TRUE(session.waitForTexts(start));
    EXPECT_TRUE(session.waitForCaption(captionFor(L"sample.e", false)));
    askToClose(session.main());
    EXPECT_EQ(session.app().waitForExit(), 0u);
}

// The moves to the last place and by a page: Alt+End on item 2 saves what `ramulet-cli move FILE
// 2 35 --after` saves; Alt+PgDn on the first item moves it down as many places as the tree
// shows rows, Alt+PgUp on the last up as many.
TEST(app_group_lists_keys, alt_end_and_the_page_moves_on_the_large_sample_save_as_the_cli) {
    TempFolder temp;
    const std::filesystem::path sample = writeLargeSample(temp);
    Expected expected(sample);
    const Bytes unchanged = expected.savedBytes();
    const int items = static_cast<int>(expected.model.workingProgram().assemblies.size());
    ASSERT_EQ(items, 35);
    Session session(sample);
    ASSERT_TRUE(session.ready());
    const int rows = static_cast<int>(SendMessageW(session.treeBox(), TVM_GETVISIBLECOUNT, 0, 0));
    ASSERT_GT(rows, 1);
    ASSERT_LT(rows, items - 1);
    const std::vector<std::wstring> start = session.topTexts();

    const auto keyMove = [&](int place, WORD key, const CoreChange& core) {
        ASSERT_TRUE(core.made);
        session.selectTop(static_cast<size_t>(place));
        session.press({VK_MENU, key});
        EXPECT_TRUE(session.waitForTexts(expected.topLevelTexts()));
        EXPECT_TRUE(waitUntil([&] { return session.status() == core.status; }, 5s))
            << session.status();
    };
    keyMove(2, VK_END, coreMove(expected, {2}, {items}, true));
    keyMove(1, VK_NEXT, coreMove(expected, {1}, {1 + rows}, true));
    keyMove(items, VK_PRIOR, coreMove(expected, {items}, {items - rows}, false));
    // At the end of the list: nothing moves, and the status says why.
    session.selectTop(static_cast<size_t>(items));
    session.press({VK_MENU, VK_END});
    EXPECT_TRUE(session.waitForStatus(wide(edittext::kLastItem))) << session.status();
    session.selectTop(1);
    session.press({VK_MENU, VK_PRIOR});
    EXPECT_TRUE(session.waitForStatus(wide(edittext::kFirstItem))) << session.status();
    ASSERT_TRUE(saveWithEnter(session, sample));
    EXPECT_TRUE(readBytes(sample) == expected.savedBytes());

    // Three steps to undo, and the order as loaded again.
    for (int k = 0; k < 3; ++k)
        session.press({VK_CONTROL, 'Z'});
    EXPECT_TRUE(session.waitForTexts(start));
    ASSERT_TRUE(saveWithEnter(session, sample));
    EXPECT_TRUE(readBytes(sample) == unchanged);
    // Saved: closing asks nothing.
    askToClose(session.main());
    EXPECT_EQ(session.app().waitForExit(), 0u);
}

}  // namespace
}  // namespace ramulet::apptest
