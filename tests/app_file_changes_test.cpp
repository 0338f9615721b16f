// The window and other programs: a file another program holds open is named as such and saved
// once it is let go; a file another program changed since it was loaded is not overwritten
// unasked. The real ramulet.exe, a real holder program and real keys, under Wine.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <sstream>

#include "app/dialogs.h"
#include "app/ui_texts.h"
#include "app_session.h"
#include "cli/commands.h"
#include "container/atomic_file.h"
#include "fixtures/protected_fixture.h"
#include "fixtures/sample_project.h"

namespace ramulet::apptest {
namespace {

// file_holder.exe holding a file open without delete sharing, until released or destroyed.
class FileHolder {
  public:
    explicit FileHolder(const std::filesystem::path& file) {
        const std::wstring event = L"ramulet-file-holder-" +
                                   std::to_wstring(GetCurrentProcessId()) + L"-" +
                                   std::to_wstring(GetTickCount());
        const HANDLE held = CreateEventW(nullptr, TRUE, FALSE, event.c_str());
        const std::filesystem::path exe = testFolder() / L"file_holder.exe";
        std::wstring commandLine =
            L"\"" + exe.wstring() + L"\" \"" + file.wstring() + L"\" \"" + event + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (held != nullptr && CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr,
                                              FALSE, 0, nullptr, nullptr, &startup, &info)) {
            process_ = info.hProcess;
            CloseHandle(info.hThread);
            const HANDLE waits[] = {held, process_};
            holding_ = WaitForMultipleObjects(2, waits, FALSE, 15000) == WAIT_OBJECT_0;
        }
        if (held != nullptr)
            CloseHandle(held);
    }
    ~FileHolder() {
        release();
        if (process_ != nullptr)
            CloseHandle(process_);
    }
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;

    bool holding() const { return holding_; }
    // Ends the holder, which lets the file go.
    void release() {
        if (process_ != nullptr && holding_) {
            TerminateProcess(process_, 0);
            WaitForSingleObject(process_, 5000);
        }
        holding_ = false;
    }

  private:
    static std::filesystem::path testFolder() {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        return std::filesystem::path(path).parent_path();
    }

