// Editing in the real ramulet.exe with real keys and mouse: undo and redo of drags, keyboard
// moves and sorts down to the saved bytes, Alt+Up and Alt+Down, Tab and Enter, Ctrl+S, Ctrl+O,
// the context menu and a window that grows. Every expectation is the same session made on the
// core beside the program.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>

#include "app/dialogs.h"
#include "app/layout.h"
#include "app/password_dialog.h"
#include "app/ui_texts.h"
#include "app_session.h"
#include "app_test_support.h"
#include "fixtures/protected_fixture.h"
#include "fixtures/sample_project.h"
#include "tree/history/edit_texts.h"
#include "tree/order/move_texts.h"
#include "tree/order/sub_move_texts.h"
#include "tree/win32/wide_text.h"

namespace ramulet::apptest {
namespace {

std::wstring wide(const Text& gbk) {
    return gbkToWide(gbk);
}

// --- Undo and redo -------------------------------------------------------------------------------

TEST(app_editing_test, drags_keyboard_moves_and_a_sort_undone_save_the_bytes_of_no_change) {
    TempFolder temp;
    const std::filesystem::path sample = writeSample(temp);
    const Bytes original = readBytes(sample);
    Expected expected(sample);
    const Bytes unchanged = expected.savedBytes();
    Session session(sample);
    ASSERT_TRUE(session.ready());
    EXPECT_TRUE(session.waitForStatus(L"已载入“sample.e”：5 个程序集、窗口程序集和类。"));
    EXPECT_EQ(textOf(session.main()), captionFor(L"sample.e", false));
    bringToFront(session.main());

    // Five changes of order, each made in the window and on the core; orders[k] is the order
    // after k changes, reports[k] what change k + 1 reported.
    std::vector<std::vector<std::wstring>> orders{expected.topLevelTexts()};
    std::vector<std::wstring> reports;
    const auto drop = [&](int from, int to, bool after) {
        const OrderOutcome outcome = expected.drop(from, to, after);
        ASSERT_EQ(outcome.result, OrderOutcome::Result::kChanged);
        reports.push_back(wide(outcome.report));
        orders.push_back(expected.topLevelTexts());
        EXPECT_TRUE(session.waitForTexts(orders.back())) << "change " << reports.size();
        EXPECT_EQ(session.status(), tip(reports.back()));
    };
    drag(session.labelMiddle(1), session.labelLowerHalf(3), session.treeBox());
    drop(1, 3, true);
    EXPECT_TRUE(session.waitForCaption(captionFor(L"sample.e", true)));
    session.selectTop(2);
    session.press({VK_MENU, VK_DOWN});
    drop(2, 3, true);
    clickWindow(control(session.main(), layout::kSortId));
    expected.sortTopLevel();
    reports.push_back(wide(edittext::kSortReport));
    orders.push_back(expected.topLevelTexts());
    EXPECT_TRUE(session.waitForTexts(orders.back()));
    EXPECT_EQ(session.status(), tip(wide(edittext::kSorted)));
    session.selectTop(4);
    session.press({VK_MENU, VK_UP});
    drop(4, 3, false);
    drag(session.labelMiddle(5), session.labelUpperHalf(2), session.treeBox());
    drop(5, 2, false);
    const Bytes changed = expected.savedBytes();

    // As many undos: each shows its order and says what it took back.
    for (size_t k = reports.size(); k-- > 0;) {
        SCOPED_TRACE(testing::Message() << "undo of change " << k + 1);
        session.press({VK_CONTROL, 'Z'});
        EXPECT_TRUE(session.waitForTexts(orders[k]));
        EXPECT_TRUE(session.waitForStatus(wide(edittext::kUndonePrefix) + reports[k]));
    }
    session.press({VK_CONTROL, 'Z'});
    EXPECT_TRUE(session.waitForStatus(wide(edittext::kNothingToUndo)));
    EXPECT_EQ(session.topTexts(), orders.front());
    EXPECT_TRUE(session.waitForCaption(captionFor(L"sample.e", false)));

    // Saved over the loaded file: the dialog starts in its folder with its name.
    ASSERT_TRUE(saveWithEnter(session, sample));
    EXPECT_TRUE(readBytes(sample) == unchanged);
    EXPECT_TRUE(session.app().running());
    bringToFront(session.main());

    // Redo, with Ctrl+Y and Ctrl+Shift+Z, gives back every change.
    for (size_t k = 0; k < reports.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "redo of change " << k + 1);
        if (k % 2 == 0)
            session.press({VK_CONTROL, 'Y'});
        else
            session.press({VK_CONTROL, VK_SHIFT, 'Z'});
        EXPECT_TRUE(session.waitForTexts(orders[k + 1]));
        EXPECT_TRUE(session.waitForStatus(wide(edittext::kRedonePrefix) + reports[k]));
    }
    session.press({VK_CONTROL, 'Y'});
    EXPECT_TRUE(session.waitForStatus(wide(edittext::kNothingToRedo)));
    EXPECT_TRUE(session.waitForCaption(captionFor(L"sample.e", true)));
    ASSERT_TRUE(saveWithEnter(session, sample));
    EXPECT_TRUE(readBytes(sample) == changed);
    EXPECT_TRUE(session.waitForCaption(captionFor(L"sample.e", false)));
    bringToFront(session.main());

