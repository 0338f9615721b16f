// Moving and sorting subs in the real ramulet.exe with real mouse and keys: drags down and up
// within an assembly, a refused drop on another assembly's sub, Alt+Up and Alt+Down, the sort
// from the context menu, undo and redo, and the saved bytes. Every expectation is the same
// session made on the core beside the program.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "app/dialogs.h"
#include "app/ui_texts.h"
#include "app_session.h"
#include "app_test_support.h"
#include "tree/history/edit_texts.h"
#include "tree/order/move_texts.h"
#include "tree/order/sub_move_texts.h"
#include "tree/sub_order.h"
#include "tree/win32/wide_text.h"

namespace ramulet::apptest {
namespace {

// In the sample: the class 类_文件读写 with three subs, and 程序集_工具 with one.
constexpr size_t kClass = 4;
constexpr size_t kTools = 2;

std::wstring wide(const Text& gbk) {
    return gbkToWide(gbk);
}

using Texts = std::vector<std::wstring>;

// The subs the core shows under the program item at a 1-based place.
Texts expectedSubs(const Expected& expected, size_t item) {
    const ProgramSection& working = expected.model.workingProgram();
    Texts names;
    for (const size_t s : shownSubsOf(working, item - 1))
        names.push_back(wide(working.subs[s].name));
    return names;
}

// The sub nodes of the program item at a 1-based place in the window's tree.
std::vector<HTREEITEM> subNodes(Session& session, size_t item) {
    return session.tree().children(session.topItems().at(item - 1));
}
Texts subTexts(Session& session, size_t item) {
    return session.tree().childTexts(session.topItems().at(item - 1));
}
bool waitForSubs(Session& session, size_t item, const Texts& texts) {
    return waitUntil([&] { return subTexts(session, item) == texts; }, 5s);
}
void expand(Session& session, size_t item) {
    SendMessageW(session.treeBox(), TVM_EXPAND, TVE_EXPAND,
                 reinterpret_cast<LPARAM>(session.topItems().at(item - 1)));
}
std::wstring selectedText(Session& session) {
    return session.tree().text(session.selected());
}

enum class Half { kUpper, kMiddle, kLower };

// A screen point on a node's label: the upper half drops before it, the lower half after it.
POINT on(Session& session, HTREEITEM node, Half half = Half::kMiddle) {
    const RECT label = session.tree().labelRect(node);
    const LONG y = half == Half::kUpper   ? label.top + 2
                   : half == Half::kLower ? label.bottom - 2
                                          : centre(label).y;
    return toScreen(session.treeBox(), {centre(label).x, y});
}

// The same move on the core: the report, and the name of the sub it moves.
struct CoreMove {
    std::wstring report;
    std::wstring moved;
};
CoreMove moveOnCore(Expected& expected, int item, int from, int to, bool after) {
    const Texts before = expectedSubs(expected, static_cast<size_t>(item));
    const OrderOutcome move = expected.drop({item, from}, {item, to}, after);
    EXPECT_EQ(move.result, OrderOutcome::Result::kChanged);
    return {wide(move.report), before.at(static_cast<size_t>(from) - 1)};
}

TEST(app_sub_editing_test, sub_drags_and_keys_move_within_the_assembly_undo_redo_and_save) {
    TempFolder temp;
    const std::filesystem::path sample = writeSample(temp);
    Expected expected(sample);
    const Bytes unchanged = expected.savedBytes();
    Session session(sample);
    ASSERT_TRUE(session.ready());
    expand(session, kClass);
    expand(session, kTools);
    ASSERT_EQ(subTexts(session, kClass), expectedSubs(expected, kClass));
    ASSERT_EQ(subTexts(session, kClass).size(), 3u);
    bringToFront(session.main());

    // orders[k]: the class's subs after k moves; moves[k]: move k + 1 on the core.
    std::vector<Texts> orders{expectedSubs(expected, kClass)};
    std::vector<CoreMove> moves;
    const auto moved = [&](int from, int to, bool after) {
        moves.push_back(moveOnCore(expected, static_cast<int>(kClass), from, to, after));
        orders.push_back(expectedSubs(expected, kClass));
        EXPECT_TRUE(waitForSubs(session, kClass, orders.back())) << "move " << moves.size();
        EXPECT_TRUE(session.waitForStatus(moves.back().report)) << session.status();
        EXPECT_EQ(selectedText(session), moves.back().moved);
    };
    const auto sub = [&](size_t place) { return subNodes(session, kClass).at(place - 1); };

    // Down: the first sub onto the lower half of the third. Up: the last onto the upper half of
    // the second (so that the moves do not add up to no change).
    drag(on(session, sub(1)), on(session, sub(3), Half::kLower), session.treeBox());
    moved(1, 3, true);
    EXPECT_TRUE(session.waitForCaption(captionFor(L"sample.e", true)));
    drag(on(session, sub(3)), on(session, sub(2), Half::kUpper), session.treeBox());
    moved(3, 2, false);

    // Onto another assembly's sub: refused, nothing moves.
    drag(on(session, sub(2)), on(session, subNodes(session, kTools).at(0)), session.treeBox());
    EXPECT_TRUE(session.waitForStatus(wide(movetext::kCrossLevel))) << session.status();
    EXPECT_EQ(subTexts(session, kClass), orders.back());
    EXPECT_EQ(subTexts(session, kTools), expectedSubs(expected, kTools));

    // Alt+Up on the first sub and Alt+Down on the last say why not; in the middle they move.
    session.select(sub(1));
    session.press({VK_MENU, VK_UP});
    EXPECT_TRUE(session.waitForStatus(wide(submovetext::kFirstSub))) << session.status();
    session.select(sub(3));
    session.press({VK_MENU, VK_DOWN});
    EXPECT_TRUE(session.waitForStatus(wide(submovetext::kLastSub))) << session.status();
    EXPECT_EQ(subTexts(session, kClass), orders.back());
    session.select(sub(2));
    session.press({VK_MENU, VK_DOWN});
    moved(2, 3, true);
    session.press({VK_MENU, VK_UP});  // the moved sub is still selected, now third
    moved(3, 2, false);
    // The tree's own keys still work: Up selects the sub above.
    pressKey(VK_UP);
    EXPECT_TRUE(waitUntil([&] { return session.selected() == sub(1); }, 5s));
    const Bytes changed = expected.savedBytes();
    ASSERT_FALSE(changed == unchanged);

    // Every move undone: its order, its report, the sub selected; then the caption's mark goes.
    for (size_t k = moves.size(); k-- > 0;) {
        SCOPED_TRACE(testing::Message() << "undo of move " << k + 1);
        session.press({VK_CONTROL, 'Z'});
        EXPECT_TRUE(waitForSubs(session, kClass, orders[k]));
        EXPECT_TRUE(session.waitForStatus(wide(edittext::kUndonePrefix) + moves[k].report));
        EXPECT_EQ(selectedText(session), moves[k].moved);
    }
    EXPECT_TRUE(session.waitForCaption(captionFor(L"sample.e", false)));
    // And made again.
    for (size_t k = 0; k < moves.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "redo of move " << k + 1);
        session.press({VK_CONTROL, 'Y'});
        EXPECT_TRUE(waitForSubs(session, kClass, orders[k + 1]));
        EXPECT_TRUE(session.waitForStatus(wide(edittext::kRedonePrefix) + moves[k].report));
        EXPECT_EQ(selectedText(session), moves[k].moved);
    }
    EXPECT_TRUE(session.waitForCaption(captionFor(L"sample.e", true)));