    HANDLE process_ = nullptr;
    bool holding_ = false;
};

// The program's question box, once it shows a text that begins as given.
HWND questionStartingWith(const AppProcess& app, const std::wstring& start) {
    const HWND box = app.dialog(ui::kMessageTitle);
    if (box == nullptr)
        return nullptr;
    EXPECT_EQ(messageBoxText(box).rfind(start, 0), 0u) << messageBoxText(box);
    return box;
}

int defaultButtonOf(HWND box) {
    const LRESULT id = SendMessageW(box, DM_GETDEFID, 0, 0);
    return HIWORD(id) == DC_HASDEFID ? LOWORD(id) : 0;
}

bool answerWith(HWND box, int button) {
    bringToFront(box);
    clickWindow(GetDlgItem(box, button));
    return waitUntil([&] { return !IsWindow(box); });
}

bool answerWithEnter(HWND box) {
    bringToFront(box);
    pressKey(VK_RETURN);
    return waitUntil([&] { return !IsWindow(box); });
}

// Alt+↓ on item 1 in the window, and the same move made on `expected`; true once both moved and
// the caption marks the file unsaved.
bool moveFirstItemDown(Session& session, Expected& expected, const std::wstring& fileName) {
    session.selectTop(1);
    session.press({VK_MENU, VK_DOWN});
    return expected.drop(1, 2, true).result == OrderOutcome::Result::kChanged &&
           session.waitForCaption(captionFor(fileName, true));
}

// The question that comes when another program changed the file under unsaved steps, answered
// 保留我的版本.
void keepMyVersion(Session& session, const std::wstring& fileName) {
    const HWND notice = questionStartingWith(session.app(), ui::kChangedWhileEditing);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(defaultButtonOf(notice), app::kReloadAndKeepChoice);
    ASSERT_TRUE(answerWith(notice, app::kKeepMineChoice));
    EXPECT_TRUE(session.waitForStatus(std::wstring(ui::kChangedWhileEditingTip) + fileName));
}

TEST(app_file_changes_test, a_file_held_open_is_named_and_retry_saves_once_it_is_let_go) {
    TempFolder temp;
    const std::filesystem::path sample = writeSample(temp);
    const Bytes original = readBytes(sample);
    Expected expected(sample);
    Session session(sample);
    ASSERT_TRUE(session.ready());
    ASSERT_TRUE(moveFirstItemDown(session, expected, L"sample.e"));

    FileHolder holder(sample);
    ASSERT_TRUE(holder.holding());
    // 取消: nothing written, the window keeps its order and its mark.
    ASSERT_TRUE(saveOntoLoadedFile(session));
    HWND box = questionStartingWith(session.app(), ui::kFileInUse);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(messageBoxText(box).find(sample.wstring()), std::wstring::npos);
    EXPECT_EQ(defaultButtonOf(box), IDRETRY);
    EXPECT_NE(GetDlgItem(box, app::kSaveAsChoice), nullptr);
    ASSERT_TRUE(answerWith(box, IDCANCEL));
    EXPECT_TRUE(readBytes(sample) == original);
    // The holder lets others read: the backup was made before the replace was refused.
    EXPECT_TRUE(readBytes(temp.file(L"sample.bak.e")) == original);
    EXPECT_EQ(filesIn(temp.path()).size(), 2u);
    EXPECT_EQ(textOf(session.main()), captionFor(L"sample.e", true));

    // 重试 while it is still held asks again; once it is let go, 重试 saves.
    ASSERT_TRUE(saveOntoLoadedFile(session));
    box = questionStartingWith(session.app(), ui::kFileInUse);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(answerWithEnter(box));
    box = questionStartingWith(session.app(), ui::kFileInUse);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(readBytes(sample) == original);
    holder.release();
    ASSERT_TRUE(answerWithEnter(box));
    EXPECT_TRUE(session.waitForStatus(std::wstring(ui::kSavedTip) + sample.wstring()));
    EXPECT_TRUE(readBytes(sample) == expected.savedBytes());
    EXPECT_TRUE(readBytes(temp.file(L"sample.bak.e")) == original);
    EXPECT_EQ(filesIn(temp.path()).size(), 2u);
    EXPECT_TRUE(session.waitForCaption(captionFor(L"sample.e", false)));
}

// The large sample, item 1 moved after item 2 in the window, while another program saves the
// file with item 5 after item 6: the save asks, 取消 (the default) writes nothing, 覆盖 writes
// the window's order on the bytes read at opening; the program's own save is not a change.
TEST(app_file_changes_test, a_file_changed_on_disk_is_not_overwritten_unasked) {
    TempFolder temp;
    const std::filesystem::path project = writeLargeSample(temp);
    Expected expected(project);
    Session session(project);
    ASSERT_TRUE(session.ready());
    ASSERT_TRUE(moveFirstItemDown(session, expected, L"large.e"));

    Expected other(project);
    ASSERT_EQ(other.drop(5, 6, true).result, OrderOutcome::Result::kChanged);
    const Bytes changed = other.savedBytes();
    ASSERT_FALSE(writeFileAtomically(project, changed));

    // Noticed at once: 保留我的版本 keeps the window as it is.
    keepMyVersion(session, L"large.e");

    // Closing asks to save; onto the changed file, the question; 取消: nothing written and the
    // window stays open.
    ASSERT_TRUE(closeAndAnswer(session.app(), session.main(), L"large.e", app::kSaveChoice));
    ASSERT_TRUE(answerSaveDialog(session.app(), project));
    HWND box = questionStartingWith(session.app(), ui::kChangedOnDisk);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(defaultButtonOf(box), app::kReloadAndKeepChoice);
    ASSERT_TRUE(answerWith(box, IDCANCEL));
    EXPECT_FALSE(session.app().waitForExit(300ms).has_value());
    EXPECT_TRUE(readBytes(project) == changed);
    EXPECT_EQ(textOf(session.main()), captionFor(L"large.e", true));
    EXPECT_EQ(filesIn(temp.path()).size(), 1u);

    // 覆盖, but the file is held open and that save is given up: the next save asks again.
    {
        FileHolder holder(project);
        ASSERT_TRUE(holder.holding());
        ASSERT_TRUE(saveOntoLoadedFile(session));
        box = questionStartingWith(session.app(), ui::kChangedOnDisk);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(answerWith(box, app::kOverwriteChoice));
        box = questionStartingWith(session.app(), ui::kFileInUse);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(answerWithEnter(box));  // 重试, still held: asked again, not the change
        box = questionStartingWith(session.app(), ui::kFileInUse);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(answerWith(box, IDCANCEL));
    }
    EXPECT_TRUE(readBytes(project) == changed);
    EXPECT_EQ(textOf(session.main()), captionFor(L"large.e", true));

    ASSERT_TRUE(saveOntoLoadedFile(session));
    box = questionStartingWith(session.app(), ui::kChangedOnDisk);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(answerWith(box, app::kOverwriteChoice));
    EXPECT_TRUE(session.waitForStatus(std::wstring(ui::kSavedTip) + project.wstring()));
    EXPECT_TRUE(readBytes(project) == expected.savedBytes());
    EXPECT_TRUE(session.waitForCaption(captionFor(L"large.e", false)));
    // What 覆盖 wrote over is kept beside it: the other program's save.
    EXPECT_TRUE(readBytes(temp.file(L"large.bak.e")) == changed);

    // The window's own save is what it now knows: saving again does not ask.
    ASSERT_TRUE(moveFirstItemDown(session, expected, L"large.e"));
    ASSERT_TRUE(saveOntoLoadedFile(session));
    EXPECT_TRUE(session.waitForStatus(std::wstring(ui::kSavedTip) + project.wstring()));
    EXPECT_TRUE(readBytes(project) == expected.savedBytes());
}

// The project as another program saves it: the file as it is now, one item moved.
Bytes withItemMoved(const std::filesystem::path& file, int from, int to) {
    Expected other(file);
    EXPECT_EQ(other.drop(from, to, true).result, OrderOutcome::Result::kChanged);
    return other.savedBytes();
}

bool isExpanded(HWND tree, HTREEITEM item) {
    return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) &
            TVIS_EXPANDED) != 0;
}