    // A change after an undo: nothing is left to redo.
    session.press({VK_CONTROL, 'Z'});
    EXPECT_TRUE(session.waitForTexts(orders[reports.size() - 1]));
    session.press({VK_MENU, VK_UP});  // the item the undo selected, back at the end
    EXPECT_TRUE(waitUntil([&] { return session.topTexts() != orders[reports.size() - 1]; }, 5s));
    session.press({VK_CONTROL, 'Y'});
    EXPECT_TRUE(session.waitForStatus(wide(edittext::kNothingToRedo)));

    // Closing asks; 不保存 writes nothing.
    ASSERT_TRUE(closeAndAnswer(session.app(), session.main(), L"sample.e", app::kDontSaveChoice));
    EXPECT_EQ(session.app().waitForExit(), 0u);
    EXPECT_TRUE(readBytes(sample) == changed);
    // The first save kept the file as it was opened; the second made no backup of the first.
    ASSERT_NE(original, unchanged);
    EXPECT_TRUE(readBytes(temp.file(L"sample.bak.e")) == original);
    EXPECT_EQ(filesIn(temp.path()).size(), 2u);
}

// --- Keyboard moves ------------------------------------------------------------------------------

TEST(app_editing_test, alt_up_and_alt_down_move_as_a_drag_and_refuse_as_a_drag) {
    TempFolder temp;
    const std::filesystem::path sample = writeSample(temp);
    const std::filesystem::path saved = temp.file(L"saved.e");
    Expected expected(sample);
    Session session(sample);
    ASSERT_TRUE(session.ready());
    // The first program item has one sub: shown, for a row below.
    const HTREEITEM first = session.topItems().at(0);
    SendMessageW(session.treeBox(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(first));
    const HTREEITEM sub = session.tree().children(first).at(0);
    const size_t programItems = expected.model.workingProgram().assemblies.size();
    ASSERT_EQ(programItems, 5u);

    struct Row {
        const char* what;
        std::function<HTREEITEM()> item;
        WORD key;
        std::wstring status;
        int from = 0;  // a move: the places of the drop it makes
        int to = 0;
        bool after = false;
    };
    const auto top = [&](size_t place) {
        return [&, place] { return session.topItems().at(place - 1); };
    };
    const Row rows[] = {
        {"the first item up", top(1), VK_UP, wide(edittext::kFirstItem)},
        {"the last program item down", top(programItems), VK_DOWN, wide(edittext::kLastItem)},
        {"a middle item up", top(3), VK_UP, L"", 3, 2, false},
        {"the same item down again", top(2), VK_DOWN, L"", 2, 3, true},
        {"the last program item up", top(programItems), VK_UP, L"", 5, 4, false},
        {"the globals group", top(programItems + 1), VK_DOWN, wide(movetext::kNotProgramItem)},
        {"the only sub of its assembly", [&] { return sub; }, VK_UP, wide(submovetext::kFirstSub)},
        {"the root", [&] { return session.tree().root(); }, VK_DOWN, wide(movetext::kRootFixed)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        bringToFront(session.main());
        session.select(row.item());
        std::wstring status = row.status;
        if (row.from != 0) {
            const OrderOutcome outcome = expected.drop(row.from, row.to, row.after);
            ASSERT_EQ(outcome.result, OrderOutcome::Result::kChanged);
            status = wide(outcome.report);
        }
        session.press({VK_MENU, row.key});
        EXPECT_TRUE(session.waitForStatus(status)) << session.status();
        EXPECT_TRUE(session.waitForTexts(expected.topLevelTexts()));
        // The tree's own keys still work: Down selects the next item (and no menu took the
        // keyboard when Alt was released).
        const HTREEITEM before = session.selected();
        pressKey(VK_DOWN);
        EXPECT_TRUE(waitUntil([&] { return session.selected() != before; }, 5s));
    }

    ASSERT_TRUE(closeAndAnswer(session.app(), session.main(), L"sample.e", app::kSaveChoice));
    ASSERT_TRUE(answerSaveDialog(session.app(), saved));
    EXPECT_EQ(session.app().waitForExit(), 0u);
    EXPECT_TRUE(readBytes(saved) == expected.savedBytes());
}

// --- Keyboard use of the window ----------------------------------------------------------------

TEST(app_editing_test, tab_moves_between_the_controls_and_enter_or_space_press_a_button) {
    TempFolder temp;
    const std::filesystem::path sample = writeSample(temp);
    Expected expected(sample);
    Session session(sample);
    ASSERT_TRUE(session.ready());
    bringToFront(session.main());
    const HWND tree = session.treeBox();
    const HWND info = control(session.main(), layout::kInfoEditId);
    const HWND refresh = control(session.main(), layout::kRefreshId);
    const HWND sort = control(session.main(), layout::kSortId);
    ASSERT_TRUE(waitUntil([&] { return focusOf(session.main()) == tree; }));

    const HWND forward[] = {info, refresh, sort, tree, info};
    for (HWND next : forward) {
        pressKey(VK_TAB);
        EXPECT_TRUE(waitUntil([&] { return focusOf(session.main()) == next; }, 5s));
    }
    session.press({VK_SHIFT, VK_TAB});
    EXPECT_TRUE(waitUntil([&] { return focusOf(session.main()) == tree; }, 5s));
    session.press({VK_SHIFT, VK_TAB});
    EXPECT_TRUE(waitUntil([&] { return focusOf(session.main()) == sort; }, 5s));

    // Enter presses the focused sort button.
    pressKey(VK_RETURN);
    expected.sortTopLevel();
    EXPECT_TRUE(session.waitForTexts(expected.topLevelTexts()));
    EXPECT_TRUE(session.waitForStatus(wide(edittext::kSorted)));

    // Space presses the focused refresh button: the rebuilt tree has its items collapsed.
    const auto expandFirst = [&] {
        const HTREEITEM first = session.topItems().at(0);
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(first));
        return first;
    };
    const auto collapsedAgain = [&] {
        return waitUntil(
            [&] {
                const std::vector<HTREEITEM> items = session.topItems();
                return !items.empty() &&
                       !(SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(items[0]),
                                      TVIS_EXPANDED) &
                         TVIS_EXPANDED);
            },
            5s);
    };
    expandFirst();
    session.press({VK_SHIFT, VK_TAB});
    EXPECT_TRUE(waitUntil([&] { return focusOf(session.main()) == refresh; }, 5s));
    pressKey(VK_SPACE);
    EXPECT_TRUE(collapsedAgain());
    // F5 refreshes too, wherever the focus is.
    expandFirst();
    pressKey(VK_F5);
    EXPECT_TRUE(collapsedAgain());

    // Enter in the tree presses nothing.
    pressKey(VK_TAB);
    pressKey(VK_TAB);
    EXPECT_TRUE(waitUntil([&] { return focusOf(session.main()) == tree; }, 5s));
    const std::wstring statusBefore = session.status();
    pressKey(VK_RETURN);
    pressKey(VK_HOME);
    EXPECT_TRUE(waitUntil([&] { return session.selected() == session.tree().root(); }, 5s));
    EXPECT_EQ(session.status(), statusBefore);
    EXPECT_EQ(session.topTexts(), expected.topLevelTexts());
    EXPECT_EQ(textOf(refresh), ui::kRefreshCaption);
    EXPECT_EQ(textOf(sort), ui::kSortCaption);
}

// --- Save and open -----------------------------------------------------------------------------

TEST(app_editing_test, ctrl_s_saves_and_keeps_the_window_cancel_and_failures_change_nothing) {
    TempFolder temp;
    const std::filesystem::path sample = writeSample(temp);
    const Bytes original = readBytes(sample);
    const std::filesystem::path copy = temp.file(L"copy.e");
    const std::filesystem::path locked = temp.file(L"locked.e");
    writeBytes(locked, Bytes{'o', 'l', 'd'});
    ASSERT_TRUE(SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    Expected expected(sample);
    Session session(sample);
    ASSERT_TRUE(session.ready());
    session.selectTop(1);
    session.press({VK_MENU, VK_DOWN});
    ASSERT_EQ(expected.drop(1, 2, true).result, OrderOutcome::Result::kChanged);
    EXPECT_TRUE(session.waitForCaption(captionFor(L"sample.e", true)));

    // Cancel writes nothing and keeps the mark.
    session.press({VK_CONTROL, 'S'});
    ASSERT_TRUE(cancelSaveDialog(session.app()));
    // No to "replace it?" keeps the dialog open; then Cancel.
    session.press({VK_CONTROL, 'S'});
    {
        const HWND dialog = session.app().dialog(ui::kSaveDialogTitle);
        ASSERT_NE(dialog, nullptr);
        bringToFront(dialog);
        pressKey(VK_RETURN);
        const HWND replace = session.app().dialogWithButton(IDNO, dialog);
        ASSERT_NE(replace, nullptr);
        bringToFront(replace);
        clickWindow(GetDlgItem(replace, IDNO));
        EXPECT_TRUE(waitUntil([&] { return !IsWindow(replace); }));
        EXPECT_TRUE(IsWindow(dialog));
        bringToFront(dialog);
        clickWindow(GetDlgItem(dialog, IDCANCEL));
        EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }));
    }
    EXPECT_TRUE(readBytes(sample) == original);
    EXPECT_EQ(filesIn(temp.path()).size(), 2u);
    EXPECT_EQ(textOf(session.main()), captionFor(L"sample.e", true));

    // A failed save reports as on closing and keeps everything.
    session.press({VK_CONTROL, 'S'});
    ASSERT_TRUE(answerSaveDialog(session.app(), locked));
    {
        const HWND box = session.app().dialog(ui::kMessageTitle);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(messageBoxText(box).rfind(ui::kSaveFailed, 0), 0u) << messageBoxText(box);
        bringToFront(box);
        clickWindow(GetDlgItem(box, IDOK));
        EXPECT_TRUE(waitUntil([&] { return !IsWindow(box); }));
    }
    EXPECT_EQ(readBytes(locked), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(textOf(session.main()), captionFor(L"sample.e", true));

    // Saved under another name: the window stays, shows that file, and the mark clears.
    session.press({VK_CONTROL, 'S'});
    ASSERT_TRUE(answerSaveDialog(session.app(), copy));
    EXPECT_TRUE(session.waitForCaption(captionFor(L"copy.e", false)));
    EXPECT_TRUE(session.waitForStatus(std::wstring(ui::kSavedTip) + copy.wstring()));
    EXPECT_TRUE(readBytes(copy) == expected.savedBytes());
    EXPECT_TRUE(readBytes(sample) == original);
    EXPECT_TRUE(session.app().running());

    // All saved: closing asks nothing.
    askToClose(session.main());
    EXPECT_EQ(session.app().waitForExit(), 0u);
}

