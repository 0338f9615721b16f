// Big projects in the real ramulet.exe with real mouse and keys: a drag that scrolls the tree
// when it is held at the tree's edge, several items selected and moved together, the find box
// (Ctrl+F, Enter, F3, Shift+F3, Ctrl+Enter, Esc) and expanding and collapsing every node from the
// context menu. Every expectation about order and saved bytes is the same session made on the core
// beside the program.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <thread>

#include "app/layout.h"
#include "app/ui_texts.h"
#include "app_session.h"
#include "app_test_support.h"
#include "fixtures/sample_project.h"
#include "tree/win32/wide_text.h"

namespace ramulet::apptest {
namespace {

bool isExpanded(HWND tree, HTREEITEM item) {
    return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) &
            TVIS_EXPANDED) != 0;
}

// Every node of the tree that has children, in tree order.
std::vector<HTREEITEM> parentsOf(Session& session) {
    std::vector<HTREEITEM> parents;
    std::vector<HTREEITEM> pending = {session.tree().root()};
    while (!pending.empty()) {
        const HTREEITEM item = pending.back();
        pending.pop_back();
        const std::vector<HTREEITEM> children = session.tree().children(item);
        if (!children.empty())
            parents.push_back(item);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return parents;
}

std::vector<bool> expandedStates(Session& session) {
    std::vector<bool> states;
    for (const HTREEITEM item : parentsOf(session))
        states.push_back(isExpanded(session.treeBox(), item));
    return states;
}

size_t placeOf(const std::vector<std::wstring>& texts, const std::wstring& text) {
    return static_cast<size_t>(std::find(texts.begin(), texts.end(), text) - texts.begin()) + 1;
}

HWND findBox(const Session& session) {
    return control(session.main(), layout::kFindBoxId);
}

bool isSelected(HWND tree, HTREEITEM item) {
    return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_SELECTED) &
            TVIS_SELECTED) != 0;
}

// Which of the root's children are drawn as selected, by their 1-based places.
std::vector<size_t> selectedPlaces(Session& session) {
    std::vector<size_t> places;
    const std::vector<HTREEITEM> items = session.topItems();
    for (size_t i = 0; i < items.size(); ++i) {
        if (isSelected(session.treeBox(), items[i]))
            places.push_back(i + 1);
    }
    return places;
}

HTREEITEM firstVisible(const Session& session) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(session.treeBox(), TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
}