// The large sample, Alt+Down on item 1, another program saves the file with item 5 after item 6,
// Enter on each question as it comes, Ctrl+S onto the same file: the file is the other program's
// with item 1 after item 2. Then once more with the question on the save: 保留我的版本 when it is
// noticed, Enter on the save's question.
TEST(app_file_changes_test, the_users_steps_are_made_again_on_the_changed_file) {
    TempFolder temp;
    const std::filesystem::path project = writeLargeSample(temp);
    Session session(project);
    ASSERT_TRUE(session.ready());
    const auto moveFirstDown = [&] {
        session.selectTop(1);
        session.press({VK_MENU, VK_DOWN});
        ASSERT_TRUE(session.waitForCaption(captionFor(L"large.e", true)));
    };
    // What the command line's move of item 1 after item 2 saves from the file as it is now.
    const auto expectedAfterMove = [&] { return withItemMoved(project, 1, 2); };

    moveFirstDown();
    ASSERT_FALSE(writeFileAtomically(project, withItemMoved(project, 5, 6)));
    HWND box = questionStartingWith(session.app(), ui::kChangedWhileEditing);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(answerWithEnter(box));
    EXPECT_TRUE(session.waitForStatus(std::wstring(ui::kReplayedTip) + L"large.e"));
    EXPECT_EQ(textOf(session.main()), captionFor(L"large.e", true));
    const Bytes expected = expectedAfterMove();
    ASSERT_TRUE(saveWithEnter(session, project));
    EXPECT_TRUE(readBytes(project) == expected);
    EXPECT_EQ(textOf(session.main()), captionFor(L"large.e", false));

    moveFirstDown();
    ASSERT_FALSE(writeFileAtomically(project, withItemMoved(project, 3, 4)));
    keepMyVersion(session, L"large.e");
    const Bytes expectedAgain = expectedAfterMove();
    ASSERT_TRUE(saveOntoLoadedFile(session));
    box = questionStartingWith(session.app(), ui::kChangedOnDisk);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(answerWithEnter(box));
    EXPECT_TRUE(session.waitForStatus(std::wstring(ui::kSavedTip) + project.wstring()));
    EXPECT_TRUE(readBytes(project) == expectedAgain);
    EXPECT_EQ(textOf(session.main()), captionFor(L"large.e", false));
    // Undo takes back the step as it was made again.
    session.press({VK_CONTROL, 'Z'});
    EXPECT_TRUE(session.waitForCaption(captionFor(L"large.e", true)));
    std::vector<std::wstring> undone = Expected(project).topLevelTexts();
    std::swap(undone[0], undone[1]);
    EXPECT_TRUE(session.waitForTexts(undone));
}