// Answers the open dialog by typing the path and pressing Enter.
bool answerOpenDialog(const AppProcess& app, const std::filesystem::path& file) {
    const HWND dialog = app.dialog(ui::kOpenDialogTitle);
    if (dialog == nullptr)
        return false;
    bringToFront(dialog);
    typeText(file.wstring());
    pressKey(VK_RETURN);
    return waitUntil([&] { return !IsWindow(dialog); });
}

TEST(app_editing_test, ctrl_o_loads_a_file_as_a_drop_does_errors_and_password_included) {
    TempFolder temp;
    const std::filesystem::path sample = writeSample(temp);
    const std::filesystem::path bad = temp.file(L"not-a-source.e");
    writeBytes(bad, Bytes{'M', 'Z', 0, 0, 1, 2, 3, 4, 5, 6});
    const std::filesystem::path locked = temp.file(L"protected.e");
    writeBytes(locked, fixtures::protectedFile(makeSampleProject(), "Ramulet-2024"));
    AppProcess app;
    const HWND main = app.mainWindow();
    ASSERT_NE(main, nullptr);
    RemoteTree tree(control(main, layout::kTreeId), app.handle());
    const auto status = [&] { return textOf(control(main, layout::kStatusId)); };

    bringToFront(main);
    pressKeys({VK_CONTROL, 'O'});
    ASSERT_TRUE(answerOpenDialog(app, sample));
    ASSERT_NE(app.mainWindow(true), nullptr);
    EXPECT_TRUE(waitUntil(
        [&] { return tree.childTexts(tree.root()) == Expected(sample).topLevelTexts(); }));
    EXPECT_TRUE(waitUntil(
        [&] { return status() == tip(L"已载入“sample.e”：5 个程序集、窗口程序集和类。"); }));
    EXPECT_EQ(textOf(main), captionFor(L"sample.e", false));

    // A bad file: the error of a drop, and the loaded file stays.
    bringToFront(main);
    pressKeys({VK_CONTROL, 'O'});
    ASSERT_TRUE(answerOpenDialog(app, bad));
    ASSERT_TRUE(answerBox(app, wide(messages::kBadFileMagic), IDOK));
    EXPECT_TRUE(waitUntil(
        [&] { return status() == tip(std::wstring(ui::kKeptLoadedFile) + L"sample.e"); }));
    EXPECT_TRUE(app.running());
    EXPECT_EQ(tree.childTexts(tree.root()), Expected(sample).topLevelTexts());

    // A protected file asks for its password, as a drop does.
    bringToFront(main);
    pressKeys({VK_CONTROL, 'O'});
    ASSERT_TRUE(answerOpenDialog(app, locked));
    const HWND prompt = app.dialog(ui::kPasswordTitle);
    ASSERT_NE(prompt, nullptr);
    bringToFront(prompt);
    typeText(L"Ramulet-2024");
    clickWindow(GetDlgItem(prompt, IDOK));
    EXPECT_TRUE(waitUntil([&] { return textOf(main) == captionFor(L"protected.e", false); }));
    EXPECT_EQ(tree.childTexts(tree.root()), Expected(sample).topLevelTexts());

    askToClose(main);
    EXPECT_EQ(app.waitForExit(), 0u);
}