// The left button pressed at `from` and the pointer moved in ten steps to `to` (screen points),
// the button still held: each step waits until the main window's thread has taken it.
void pressAndMoveTo(Session& session, POINT from, POINT to) {
    moveMouse(from);
    pressLeftButton();
    for (int i = 1; i <= 10; ++i) {
        moveMouse({from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10});
        SendMessageTimeoutW(session.main(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr);
    }
}

// --- Drag auto-scroll ----------------------------------------------------------------------------

TEST(app_big_project_test, a_drag_held_at_the_bottom_edge_scrolls_and_drops_beyond_the_view) {
    TempFolder temp;
    const std::filesystem::path sample = writeLargeSample(temp);
    Expected expected(sample);
    Session session(sample);
    ASSERT_TRUE(session.ready());
    bringToFront(session.main());
    const std::vector<std::wstring> start = session.topTexts();
    ASSERT_EQ(expected.model.workingProgram().assemblies.size(), 35u);
    const int inView = static_cast<int>(SendMessageW(session.treeBox(), TVM_GETVISIBLECOUNT, 0, 0));
    ASSERT_LT(inView, 35) << "the large sample must not fit in the tree";
    const std::vector<bool> expandedBefore = expandedStates(session);
    const HTREEITEM topBefore = firstVisible(session);

    // Pressed on item 1, moved to the bottom row of the tree and held there.
    RECT client{};
    GetClientRect(session.treeBox(), &client);
    const POINT from = session.labelMiddle(1);
    const POINT edge =
        toScreen(session.treeBox(),
                 {centre(session.tree().labelRect(session.topItems().at(0))).x, client.bottom - 3});
    pressAndMoveTo(session, from, {from.x, edge.y});
    // At least 5 rows a second: some rows, and not yet past the program items.
    std::this_thread::sleep_for(1000ms);
    const HTREEITEM topWhileHeld = firstVisible(session);
    releaseLeftButton();

    EXPECT_NE(topWhileHeld, topBefore) << "the tree did not scroll";
    // The drop lands where the pointer was: beyond every item that was in view at the press.
    std::vector<std::wstring> now;
    ASSERT_TRUE(waitUntil(
        [&] {
            now = session.topTexts();
            return now != start;
        },
        5s));
    const size_t landed = placeOf(now, start.front());
    EXPECT_GT(landed, static_cast<size_t>(inView));
    // The core, told the same drop, saves the same order; no node was expanded on the way.
    const OrderOutcome moved = expected.drop(1, static_cast<int>(landed), true);
    ASSERT_EQ(moved.result, OrderOutcome::Result::kChanged);
    EXPECT_EQ(now, expected.topLevelTexts());
    EXPECT_EQ(expandedStates(session), expandedBefore);

    EXPECT_TRUE(saveWithEnter(session, sample));
    EXPECT_TRUE(readBytes(sample) == expected.savedBytes());
}

// --- Several items at once
// ------------------------------------------------------------------------

TEST(app_big_project_test, ctrl_click_alt_end_save_undo_redo_and_a_drag_of_three_across_a_scroll) {
    TempFolder temp;
    const std::filesystem::path sample = writeLargeSample(temp);
    Expected expected(sample);
    const Bytes plain = expected.savedBytes();
    Session session(sample);
    ASSERT_TRUE(session.ready());
    bringToFront(session.main());
    const std::vector<std::wstring> start = session.topTexts();
    ASSERT_GT(start.size(), 35u) << "35 program items, then the groups";

    // Click item 1, Ctrl+click item 3: both drawn as selected, item 2 not.
    click(session.labelMiddle(1));
    clickWithKey(VK_CONTROL, session.labelMiddle(3));
    EXPECT_TRUE(waitUntil(
        [&] {
            return selectedPlaces(session) == std::vector<size_t>{1, 3};
        },
        5s))
        << testing::PrintToString(selectedPlaces(session));
    EXPECT_EQ(session.selected(), session.topItems().at(2));

    // Alt+End gathers them last among the program items, 1 before 3.
    const OrderOutcome gathered = expected.blockKey({1, 3}, KeyMove::kLast);
    ASSERT_EQ(gathered.result, OrderOutcome::Result::kChanged);
    session.press({VK_MENU, VK_END});
    ASSERT_TRUE(session.waitForTexts(expected.topLevelTexts()));
    EXPECT_TRUE(session.waitForStatus(gbkToWide(gathered.report)));
    EXPECT_EQ(session.topTexts().at(33), start.at(0));
    EXPECT_EQ(session.topTexts().at(34), start.at(2));
    EXPECT_EQ(selectedPlaces(session), (std::vector<size_t>{34, 35}));
    ASSERT_TRUE(saveWithEnter(session, sample));
    const Bytes gatheredBytes = expected.savedBytes();
    EXPECT_TRUE(readBytes(sample) == gatheredBytes);

    // One Ctrl+Z: the plain save's bytes, the two still selected; Ctrl+Y makes it again.
    bringToFront(session.main());
    session.press({VK_CONTROL, 'Z'});
    ASSERT_TRUE(session.waitForTexts(start));
    EXPECT_EQ(selectedPlaces(session), (std::vector<size_t>{1, 3}));
    ASSERT_TRUE(saveWithEnter(session, sample));
    EXPECT_TRUE(readBytes(sample) == plain);
    bringToFront(session.main());
    session.press({VK_CONTROL, 'Y'});
    ASSERT_TRUE(session.waitForTexts(expected.topLevelTexts()));
    EXPECT_EQ(selectedPlaces(session), (std::vector<size_t>{34, 35}));

    // A click starts a new selection; Shift+Down twice runs it to item 3. The drag starts on
    // item 2 and is held at the tree's bottom edge until the tree scrolls.
    const std::vector<std::wstring> before = session.topTexts();
    SendMessageW(session.treeBox(), TVM_ENSUREVISIBLE, 0,
                 reinterpret_cast<LPARAM>(session.topItems().at(0)));
    click(session.labelMiddle(1));
    session.press({VK_SHIFT, VK_DOWN});
    session.press({VK_SHIFT, VK_DOWN});
    ASSERT_TRUE(waitUntil(
        [&] {
            return selectedPlaces(session) == std::vector<size_t>{1, 2, 3};
        },
        5s));
    RECT client{};
    GetClientRect(session.treeBox(), &client);
    const POINT from = session.labelMiddle(2);
    const POINT edgeOnScreen{from.x, toScreen(session.treeBox(), {0, client.bottom - 3}).y};
    pressAndMoveTo(session, from, edgeOnScreen);
    std::this_thread::sleep_for(700ms);
    releaseLeftButton();
    std::vector<std::wstring> now;
    ASSERT_TRUE(waitUntil(
        [&] {
            now = session.topTexts();
            return now != before;
        },
        5s));
    // The three went together, in their order, after the item now before them.
    const size_t landed = placeOf(now, before.at(0));
    ASSERT_GT(landed, 1u);
    ASSERT_LE(landed + 2, now.size());
    EXPECT_EQ(now.at(landed), before.at(1));
    EXPECT_EQ(now.at(landed + 1), before.at(2));
    const int after = static_cast<int>(placeOf(before, now.at(landed - 2)));
    const OrderOutcome dropped = expected.blockDrop({1, 2, 3}, after, true);
    ASSERT_EQ(dropped.result, OrderOutcome::Result::kChanged);
    EXPECT_EQ(now, expected.topLevelTexts());
    EXPECT_TRUE(session.waitForStatus(gbkToWide(dropped.report)));
    EXPECT_EQ(selectedPlaces(session), (std::vector<size_t>{landed, landed + 1, landed + 2}));
    ASSERT_TRUE(saveWithEnter(session, sample));
    EXPECT_TRUE(readBytes(sample) == expected.savedBytes());
}

// --- The find box --------------------------------------------------------------------------------

TEST(app_big_project_test, ctrl_f_xml_enter_esc_alt_up_saves_what_the_core_saves_for_35_to_34) {
    TempFolder temp;
    const std::filesystem::path sample = writeLargeSample(temp);
    Expected expected(sample);
    Session session(sample);
    ASSERT_TRUE(session.ready());
    session.selectTop(1);

    session.press({VK_CONTROL, 'F'});
    ASSERT_TRUE(waitUntil([&] { return focusOf(session.main()) == findBox(session); }, 5s));
    typeText(L"XML");
    pressKey(VK_RETURN);
    const HTREEITEM found = session.topItems().at(34);
    EXPECT_TRUE(waitUntil([&] { return session.selected() == found; }, 5s));
    EXPECT_TRUE(session.waitForStatus(ui::kFound + session.tree().text(found)));
    // The box keeps the focus until Esc gives it to the tree, the found item still selected.
    EXPECT_EQ(focusOf(session.main()), findBox(session));
    pressKey(VK_ESCAPE);
    EXPECT_TRUE(waitUntil([&] { return focusOf(session.main()) == session.treeBox(); }, 5s));
    EXPECT_FALSE(IsWindowVisible(findBox(session)));
    EXPECT_EQ(session.selected(), found);

    const OrderOutcome moved = expected.drop(35, 34, false);
    ASSERT_EQ(moved.result, OrderOutcome::Result::kChanged);
    session.press({VK_MENU, VK_UP});
    EXPECT_TRUE(session.waitForTexts(expected.topLevelTexts()));
    EXPECT_TRUE(session.waitForStatus(gbkToWide(moved.report)));
    EXPECT_TRUE(saveWithEnter(session, sample));
    EXPECT_TRUE(readBytes(sample) == expected.savedBytes());
}

TEST(app_big_project_test, find_goes_round_says_when_nothing_matches_and_keeps_its_own_keys) {
    TempFolder temp;
    const std::filesystem::path sample = writeLargeSample(temp);
    Expected expected(sample);
    Session session(sample);
    ASSERT_TRUE(session.ready());
    // A change of order first, which the box's Ctrl+Z must not take back.
    session.selectTop(1);
    session.press({VK_MENU, VK_DOWN});
    ASSERT_EQ(expected.drop(1, 2, true).result, OrderOutcome::Result::kChanged);
    ASSERT_TRUE(session.waitForTexts(expected.topLevelTexts()));
    const std::wstring movedStatus = session.status();

    session.press({VK_CONTROL, 'F'});
    ASSERT_TRUE(waitUntil([&] { return focusOf(session.main()) == findBox(session); }, 5s));
    typeText(L"jsoN");
    pressKeys({VK_CONTROL, 'Z'});  // the box's own undo
    pressKeys({VK_CONTROL, 'Y'});
    pressKeys({VK_MENU, VK_UP});  // no move from the box
    pressKey(VK_F5);              // no refresh either
    EXPECT_EQ(session.topTexts(), expected.topLevelTexts());
    EXPECT_EQ(session.status(), movedStatus);
    EXPECT_TRUE(IsWindowVisible(findBox(session)));
    EXPECT_EQ(focusOf(session.main()), findBox(session));

    // Ctrl+A selects the box's text, so that typing replaces it; the arrows and Home stay in it.
    pressKeys({VK_CONTROL, 'A'});
    typeText(L"json");
    pressKey(VK_HOME);
    pressKey(VK_RIGHT);
    EXPECT_EQ(textOf(findBox(session)), L"json");
    EXPECT_EQ(focusOf(session.main()), findBox(session));

    // "json" (A-Z as a-z) matches the class 类_JSON解析器 and nothing else: found, then found
    // again by going round, forwards with F3 and backwards with Shift+F3.
    const std::vector<std::wstring> texts = session.topTexts();
    const size_t jsonPlace = placeOf(texts, L"类_JSON解析器");
    ASSERT_LE(jsonPlace, texts.size());
    const HTREEITEM json = session.topItems().at(jsonPlace - 1);
    pressKey(VK_RETURN);
    EXPECT_TRUE(waitUntil([&] { return session.selected() == json; }, 5s));
    EXPECT_TRUE(session.waitForStatus(ui::kFound + std::wstring(L"类_JSON解析器")));
    pressKey(VK_F3);
    EXPECT_TRUE(session.waitForStatus(ui::kFoundFromTop + std::wstring(L"类_JSON解析器")));
    EXPECT_EQ(session.selected(), json);
    pressKeys({VK_SHIFT, VK_F3});
    EXPECT_TRUE(session.waitForStatus(ui::kFoundFromBottom + std::wstring(L"类_JSON解析器")));

    // A text found at any level: the sub 取节点 of the collapsed class 类_XML文档 is selected,
    // its class expanded and the sub scrolled into view.
    pressKeys({VK_CONTROL, 'A'});
    typeText(L"取节点");
    pressKey(VK_RETURN);
    const HTREEITEM xml = session.topItems().at(placeOf(texts, L"类_XML文档") - 1);
    EXPECT_TRUE(session.waitForStatus(ui::kFound + std::wstring(L"取节点")));
    EXPECT_EQ(session.tree().text(session.selected()), L"取节点");
    EXPECT_TRUE(isExpanded(session.treeBox(), xml));
    RECT client{};
    GetClientRect(session.treeBox(), &client);
    const RECT label = session.tree().labelRect(session.selected());
    EXPECT_GE(label.top, client.top);
    EXPECT_LE(label.bottom, client.bottom);

    // Nothing matches: said, and the selection stays.
    const HTREEITEM before = session.selected();
    pressKeys({VK_CONTROL, 'A'});
    typeText(L"没有这个名字");
    pressKey(VK_RETURN);
    EXPECT_TRUE(session.waitForStatus(std::wstring(ui::kFindNothing) + L"“没有这个名字”"));
    EXPECT_EQ(session.selected(), before);

    // Ctrl+Enter: every item of the found item's list whose text holds the text, selected
    // together, and how many said.
    pressKeys({VK_CONTROL, 'A'});
    typeText(L"窗口程序集");
    pressKey(VK_RETURN);
    std::vector<size_t> windowAssemblies;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].find(L"窗口程序集") != std::wstring::npos)
            windowAssemblies.push_back(i + 1);
    }
    ASSERT_GE(windowAssemblies.size(), 3u);
    pressKeys({VK_CONTROL, VK_RETURN});
    EXPECT_TRUE(waitUntil([&] { return selectedPlaces(session) == windowAssemblies; }, 5s))
        << testing::PrintToString(selectedPlaces(session));
    EXPECT_TRUE(session.waitForStatus(
        std::wstring(ui::kSelectedFoundBefore) + L"窗口程序集" + ui::kSelectedFoundMiddle +
        std::to_wstring(windowAssemblies.size()) + ui::kSelectedFoundAfter));

    // The box follows the window's size, at the bottom of the tree's place and its width, in
    // the controls' face.
    SetWindowPos(session.main(), nullptr, 0, 0, 800, 700, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(waitUntil(
        [&] {
            const RECT box = placeInParent(findBox(session));
            const RECT tree = placeInParent(session.treeBox());
            return box.left == tree.left && box.right == tree.right && box.top == tree.bottom;
        },
        5s));
    EXPECT_GT(placeInParent(findBox(session)).right, 400);
    EXPECT_EQ(SendMessageW(findBox(session), WM_GETFONT, 0, 0),
              SendMessageW(session.treeBox(), WM_GETFONT, 0, 0));

    // Esc: the tree takes the place back.
    pressKey(VK_ESCAPE);
    EXPECT_TRUE(waitUntil(
        [&] {
            return placeInParent(session.treeBox()).bottom ==
                   placeInParent(control(session.main(), layout::kStatusId)).top -
                       (layout::kStatusBar.top - layout::kTreeBox.top - layout::kTreeBox.height);
        },
        5s));
    EXPECT_EQ(session.topTexts(), expected.topLevelTexts());
    EXPECT_TRUE(session.app().running());
}