// What `ramulet-cli move FILE PATHS TARGET --after -o OUT` writes from the file.
Bytes cliMoveAfter(const std::filesystem::path& file, const TempFolder& temp, int from, int to) {
    const auto utf8 = [](const std::filesystem::path& path) {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    };
    const std::filesystem::path out = temp.file(L"cli-out.e");
    std::ostringstream messages;
    EXPECT_EQ(runCli({"move", utf8(file), std::to_string(from), std::to_string(to), "--after", "-o",
                      utf8(out)},
                     messages, messages, [] { return std::nullopt; }),
              0)
        << messages.str();
    const Bytes bytes = readBytes(out);
    std::filesystem::remove(out);
    return bytes;
}

// The IDE writes back the copy it opened before: the large sample, Alt+Down on item 1, Ctrl+S
// onto the same file, then the original bytes written back by another program. The window
// reloads and asks; Enter (重新应用我的调整) makes the move again, unsaved, one Ctrl+Z taking it
// back; Ctrl+S writes what `ramulet-cli move FILE 1 2 --after` writes from the original. An
// outside save that keeps the order (the saved bytes with item 30 after item 31) reloads without
// a question; Esc on the question keeps the file as it is.
TEST(app_file_changes_test, a_save_that_loses_the_order_saved_here_offers_to_make_it_again) {
    TempFolder temp;
    const std::filesystem::path project = writeLargeSample(temp);
    const Bytes original = readBytes(project);
    const Bytes byCli = cliMoveAfter(project, temp, 1, 2);
    const std::vector<std::wstring> originalTexts = Expected(project).topLevelTexts();
    Session session(project);
    ASSERT_TRUE(session.ready());
    session.selectTop(1);
    session.press({VK_MENU, VK_DOWN});
    ASSERT_TRUE(session.waitForCaption(captionFor(L"large.e", true)));
    ASSERT_TRUE(saveWithEnter(session, project));
    const std::vector<std::wstring> movedTexts = session.topTexts();
    const std::wstring question = std::wstring(ui::kOrderLostBefore) + L"1" + ui::kOrderLostAfter +
                                  L"\r\n" + project.wstring();

    ASSERT_FALSE(writeFileAtomically(project, original));
    HWND box = questionStartingWith(session.app(), question);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(defaultButtonOf(box), app::kMakeAgainChoice);
    EXPECT_EQ(textOf(GetDlgItem(box, app::kMakeAgainChoice)), L"重新应用我的调整");
    EXPECT_EQ(textOf(GetDlgItem(box, app::kKeepAsItIsChoice)), L"保持现状");
    // Behind the question, the file as it is now.
    EXPECT_EQ(session.topTexts(), originalTexts);
    ASSERT_TRUE(answerWithEnter(box));
    EXPECT_TRUE(session.waitForStatus(std::wstring(ui::kMadeAgainTip) + L"large.e"));
    EXPECT_EQ(session.topTexts(), movedTexts);
    EXPECT_EQ(textOf(session.main()), captionFor(L"large.e", true));
    EXPECT_TRUE(readBytes(project) == original);
    session.press({VK_CONTROL, 'Z'});
    EXPECT_TRUE(session.waitForTexts(originalTexts));
    EXPECT_TRUE(session.waitForCaption(captionFor(L"large.e", false)));
    session.press({VK_CONTROL, 'Y'});
    EXPECT_TRUE(session.waitForTexts(movedTexts));
    ASSERT_TRUE(saveWithEnter(session, project));
    EXPECT_TRUE(readBytes(project) == byCli);

    const Bytes theirs = withItemMoved(project, 30, 31);
    ASSERT_FALSE(writeFileAtomically(project, theirs));
    EXPECT_TRUE(session.waitForStatus(std::wstring(ui::kReloadedTip) + L"large.e"));
    EXPECT_EQ(session.app().dialog(ui::kMessageTitle, 500ms), nullptr);
    EXPECT_EQ(session.topTexts(), Expected(project).topLevelTexts());
    EXPECT_EQ(textOf(session.main()), captionFor(L"large.e", false));

    ASSERT_FALSE(writeFileAtomically(project, original));
    box = questionStartingWith(session.app(), question);
    ASSERT_NE(box, nullptr);
    bringToFront(box);
    pressKey(VK_ESCAPE);
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(box); }));
    EXPECT_TRUE(session.waitForStatus(std::wstring(ui::kKeptFileOrderTip) + L"large.e"));
    EXPECT_EQ(session.topTexts(), originalTexts);
    EXPECT_EQ(textOf(session.main()), captionFor(L"large.e", false));
    EXPECT_TRUE(readBytes(project) == original);
}