    // Saved: the bytes the core writes for the same moves.
    ASSERT_TRUE(saveWithEnter(session, sample));
    EXPECT_TRUE(readBytes(sample) == changed);
    EXPECT_TRUE(session.waitForCaption(captionFor(L"sample.e", false)));
    // Saved: closing asks nothing.
    askToClose(session.main());
    EXPECT_EQ(session.app().waitForExit(), 0u);
}

// Opens the context menu with a right click on a node and chooses the sort of the subs by the
// length of their names, by keyboard. True once the menu has closed.
bool chooseSubSort(Session& session, HTREEITEM node) {
    bringToFront(session.main());
    rightClick(on(session, node));
    const HWND menu = session.app().popupMenu();
    if (menu == nullptr)
        return false;
    // 上移, 下移, 移到最前, 移到最后, 撤销, 重做, 保存…, 打开…, 按名称排序, then the sort by
    // the length of the names: the separators are passed over.
    for (int i = 0; i < 10; ++i)
        pressKey(VK_DOWN);
    pressKey(VK_RETURN);
    return waitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 5s);
}

TEST(app_sub_editing_test, the_context_menu_sorts_one_assembly_s_subs_as_one_undo_step) {
    TempFolder temp;
    const std::filesystem::path sample = writeSample(temp);
    Expected expected(sample);
    Session session(sample);
    ASSERT_TRUE(session.ready());
    expand(session, kClass);
    const Texts start = expectedSubs(expected, kClass);
    ASSERT_EQ(subTexts(session, kClass), start);
    const HTREEITEM classNode = session.topItems().at(kClass - 1);

    // On a sub the entry is disabled: nothing happens.
    ASSERT_TRUE(chooseSubSort(session, subNodes(session, kClass).at(0)));
    EXPECT_EQ(session.selected(), subNodes(session, kClass).at(0));
    EXPECT_EQ(subTexts(session, kClass), start);
    EXPECT_EQ(textOf(session.main()), captionFor(L"sample.e", false));

    // On the class: sorted by the byte length of the names, as the core sorts them.
    const OrderOutcome sort = expected.sort({static_cast<int>(kClass)}, SortKey::kNameLength);
    ASSERT_EQ(sort.result, OrderOutcome::Result::kChanged);
    const Texts sorted = expectedSubs(expected, kClass);
    ASSERT_NE(sorted, start);
    ASSERT_TRUE(chooseSubSort(session, classNode));
    EXPECT_TRUE(waitForSubs(session, kClass, sorted));
    EXPECT_TRUE(session.waitForStatus(wide(sort.report))) << session.status();
    EXPECT_EQ(session.selected(), classNode);
    EXPECT_TRUE(session.waitForCaption(captionFor(L"sample.e", true)));

    // Again: already in order, no second step.
    ASSERT_TRUE(chooseSubSort(session, classNode));
    EXPECT_TRUE(session.waitForStatus(wide(sort.report) + wide(submovetext::kSortUnchanged)));
    EXPECT_EQ(subTexts(session, kClass), sorted);

    // One undo takes it back, with the class selected and the same nodes (no rebuild keeps the
    // class node's handle); the redo makes it again.
    session.press({VK_CONTROL, 'Z'});
    EXPECT_TRUE(waitForSubs(session, kClass, start));
    EXPECT_TRUE(session.waitForStatus(wide(edittext::kUndonePrefix) + wide(sort.report)));
    EXPECT_EQ(session.selected(), classNode);
    EXPECT_EQ(session.topItems().at(kClass - 1), classNode);
    EXPECT_TRUE(session.waitForCaption(captionFor(L"sample.e", false)));
    session.press({VK_CONTROL, 'Z'});
    EXPECT_TRUE(session.waitForStatus(wide(edittext::kNothingToUndo)));
    session.press({VK_CONTROL, 'Y'});
    EXPECT_TRUE(waitForSubs(session, kClass, sorted));
    EXPECT_TRUE(session.waitForStatus(wide(edittext::kRedonePrefix) + wide(sort.report)));
    EXPECT_EQ(session.selected(), classNode);

    // Saved on closing: the bytes the core writes for the same sort.
    const std::filesystem::path saved = temp.file(L"saved.e");
    ASSERT_TRUE(closeAndAnswer(session.app(), session.main(), L"sample.e", app::kSaveChoice));
    ASSERT_TRUE(answerSaveDialog(session.app(), saved));
    EXPECT_EQ(session.app().waitForExit(), 0u);
    EXPECT_TRUE(readBytes(saved) == expected.savedBytes());
}

}  // namespace
}  // namespace ramulet::apptest