// --- The context menu --------------------------------------------------------------------------

TEST(app_editing_test, the_context_menu_runs_the_commands_it_enables) {
    TempFolder temp;
    const std::filesystem::path sample = writeSample(temp);
    Expected expected(sample);
    const std::vector<std::wstring> start = expected.topLevelTexts();
    Session session(sample);
    ASSERT_TRUE(session.ready());
    bringToFront(session.main());

    // A right click selects the item under it. At the top, 上移 does not apply: Enter on it
    // closes the menu and moves nothing. 下移 moves the item.
    rightClick(session.labelMiddle(1));
    HWND menu = session.app().popupMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(session.selected(), session.topItems().at(0));
    pressKey(VK_DOWN);  // 上移
    pressKey(VK_RETURN);
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 5s));
    EXPECT_EQ(session.topTexts(), start);
    rightClick(session.labelMiddle(1));
    menu = session.app().popupMenu();
    ASSERT_NE(menu, nullptr);
    pressKey(VK_DOWN);
    pressKey(VK_DOWN);  // 下移
    pressKey(VK_RETURN);
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 5s));
    const OrderOutcome moved = expected.drop(1, 2, true);
    ASSERT_EQ(moved.result, OrderOutcome::Result::kChanged);
    EXPECT_TRUE(session.waitForTexts(expected.topLevelTexts()));
    EXPECT_TRUE(session.waitForStatus(wide(moved.report)));

    // Shift+F10 opens it by keyboard: 撤销 is the fifth entry, after 移到最前 and 移到最后.
    session.press({VK_SHIFT, VK_F10});
    menu = session.app().popupMenu();
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < 5; ++i)
        pressKey(VK_DOWN);
    pressKey(VK_RETURN);
    EXPECT_TRUE(session.waitForTexts(start));
    EXPECT_TRUE(session.waitForStatus(wide(edittext::kUndonePrefix) + wide(moved.report)));

    // The menu key opens it too; Escape closes it and changes nothing.
    pressKey(VK_APPS);
    menu = session.app().popupMenu();
    ASSERT_NE(menu, nullptr);
    pressKey(VK_ESCAPE);
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 5s));
    EXPECT_EQ(session.topTexts(), start);
    EXPECT_TRUE(session.app().running());
}