// A step that cannot be made again (the other program made the same move): the steps left out
// are named, the window shows the reloaded file, and the save writes nothing yet.
TEST(app_file_changes_test, a_step_left_out_is_named_and_nothing_is_saved_yet) {
    TempFolder temp;
    const std::filesystem::path sample = writeSample(temp);
    Session session(sample);
    ASSERT_TRUE(session.ready());
    session.selectTop(1);
    session.press({VK_MENU, VK_DOWN});
    ASSERT_TRUE(session.waitForCaption(captionFor(L"sample.e", true)));
    const Bytes changed = withItemMoved(sample, 1, 2);
    ASSERT_FALSE(writeFileAtomically(sample, changed));
    keepMyVersion(session, L"sample.e");

    ASSERT_TRUE(saveOntoLoadedFile(session));
    HWND box = questionStartingWith(session.app(), ui::kChangedOnDisk);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(answerWithEnter(box));
    box = questionStartingWith(session.app(), ui::kStepsLeftOut);
    ASSERT_NE(box, nullptr);
    EXPECT_GT(messageBoxText(box).size(), std::wstring(ui::kStepsLeftOut).size() + 4);
    ASSERT_TRUE(answerWith(box, IDOK));
    EXPECT_TRUE(session.waitForStatus(std::wstring(ui::kReplayedPartlyTip) + L"sample.e"));
    EXPECT_TRUE(readBytes(sample) == changed);
    EXPECT_EQ(session.topTexts(), Expected(sample).topLevelTexts());
    EXPECT_EQ(filesIn(temp.path()).size(), 1u);
}