// --- Expand and collapse all ---------------------------------------------------------------------

TEST(app_big_project_test, expand_all_and_collapse_all_from_the_context_menu) {
    TempFolder temp;
    const std::filesystem::path sample = writeLargeSample(temp);
    Session session(sample);
    ASSERT_TRUE(session.ready());
    session.selectTop(3);
    const std::vector<HTREEITEM> parents = parentsOf(session);
    ASSERT_GT(parents.size(), 35u);

    // Counted from the menu's end, which Up reaches first: 关于, 使用说明, 全部折叠, 全部展开
    // (separators are passed by the arrows).
    const auto chooseEntry = [&](int fromLast) {
        session.press({VK_SHIFT, VK_F10});
        const HWND menu = session.app().popupMenu();
        ASSERT_NE(menu, nullptr);
        for (int i = 0; i <= fromLast; ++i)
            pressKey(VK_UP);
        pressKey(VK_RETURN);
        EXPECT_TRUE(waitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 5s));
    };
    chooseEntry(3);
    EXPECT_TRUE(waitUntil(
        [&] {
            return std::all_of(parents.begin(), parents.end(),
                               [&](HTREEITEM item) { return isExpanded(session.treeBox(), item); });
        },
        5s));
    const HTREEITEM third = session.topItems().at(2);
    // A sub of the third item selected, then all collapsed: its item takes the selection.
    session.select(session.tree().children(third).at(0));
    chooseEntry(2);
    // Everything below the top node is collapsed; the top node stays open with its items.
    const HTREEITEM root = session.tree().root();
    EXPECT_TRUE(waitUntil(
        [&] {
            return std::none_of(parents.begin(), parents.end(), [&](HTREEITEM item) {
                return item != root && isExpanded(session.treeBox(), item);
            });
        },
        5s));
    EXPECT_TRUE(isExpanded(session.treeBox(), root));
    EXPECT_EQ(session.selected(), third);
    EXPECT_TRUE(session.app().running());
}

}  // namespace
}  // namespace ramulet::apptest