// --- A window that grows -----------------------------------------------------------------------

// Every control where the layout puts it for the window's present client size.
bool controlsFollow(HWND main, SIZE openingClient) {
    RECT client{};
    GetClientRect(main, &client);
    const int extraWidth = std::max<int>(0, client.right - openingClient.cx);
    const int extraHeight = std::max<int>(0, client.bottom - openingClient.cy);
    for (const layout::Control& c : layout::kControls) {
        const RECT place = placeInParent(control(main, c.id));
        const layout::Edges edges = layout::placeControl(c.box, c.follow, extraWidth, extraHeight);
        if (place.left != edges.left || place.top != edges.top || place.right != edges.right ||
            place.bottom != edges.bottom)
            return false;
    }
    return true;
}

TEST(app_editing_test, the_window_grows_its_controls_follow_and_it_never_gets_smaller) {
    TempFolder temp;
    Session session(writeSample(temp));
    ASSERT_TRUE(session.ready());
    const HWND main = session.main();
    RECT client{};
    GetClientRect(main, &client);
    const SIZE opening{client.right, client.bottom};
    const auto frameSize = [&] {
        RECT frame{};
        GetWindowRect(main, &frame);
        return SIZE{frame.right - frame.left, frame.bottom - frame.top};
    };
    const auto resize = [&](int width, int height) {
        SetWindowPos(main, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    };

    for (const SIZE size : {SIZE{760, 640}, SIZE{620, 900}}) {
        SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
        resize(size.cx, size.cy);
        EXPECT_TRUE(waitUntil([&] { return controlsFollow(main, opening); }, 5s));
        const RECT tree = placeInParent(control(main, layout::kTreeId));
        EXPECT_EQ(tree.right - tree.left, layout::kTreeBox.width + size.cx - 500);
        EXPECT_EQ(tree.bottom - tree.top, layout::kTreeBox.height + size.cy - 500);
        const RECT sort = placeInParent(control(main, layout::kSortId));
        EXPECT_EQ(sort.right - sort.left, layout::kSortButton.width);
    }
    ShowWindow(main, SW_MAXIMIZE);
    EXPECT_TRUE(waitUntil([&] { return IsZoomed(main) && controlsFollow(main, opening); }, 5s));
    ShowWindow(main, SW_RESTORE);
    EXPECT_TRUE(waitUntil([&] { return !IsZoomed(main); }, 5s));

    // Back at the opening size, every control stands where it stood.
    resize(500, 500);
    EXPECT_TRUE(waitUntil([&] { return controlsFollow(main, opening); }, 5s));
    for (const layout::Control& c : layout::kControls) {
        const RECT place = placeInParent(control(main, c.id));
        EXPECT_EQ(place.left, c.box.left) << c.id;
        EXPECT_EQ(place.top, c.box.top) << c.id;
        EXPECT_EQ(place.right - place.left, c.box.width) << c.id;
        EXPECT_EQ(place.bottom - place.top, c.box.height) << c.id;
    }
    // It never gets smaller than that.
    resize(300, 260);
    EXPECT_EQ(frameSize().cx, 500);
    EXPECT_EQ(frameSize().cy, 500);

    // With the mouse: the lower right corner of the frame dragged outward.
    bringToFront(main);
    RECT frame{};
    GetWindowRect(main, &frame);
    drag({frame.right - 2, frame.bottom - 2}, {frame.right + 118, frame.bottom + 78});
    EXPECT_TRUE(waitUntil([&] { return frameSize().cx > 560 && frameSize().cy > 540; }, 5s))
        << frameSize().cx << " x " << frameSize().cy;
    EXPECT_TRUE(waitUntil([&] { return controlsFollow(main, opening); }, 5s));
}

}  // namespace
}  // namespace ramulet::apptest