// With nothing unsaved, another program's save shows at once, without a question; the selected
// item and the expanded one are the same items as before, wherever they are now.
TEST(app_file_changes_test, a_change_with_nothing_unsaved_is_shown_at_once_keeping_the_view) {
    TempFolder temp;
    const std::filesystem::path project = writeLargeSample(temp);
    Session session(project);
    ASSERT_TRUE(session.ready());
    std::vector<HTREEITEM> items = session.topItems();
    ASSERT_GE(items.size(), 6u);
    const std::wstring expandedText = session.tree().text(items[4]);
    const std::wstring selectedText = session.tree().text(items[5]);
    SendMessageW(session.treeBox(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(items[4]));
    ASSERT_TRUE(isExpanded(session.treeBox(), items[4]));
    session.select(items[5]);

    const Bytes changed = withItemMoved(project, 5, 6);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_FALSE(writeFileAtomically(project, changed));
    ASSERT_TRUE(session.waitForStatus(std::wstring(ui::kReloadedTip) + L"large.e"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(session.topTexts(), Expected(project).topLevelTexts());
    EXPECT_EQ(textOf(session.main()), captionFor(L"large.e", false));
    items = session.topItems();
    EXPECT_EQ(session.tree().text(items[4]), selectedText);
    EXPECT_EQ(session.tree().text(items[5]), expandedText);
    EXPECT_EQ(session.selected(), items[4]);
    EXPECT_TRUE(isExpanded(session.treeBox(), items[5]));
    EXPECT_FALSE(isExpanded(session.treeBox(), items[4]));

    // The window's own save is not another program's change: no reload follows it.
    session.selectTop(1);
    session.press({VK_MENU, VK_DOWN});
    ASSERT_TRUE(session.waitForCaption(captionFor(L"large.e", true)));
    ASSERT_TRUE(saveOntoLoadedFile(session));
    ASSERT_TRUE(session.waitForStatus(std::wstring(ui::kSavedTip) + project.wstring()));
    Sleep(1500);
    EXPECT_EQ(session.status(), tip(std::wstring(ui::kSavedTip) + project.wstring()));
}

// The groups 常量表..., 声音... and 图片或图片组... share one tag; the last two are siblings
// under 资源表. The view after a reload tells them apart by their group: 图片或图片组... expanded
// and selected, 声音... not, the same after another program's save.
TEST(app_file_changes_test, a_reload_keeps_group_nodes_that_share_a_tag_apart) {
    TempFolder temp;
    const std::filesystem::path project = writeLargeSample(temp);
    Session session(project);
    ASSERT_TRUE(session.ready());
    const auto child = [&](HTREEITEM parent, const std::wstring& text) -> HTREEITEM {
        for (HTREEITEM item : session.tree().children(parent))
            if (session.tree().text(item) == text)
                return item;
        return nullptr;
    };
    const auto table = [&] { return child(session.tree().root(), L"资源表"); };
    const auto sounds = [&] { return child(table(), L"声音..."); };
    const auto pictures = [&] { return child(table(), L"图片或图片组..."); };
    const auto expand = [&](HTREEITEM item) {
        SendMessageW(session.treeBox(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    };
    ASSERT_NE(table(), nullptr);
    ASSERT_NE(sounds(), nullptr);
    ASSERT_NE(pictures(), nullptr);
    expand(table());
    expand(pictures());
    session.select(pictures());
    ASSERT_TRUE(isExpanded(session.treeBox(), pictures()));
    ASSERT_FALSE(isExpanded(session.treeBox(), sounds()));

    ASSERT_FALSE(writeFileAtomically(project, withItemMoved(project, 5, 6)));
    ASSERT_TRUE(session.waitForStatus(std::wstring(ui::kReloadedTip) + L"large.e"));
    ASSERT_EQ(session.topTexts(), Expected(project).topLevelTexts());
    EXPECT_TRUE(isExpanded(session.treeBox(), table()));
    EXPECT_TRUE(isExpanded(session.treeBox(), pictures()));
    EXPECT_FALSE(isExpanded(session.treeBox(), sounds()));
    EXPECT_EQ(session.selected(), pictures());
}

// With unsaved steps, another program's change is told and the window's order kept (saving asks);
// a file deleted is named in the caption and the status, and Ctrl+S saves it where asked.
TEST(app_file_changes_test, a_change_while_editing_is_told_and_a_deleted_file_is_named) {
    TempFolder temp;
    const std::filesystem::path sample = writeSample(temp);
    Expected expected(sample);
    Session session(sample);
    ASSERT_TRUE(session.ready());
    ASSERT_TRUE(moveFirstItemDown(session, expected, L"sample.e"));

    ASSERT_FALSE(writeFileAtomically(sample, withItemMoved(sample, 4, 5)));
    keepMyVersion(session, L"sample.e");
    EXPECT_EQ(session.topTexts(), expected.topLevelTexts());
    EXPECT_EQ(textOf(session.main()), captionFor(L"sample.e", true));

    std::filesystem::remove(sample);
    EXPECT_TRUE(session.waitForCaption(captionFor(L"sample.e", true) + ui::kGoneMark));
    EXPECT_EQ(session.status(), tip(std::wstring(ui::kGoneTip) + L"sample.e"));

    session.press({VK_CONTROL, 'S'});
    const HWND dialog = session.app().dialog(ui::kSaveDialogTitle);
    ASSERT_NE(dialog, nullptr);
    bringToFront(dialog);
    pressKey(VK_RETURN);
    EXPECT_TRUE(session.waitForStatus(std::wstring(ui::kSavedTip) + sample.wstring()));
    EXPECT_TRUE(readBytes(sample) == expected.savedBytes());
    EXPECT_TRUE(session.waitForCaption(captionFor(L"sample.e", false)));
}

// A protected file reloads with the password given at opening; when that no longer opens it,
// the password is asked for again.
TEST(app_file_changes_test, a_protected_file_reloads_with_its_password_kept) {
    TempFolder temp;
    const std::filesystem::path locked = temp.file(L"locked.e");
    const Bytes plain = makeSampleProject();
    writeBytes(locked, fixtures::protectedFile(plain, "first"));
    AppProcess app(locked.wstring());
    HWND prompt = app.dialog(ui::kPasswordTitle);
    ASSERT_NE(prompt, nullptr);
    bringToFront(prompt);
    typeText(L"first");
    clickWindow(GetDlgItem(prompt, IDOK));
    const HWND main = app.mainWindow(true);
    ASSERT_NE(main, nullptr);
    RemoteTree tree(control(main, layout::kTreeId), app.handle());
    const auto status = [&] { return textOf(control(main, layout::kStatusId)); };
    const std::wstring reloaded = tip(std::wstring(ui::kReloadedTip) + L"locked.e");

    // The plain project another program saved, item 2 after item 3, under the same password.
    TempFolder work;
    const std::filesystem::path plainFile = work.file(L"plain.e");
    writeBytes(plainFile, plain);
    const Bytes moved = withItemMoved(plainFile, 2, 3);
    writeBytes(plainFile, moved);
    ASSERT_FALSE(writeFileAtomically(locked, fixtures::protectedFile(moved, "first")));
    EXPECT_TRUE(waitUntil([&] { return status() == reloaded; }));
    EXPECT_EQ(tree.childTexts(tree.root()), Expected(plainFile).topLevelTexts());
    EXPECT_EQ(app.dialog(ui::kPasswordTitle, 500ms), nullptr);

    // Another password: asked for, with the window in front.
    bringToFront(main);
    ASSERT_FALSE(writeFileAtomically(locked, fixtures::protectedFile(plain, "second")));
    prompt = app.dialog(ui::kPasswordTitle);
    ASSERT_NE(prompt, nullptr);
    bringToFront(prompt);
    typeText(L"second");
    clickWindow(GetDlgItem(prompt, IDOK));
    writeBytes(plainFile, plain);
    const std::vector<std::wstring> original = Expected(plainFile).topLevelTexts();
    EXPECT_TRUE(waitUntil([&] { return tree.childTexts(tree.root()) == original; }));
    EXPECT_EQ(status(), reloaded);
}

}  // namespace
}  // namespace ramulet::apptest
