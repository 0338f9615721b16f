// The real ramulet.exe, driven from outside as a user would: it is started on files written
// with the project's own fixtures, its windows and dialogs are found and answered, items are
// dragged and buttons clicked with real mouse input, and what it saves is read back with the
// core.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <sstream>
#include <thread>

#include "app/dialogs.h"
#include "app/layout.h"
#include "app/password_dialog.h"
#include "app/ui_texts.h"
#include "app_drop_source.h"
#include "app_session.h"
#include "app_test_support.h"
#include "cli/commands.h"
#include "container/protected_file.h"
#include "fixtures/fixture_builder.h"
#include "fixtures/gbk_text.h"
#include "fixtures/protected_fixture.h"
#include "fixtures/sample_project.h"
#include "ramulet_version.h"
#include "tree/damage_report.h"
#include "tree/open_project.h"
#include "tree/tree_builder.h"
#include "tree/win32/wide_text.h"

namespace ramulet::apptest {
namespace {

// --- Start-up ----------------------------------------------------------------------------------

TEST(app_window_test, starts_with_its_caption_controls_and_start_up_tip) {
    AppProcess app;
    ASSERT_TRUE(app.started()) << ramuletExe();
    const HWND main = app.mainWindow();
    ASSERT_NE(main, nullptr);

    EXPECT_EQ(textOf(main), ui::kCaption);
    // The words of the original's caption; the edition number is the project's version.
    EXPECT_EQ(textOf(main), L"Ramulet - 可视化拖动排序(重制版 " RAMULET_EDITION_TEXT L")╭(°A° `)╮");
    RECT frame{};
    GetWindowRect(main, &frame);
    EXPECT_EQ(frame.left, 50);
    EXPECT_EQ(frame.top, 50);
    EXPECT_EQ(frame.right - frame.left, 500);
    EXPECT_EQ(frame.bottom - frame.top, 500);

    for (const layout::Control& c : layout::kControls) {
        const HWND child = control(main, c.id);
        ASSERT_NE(child, nullptr) << c.id;
        const RECT place = placeInParent(child);
        EXPECT_EQ(place.left, c.box.left) << c.id;
        EXPECT_EQ(place.top, c.box.top) << c.id;
        EXPECT_EQ(place.right - place.left, c.box.width) << c.id;
        EXPECT_EQ(place.bottom - place.top, c.box.height) << c.id;
    }

    wchar_t name[64] = {};
    GetClassNameW(control(main, layout::kTreeId), name, 64);
    EXPECT_STREQ(name, WC_TREEVIEWW);
    GetClassNameW(control(main, layout::kStatusId), name, 64);
    EXPECT_STREQ(name, STATUSCLASSNAMEW);
    const LONG editStyle = GetWindowLongW(control(main, layout::kInfoEditId), GWL_STYLE);
    EXPECT_TRUE(editStyle & ES_MULTILINE);
    EXPECT_TRUE(editStyle & ES_READONLY);
    EXPECT_TRUE(editStyle & WS_VSCROLL);

    EXPECT_EQ(textOf(control(main, layout::kRefreshId)),
              L"刷新程序树\r\n\r\n(用来监测移动是否有问题)");
    EXPECT_EQ(textOf(control(main, layout::kSortId)), L"自动排序\r\n\r\n(文本长度排序)");
    const std::wstring status = textOf(control(main, layout::kStatusId));
    EXPECT_EQ(status.rfind(L"Tip：树形框初始化完成，请拖入文件。", 0), 0u) << status;
    EXPECT_GT(status.size(), std::wstring(L"Tip：树形框初始化完成，请拖入文件。").size());
    EXPECT_EQ(status, tip(std::wstring(ui::kStartupTip) + ui::kContactNote));

    EXPECT_FALSE(IsWindowEnabled(control(main, layout::kRefreshId)));
    EXPECT_FALSE(IsWindowEnabled(control(main, layout::kSortId)));
    EXPECT_EQ(SendMessageW(control(main, layout::kTreeId), TVM_GETCOUNT, 0, 0), 0);

    // Nothing loaded: closing asks nothing.
    askToClose(main);
    EXPECT_EQ(app.waitForExit(), 0u);
}

TEST(app_window_test, the_executable_carries_its_icon_version_and_manifest) {
    const std::wstring exe = ramuletExe().wstring();
    const HMODULE image = LoadLibraryExW(exe.c_str(), nullptr,
                                         LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(image, nullptr) << ramuletExe();
    EXPECT_NE(FindResourceW(image, MAKEINTRESOURCEW(1), RT_GROUP_ICON), nullptr);
    const HRSRC manifest = FindResourceW(image, MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_NE(manifest, nullptr);
    const auto* text = static_cast<const char*>(LockResource(LoadResource(image, manifest)));
    const std::string manifestText(text, SizeofResource(image, manifest));
    EXPECT_NE(manifestText.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifestText.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifestText.find("<dpiAware"), std::string::npos);
    EXPECT_NE(manifestText.find("name=\"Ramulet.Ramulet\" version=\"" RAMULET_VERSION_QUAD "\""),
              std::string::npos);
    FreeLibrary(image);

    DWORD ignored = 0;
    std::vector<char> version(GetFileVersionInfoSizeW(exe.c_str(), &ignored));
    ASSERT_FALSE(version.empty());
    ASSERT_TRUE(
        GetFileVersionInfoW(exe.c_str(), 0, static_cast<DWORD>(version.size()), version.data()));
    wchar_t* product = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(version.data(), L"\\StringFileInfo\\080404b0\\ProductName",
                               reinterpret_cast<void**>(&product), &length));
    EXPECT_STREQ(product, L"Ramulet");
    wchar_t* productVersion = nullptr;
    ASSERT_TRUE(VerQueryValueW(version.data(), L"\\StringFileInfo\\080404b0\\ProductVersion",
                               reinterpret_cast<void**>(&productVersion), &length));
    EXPECT_STREQ(productVersion, L"" RAMULET_VERSION_TEXT);
    VS_FIXEDFILEINFO* fixed = nullptr;
    ASSERT_TRUE(VerQueryValueW(version.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), unsigned{RAMULET_VERSION_MAJOR});
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), unsigned{RAMULET_VERSION_MINOR});
    EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), unsigned{RAMULET_VERSION_PATCH});
}

// --- A whole session ---------------------------------------------------------------------------

TEST(app_window_test, a_session_with_real_input_saves_the_order_made_in_the_window) {
    TempFolder temp;
    const std::filesystem::path sample = writeSample(temp);
    const std::filesystem::path saved = temp.file(L"saved.e");
    Expected expected(sample);

    AppProcess app(sample.wstring());
    const HWND main = app.mainWindow(true);
    ASSERT_NE(main, nullptr);
    const HWND treeBox = control(main, layout::kTreeId);
    const HWND status = control(main, layout::kStatusId);
    RemoteTree tree(treeBox, app.handle());
    ASSERT_TRUE(waitUntil([&] { return IsWindowEnabled(control(main, layout::kSortId)); }));
    EXPECT_EQ(tree.text(tree.root()), L"程序数据");
    EXPECT_EQ(tree.childTexts(tree.root()), expected.topLevelTexts());
    EXPECT_EQ(textOf(control(main, layout::kInfoEditId)), gbkToWide(expected.content.infoText));

    // Drag the first program item onto the lower half of the third one's label.
    bringToFront(main);
    std::vector<HTREEITEM> items = tree.children(tree.root());
    ASSERT_GE(items.size(), 3u);
    const RECT first = tree.labelRect(items[0]);
    const RECT third = tree.labelRect(items[2]);
    drag(toScreen(treeBox, centre(first)), toScreen(treeBox, {centre(third).x, third.bottom - 2}),
         treeBox);
    const OrderOutcome moved = expected.drop(1, 3, true);
    ASSERT_EQ(moved.result, OrderOutcome::Result::kChanged);
    EXPECT_TRUE(
        waitUntil([&] { return tree.childTexts(tree.root()) == expected.topLevelTexts(); }, 5s));
    EXPECT_EQ(textOf(status), tip(gbkToWide(moved.report)));

    // A group node does not move; the reason shows in the status bar.
    items = tree.children(tree.root());
    const size_t programItems = expected.model.workingProgram().assemblies.size();
    ASSERT_GT(items.size(), programItems + 1);
    const RECT group = tree.labelRect(items[programItems]);
    drag(toScreen(treeBox, centre(group)), toScreen(treeBox, centre(first)), treeBox);
    EXPECT_TRUE(
        waitUntil([&] { return textOf(status) == tip(L"非程序集的项目移动并没有意义。"); }, 5s))
        << textOf(status);
    EXPECT_EQ(tree.childTexts(tree.root()), expected.topLevelTexts());

    // The sort button orders the items by the byte length of their names.
    clickWindow(control(main, layout::kSortId));
    expected.sortTopLevel();
    EXPECT_TRUE(
        waitUntil([&] { return tree.childTexts(tree.root()) == expected.topLevelTexts(); }, 5s));

    // The refresh button rebuilds the tree: an expanded item comes back collapsed.
    items = tree.children(tree.root());
    SendMessageW(treeBox, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(items[0]));
    ASSERT_TRUE(
        SendMessageW(treeBox, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(items[0]), TVIS_EXPANDED) &
        TVIS_EXPANDED);
    clickWindow(control(main, layout::kRefreshId));
    EXPECT_TRUE(waitUntil([&] {
        const std::vector<HTREEITEM> now = tree.children(tree.root());
        return !now.empty() && !(SendMessageW(treeBox, TVM_GETITEMSTATE,
                                              reinterpret_cast<WPARAM>(now[0]), TVIS_EXPANDED) &
                                 TVIS_EXPANDED);
    }));
    EXPECT_EQ(tree.childTexts(tree.root()), expected.topLevelTexts());

    // Closing asks; 保存, then the save dialog, typed and confirmed.
    ASSERT_TRUE(closeAndAnswer(app, main, L"sample.e", app::kSaveChoice));
    ASSERT_TRUE(answerSaveDialog(app, saved));
    EXPECT_EQ(app.waitForExit(), 0u);

    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(readBytes(saved), buildSavedFile(expected.container, expected.model));
    Expected reloaded(saved);
    std::vector<Text> names;
    for (const AssemblyRecord& a : reloaded.model.workingProgram().assemblies)
        names.push_back(a.name);
    std::vector<Text> wanted;
    for (const AssemblyRecord& a : expected.model.workingProgram().assemblies)
        wanted.push_back(a.name);
    EXPECT_EQ(names, wanted);
    // Only the chosen file was written: no temporary file stays behind.
    EXPECT_EQ(filesIn(temp.path()).size(), 2u);
}

// A damaged file: the message box at the open names the section and what is wrong with it, the
// information text says it too, and a move in the damaged section is refused with its text.
TEST(app_window_test, a_damaged_file_is_said_to_be_damaged_and_its_moves_are_refused) {
    TempFolder temp;
    // The sample cut shortly before the end of its program section: the section is cut off, its
    // program items are all there.
    Bytes bytes = makeSampleProject();
    size_t at = 8;
    for (const SectionRecord& s : splitSections(bytes).container.sections) {
        at += kSectionStartSize + s.payload.size();
        if (s.head.hasKey(kProgramSectionKey)) {
            bytes.resize(at - 8);
            break;
        }
    }
    const std::filesystem::path file = temp.file(L"damaged.e");
    writeBytes(file, bytes);
    const OpenedProject opened = openProjectFile(file, [] { return std::nullopt; });
    ASSERT_EQ(opened.damaged.size(), 1u);
    ASSERT_EQ(opened.damaged[0].damage, SectionDamage::kCutOff);
    ASSERT_GE(opened.model.workingProgram().assemblies.size(), 3u);

    AppProcess app(file.wstring());
    ASSERT_TRUE(answerBox(app, gbkToWide(damageReport(opened.damaged)), IDOK));
    const HWND main = app.mainWindow(true);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(textOf(control(main, layout::kInfoEditId))
                  .rfind(gbkToWide(damageReport(opened.damaged)), 0),
              0u);

    const HWND treeBox = control(main, layout::kTreeId);
    RemoteTree tree(treeBox, app.handle());
    const std::vector<std::wstring> before = tree.childTexts(tree.root());
    bringToFront(main);
    const std::vector<HTREEITEM> items = tree.children(tree.root());
    const RECT first = tree.labelRect(items[0]);
    const RECT third = tree.labelRect(items[2]);
    drag(toScreen(treeBox, centre(first)), toScreen(treeBox, {centre(third).x, third.bottom - 2}),
         treeBox);
    const std::wstring refused =
        gbkToWide(gbk("节“") + opened.damaged[0].name +
                  gbk("”已损坏，其中的顺序不能调整；保存时该节按原样保留。"));
    const HWND status = control(main, layout::kStatusId);
    EXPECT_TRUE(waitUntil([&] { return textOf(status) == tip(refused); }, 5s)) << textOf(status);
    EXPECT_EQ(tree.childTexts(tree.root()), before);
}

// The default button of a box: the one Enter presses.
int defaultButtonOf(HWND box) {
    const LRESULT id = SendMessageW(box, DM_GETDEFID, 0, 0);
    return HIWORD(id) == DC_HASDEFID ? LOWORD(id) : 0;
}

// Nothing unsaved, nothing to ask: a file just opened, and one whose only change was undone.
TEST(app_window_test, closing_with_nothing_unsaved_asks_nothing) {
    TempFolder temp;
    const std::filesystem::path large = writeLargeSample(temp);
    {
        Session session(large);
        ASSERT_TRUE(session.ready());
        askToClose(session.main());
        EXPECT_EQ(session.app().waitForExit(), 0u);
    }
    {
        Session session(large);
        ASSERT_TRUE(session.ready());
        session.selectTop(1);
        session.press({VK_MENU, VK_DOWN});
        ASSERT_TRUE(session.waitForCaption(captionFor(L"large.e", true)));
        session.press({VK_CONTROL, 'Z'});
        ASSERT_TRUE(session.waitForCaption(captionFor(L"large.e", false)));
        askToClose(session.main());
        EXPECT_EQ(session.app().waitForExit(), 0u);
    }
    EXPECT_EQ(filesIn(temp.path()), std::vector<std::filesystem::path>{L"large.e"});
}

// Whether a dialog shows the text in one of its controls (the file name field).
struct TextSearch {
    const std::wstring* text;
    bool found;
};

BOOL CALLBACK noteText(HWND child, LPARAM data) {
    auto* search = reinterpret_cast<TextSearch*>(data);
    search->found = textOf(child) == *search->text;
    return !search->found;
}

bool dialogShows(HWND dialog, const std::wstring& text) {
    TextSearch search{&text, false};
    EnumChildWindows(dialog, &noteText, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The large sample as p.e, Alt+Down on item 1, close, Enter on the question (保存), Enter in the
// save dialog (it starts with the loaded file's name), 是 to replacing it: the file is what
// `ramulet-cli move FILE 1 2 --after -o OUT` writes, and p.bak.e beside it holds the bytes it had.
TEST(app_window_test, closing_saves_where_the_file_is_and_keeps_a_backup) {
    TempFolder temp;
    const std::filesystem::path project = temp.file(L"p.e");
    writeBytes(project, makeLargeSampleProject());
    const Bytes original = readBytes(project);
    const std::filesystem::path moved = temp.file(L"cli.e");
    const auto utf8 = [](const std::filesystem::path& path) {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    };
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runCli({"move", utf8(project), "1", "2", "--after", "-o", utf8(moved)}, out, err,
                     [] { return std::nullopt; }),
              0)
        << err.str();

    Session session(project);
    ASSERT_TRUE(session.ready());
    session.selectTop(1);
    session.press({VK_MENU, VK_DOWN});
    ASSERT_TRUE(session.waitForCaption(captionFor(L"p.e", true)));
    askToClose(session.main());
    const HWND question = session.app().dialog(ui::kMessageTitle);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(messageBoxText(question), closeQuestion(L"p.e"));
    EXPECT_EQ(defaultButtonOf(question), app::kSaveChoice);
    EXPECT_EQ(textOf(GetDlgItem(question, app::kSaveChoice)), L"保存");
    EXPECT_EQ(textOf(GetDlgItem(question, app::kDontSaveChoice)), L"不保存");
    EXPECT_EQ(textOf(GetDlgItem(question, IDCANCEL)), L"取消");
    bringToFront(question);
    pressKey(VK_RETURN);
    const HWND dialog = session.app().dialog(ui::kSaveDialogTitle);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(waitUntil([&] { return dialogShows(dialog, L"p.e"); }, 5s));
    bringToFront(dialog);
    pressKey(VK_RETURN);
    const HWND replace = session.app().dialogWithButton(IDYES, dialog);
    ASSERT_NE(replace, nullptr);
    bringToFront(replace);
    clickWindow(GetDlgItem(replace, IDYES));
    EXPECT_EQ(session.app().waitForExit(), 0u);

    EXPECT_TRUE(readBytes(project) == readBytes(moved));
    EXPECT_TRUE(readBytes(temp.file(L"p.bak.e")) == original);
    std::vector<std::filesystem::path> files = filesIn(temp.path());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::filesystem::path>{L"cli.e", L"p.bak.e", L"p.e"}));
}

// 取消 (or Escape) in the question and Cancel in the save dialog keep the window open and write
// nothing; 不保存 closes it without writing.
TEST(app_window_test, cancel_keeps_the_window_and_dont_save_closes_it_writing_nothing) {
    TempFolder temp;
    const std::filesystem::path sample = writeSample(temp);
    const Bytes before = readBytes(sample);
    Session session(sample);
    ASSERT_TRUE(session.ready());
    session.selectTop(1);
    session.press({VK_MENU, VK_DOWN});
    ASSERT_TRUE(session.waitForCaption(captionFor(L"sample.e", true)));
    const auto stillOpen = [&] {
        return !session.app().waitForExit(300ms).has_value() && IsWindow(session.main()) &&
               textOf(session.main()) == captionFor(L"sample.e", true);
    };

    ASSERT_TRUE(closeAndAnswer(session.app(), session.main(), L"sample.e", IDCANCEL));
    EXPECT_TRUE(stillOpen());
    askToClose(session.main());
    const HWND question = session.app().dialog(ui::kMessageTitle);
    ASSERT_NE(question, nullptr);
    bringToFront(question);
    pressKey(VK_ESCAPE);
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(question); }));
    EXPECT_TRUE(stillOpen());
    ASSERT_TRUE(closeAndAnswer(session.app(), session.main(), L"sample.e", app::kSaveChoice));
    ASSERT_TRUE(cancelSaveDialog(session.app()));
    EXPECT_TRUE(stillOpen());

    ASSERT_TRUE(closeAndAnswer(session.app(), session.main(), L"sample.e", app::kDontSaveChoice));
    EXPECT_EQ(session.app().waitForExit(), 0u);
    EXPECT_EQ(filesIn(temp.path()), std::vector<std::filesystem::path>{L"sample.e"});
    EXPECT_EQ(readBytes(sample), before);
}

TEST(app_window_test, the_save_on_closing_starts_beside_the_file_and_adds_the_extension) {
    TempFolder temp;
    const std::filesystem::path sample = writeSample(temp);
    const std::wstring name = L"ramulet-save-here-" + std::to_wstring(GetCurrentProcessId());
    const std::filesystem::path programsFolder = ramuletExe().parent_path() / (name + L".e");
    std::filesystem::remove(programsFolder);

    Session session(sample);
    ASSERT_TRUE(session.ready());
    session.selectTop(1);
    session.press({VK_MENU, VK_DOWN});
    ASSERT_TRUE(session.waitForCaption(captionFor(L"sample.e", true)));
    ASSERT_TRUE(closeAndAnswer(session.app(), session.main(), L"sample.e", app::kSaveChoice));
    // A bare name: the file goes to the folder the dialog started in, with ".e" added.
    ASSERT_TRUE(answerSaveDialog(session.app(), name));
    EXPECT_EQ(session.app().waitForExit(), 0u);
    EXPECT_TRUE(std::filesystem::exists(temp.file(name + L".e")));
    EXPECT_FALSE(std::filesystem::exists(programsFolder)) << programsFolder;
    std::filesystem::remove(programsFolder);
}

// --- Files that do not load ------------------------------------------------------------------

// A sample file with the first bytes replaced.
Bytes withPrefix(std::initializer_list<uint8_t> prefix, size_t keep = 0) {
    Bytes bytes(prefix);
    const Bytes sample = makeSampleProject();
    bytes.insert(bytes.end(), sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(keep));
    return bytes;
}

Bytes protectedHeader(const std::array<uint8_t, 4>& version) {
    Bytes bytes(kProtectedMagic.begin(), kProtectedMagic.end());
    bytes.insert(bytes.end(), version.begin(), version.end());
    bytes.resize(64, 0);
    return bytes;
}

// Started on the path, the program shows the message in its box and ends with exit code 0
// once the box is closed.
void expectLoadFailure(const std::wstring& path, const Text& message) {
    AppProcess app(path);
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(answerBox(app, gbkToWide(message), IDOK)) << gbkToWide(message);
    EXPECT_EQ(app.waitForExit(), 0u);
}

TEST(app_window_test, each_read_error_shows_its_text_and_ends_the_program) {
    TempFolder temp;
    Bytes brokenSection(kFileMagic.begin(), kFileMagic.end());
    brokenSection.insert(brokenSection.end(), {0x19, 0x73, 0x11});  // a cut section magic
    const struct {
        const wchar_t* name;
        Bytes bytes;  // empty: the file is not written
        const Text& message;
    } cases[] = {
        {L"missing.e", {}, messages::kNoSuchFile},
        {L"short.e", {'C', 'N', 'W', 'T'}, messages::kBadFileMagic},
        {L"not-a-source.e", withPrefix({'M', 'Z'}, 200), messages::kBadFileMagic},
        {L"broken-section.e", brokenSection, messages::kBadSectionMagic},
        {L"module.e", protectedHeader(kProtectedModuleVersion), messages::kModuleFileRefused},
        {L"future.e", protectedHeader({2, 0, 0, 0}), messages::kUnknownVersion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "file " << std::filesystem::path(c.name).string());
        if (!c.bytes.empty())
            writeBytes(temp.file(c.name), c.bytes);
        expectLoadFailure(temp.file(c.name).wstring(), c.message);
    }
    // A folder is no file.
    expectLoadFailure(temp.path().wstring(), messages::kNoSuchFile);
}

TEST(app_window_test, a_file_someone_is_writing_is_refused_as_locked) {
    TempFolder temp;
    const std::filesystem::path sample = writeSample(temp);
    const HANDLE writer = CreateFileW(sample.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    expectLoadFailure(sample.wstring(), messages::kFileLocked);
    CloseHandle(writer);
}

// --- Protected files ------------------------------------------------------------------------

// Answers the password prompt: types the password and presses OK, or presses Cancel.
bool answerPassword(const AppProcess& app, const std::optional<std::wstring>& password) {
    const HWND prompt = app.dialog(ui::kPasswordTitle);
    if (prompt == nullptr)
        return false;
    EXPECT_EQ(textOf(GetDlgItem(prompt, app::kPromptTextId)), L"请提供源文件密码");
    const HWND edit = GetDlgItem(prompt, app::kPromptEditId);
    EXPECT_EQ(textOf(edit), L"");
    bringToFront(prompt);
    if (password) {
        typeText(*password);
        EXPECT_EQ(textOf(edit), *password);
        clickWindow(GetDlgItem(prompt, IDOK));
    } else {
        clickWindow(GetDlgItem(prompt, IDCANCEL));
    }
    return waitUntil([&] { return !IsWindow(prompt); });
}

TEST(app_window_test, a_protected_file_opens_with_its_password_only) {
    TempFolder temp;
    const std::filesystem::path plain = writeSample(temp);
    const std::filesystem::path locked = temp.file(L"protected.e");
    writeBytes(locked, fixtures::protectedFile(makeSampleProject(), "Ramulet-2024"));
    {
        SCOPED_TRACE("cancelled");
        AppProcess app(locked.wstring());
        ASSERT_TRUE(answerPassword(app, std::nullopt));
        ASSERT_TRUE(answerBox(app, gbkToWide(messages::kNoPassword), IDOK));
        EXPECT_EQ(app.waitForExit(), 0u);
    }
    {
        SCOPED_TRACE("wrong");
        AppProcess app(locked.wstring());
        ASSERT_TRUE(answerPassword(app, L"ramulet-2024"));  // case matters
        ASSERT_TRUE(answerBox(app, gbkToWide(messages::kWrongPassword), IDOK));
        EXPECT_EQ(app.waitForExit(), 0u);
    }
    {
        SCOPED_TRACE("right");
        const std::filesystem::path saved = temp.file(L"saved.e");
        AppProcess app(locked.wstring());
        ASSERT_TRUE(answerPassword(app, L"Ramulet-2024"));
        const HWND main = app.mainWindow(true);
        ASSERT_NE(main, nullptr);
        RemoteTree tree(control(main, layout::kTreeId), app.handle());
        EXPECT_EQ(tree.childTexts(tree.root()), Expected(plain).topLevelTexts());
        // Saving writes a plain file, and asks for no password.
        bringToFront(main);
        pressKeys({VK_CONTROL, 'S'});
        ASSERT_TRUE(answerSaveDialog(app, saved));
        EXPECT_TRUE(waitUntil([&] {
            return textOf(control(main, layout::kStatusId)) ==
                   tip(std::wstring(ui::kSavedTip) + saved.wstring());
        }));
        // Nothing unsaved: closing asks nothing.
        askToClose(main);
        EXPECT_EQ(app.waitForExit(), 0u);
        Expected fromPlain(plain);
        EXPECT_EQ(readBytes(saved), buildSavedFile(fromPlain.container, fromPlain.model));
    }
}

// A typed password becomes GBK exactly as on the command line: a Chinese password by its GBK
// bytes, and a character GBK does not have is refused, not turned into a look-alike ("ä" would
// otherwise open the file whose password is "a").
TEST(app_window_test, a_typed_password_converts_exactly_or_is_refused) {
    TempFolder temp;
    const std::filesystem::path plain = writeSample(temp);
    const std::filesystem::path chinese = temp.file(L"chinese.e");
    writeBytes(chinese, fixtures::protectedFile(makeSampleProject(), "\xc3\xdc\xc2\xeb"));
    const std::filesystem::path lookAlike = temp.file(L"a.e");
    writeBytes(lookAlike, fixtures::protectedFile(makeSampleProject(), "a"));
    {
        SCOPED_TRACE("密码");
        AppProcess app(chinese.wstring());
        ASSERT_TRUE(answerPassword(app, L"密码"));
        const HWND main = app.mainWindow(true);
        ASSERT_NE(main, nullptr);
        RemoteTree tree(control(main, layout::kTreeId), app.handle());
        EXPECT_EQ(tree.childTexts(tree.root()), Expected(plain).topLevelTexts());
        askToClose(main);
        EXPECT_EQ(app.waitForExit(), 0u);
    }
    {
        SCOPED_TRACE("ä");
        AppProcess app(lookAlike.wstring());
        ASSERT_TRUE(answerPassword(app, L"ä"));
        ASSERT_TRUE(answerBox(app, gbkToWide(messages::kNoPassword), IDOK));
        EXPECT_EQ(app.waitForExit(), 0u);
    }
}

// --- Saves that fail ----------------------------------------------------------------------------

// The box a failed save shows: a failure the user can do nothing about right now carries the
// system's reason and code (answered OK); a file in use asks whether to try again (answered
// Cancel).
enum class SaveFailureBox { kReasonAndCode, kFileInUse };

// Loads the sample, moves an item, closes, says 保存 and chooses `target`; the write fails, the
// box of `kind` names the target, the window stays open once it is answered; then it closes
// without saving.
void expectSaveFailure(const TempFolder& temp, const std::filesystem::path& target,
                       SaveFailureBox kind = SaveFailureBox::kReasonAndCode) {
    const bool inUse = kind == SaveFailureBox::kFileInUse;
    const std::wstring firstLine = inUse ? ui::kFileInUse : ui::kSaveFailed;
    const int answer = inUse ? IDCANCEL : IDOK;
    const std::filesystem::path sample = writeSample(temp);
    Session session(sample);
    ASSERT_TRUE(session.ready());
    const AppProcess& app = session.app();
    const HWND main = session.main();
    session.selectTop(1);
    session.press({VK_MENU, VK_DOWN});
    ASSERT_TRUE(session.waitForCaption(captionFor(L"sample.e", true)));
    ASSERT_TRUE(closeAndAnswer(app, main, L"sample.e", app::kSaveChoice));
    ASSERT_TRUE(answerSaveDialog(app, target));

    const HWND box = app.dialog(ui::kMessageTitle);
    ASSERT_NE(box, nullptr);
    const std::wstring message = messageBoxText(box);
    EXPECT_EQ(message.rfind(firstLine, 0), 0u) << message;
    EXPECT_NE(message.find(target.wstring()), std::wstring::npos) << message;
    if (!inUse) {
        EXPECT_NE(message.find(ui::kErrorCode), std::wstring::npos) << message;
    }
    bringToFront(box);
    clickWindow(GetDlgItem(box, answer));
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(box); }));

    // Closing was vetoed: the window is still there, with its file.
    EXPECT_FALSE(app.waitForExit(300ms).has_value());
    EXPECT_TRUE(IsWindow(main));
    EXPECT_TRUE(IsWindowEnabled(control(main, layout::kSortId)));

    ASSERT_TRUE(closeAndAnswer(app, main, L"sample.e", app::kDontSaveChoice));
    EXPECT_EQ(app.waitForExit(), 0u);
}

std::vector<std::filesystem::path> sortedFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files = filesIn(folder);
    std::sort(files.begin(), files.end());
    return files;
}

TEST(app_window_test, a_save_to_a_read_only_file_leaves_it_and_keeps_the_window) {
    TempFolder temp;
    const std::filesystem::path target = temp.file(L"read-only.e");
    const Bytes old = {'o', 'l', 'd'};
    writeBytes(target, old);
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
    expectSaveFailure(temp, target);
    EXPECT_EQ(readBytes(target), old);
    EXPECT_EQ(sortedFiles(temp.path()),
              (std::vector<std::filesystem::path>{L"read-only.e", L"sample.e"}));
}

TEST(app_window_test, a_save_to_a_file_in_use_leaves_it_and_keeps_the_window) {
    TempFolder temp;
    const std::filesystem::path target = temp.file(L"in-use.e");
    const Bytes old = {'o', 'l', 'd'};
    writeBytes(target, old);
    // Held open without sharing, as another program that has it open would.
    const HANDLE holder =
        CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    expectSaveFailure(temp, target, SaveFailureBox::kFileInUse);
    CloseHandle(holder);
    EXPECT_EQ(readBytes(target), old);
    EXPECT_EQ(sortedFiles(temp.path()),
              (std::vector<std::filesystem::path>{L"in-use.e", L"sample.e"}));
}

TEST(app_window_test, a_save_into_a_missing_folder_writes_nothing_and_keeps_the_window) {
    TempFolder temp;
    const std::filesystem::path target = temp.path() / L"no-such-folder" / L"saved.e";
    expectSaveFailure(temp, target);
    EXPECT_FALSE(std::filesystem::exists(target.parent_path()));
    EXPECT_EQ(sortedFiles(temp.path()), std::vector<std::filesystem::path>{L"sample.e"});
}

// --- Drops ---------------------------------------------------------------------------------------

// The program takes a drop and shows its message box at once, while the drag's own loop in
// this process may still hold the mouse for a moment: the tests answer the box only once the
// drag has ended, or their click would go to that loop instead of the box.

// Drops go through OLE from this process, dragged with the real mouse onto the information
// box, as a drag out of Explorer would arrive. The press is made on the status bar, which
// does nothing with it (a press on the tree would start a drag of the tree's own).
POINT infoBoxPoint(HWND main) {
    RECT rect{};
    GetWindowRect(control(main, layout::kInfoEditId), &rect);
    return centre(rect);
}

POINT pressPoint(HWND main) {
    RECT rect{};
    GetWindowRect(control(main, layout::kStatusId), &rect);
    return centre(rect);
}

TEST(app_window_test, a_file_dropped_from_outside_is_loaded) {
    TempFolder temp;
    const std::filesystem::path sample = writeSample(temp);
    AppProcess app;
    const HWND main = app.mainWindow();
    ASSERT_NE(main, nullptr);
    bringToFront(main);
    const POINT to = infoBoxPoint(main);
    dragFilesWithMouse({sample.wstring()}, pressPoint(main), to);
    ASSERT_NE(app.mainWindow(true), nullptr);
    RemoteTree tree(control(main, layout::kTreeId), app.handle());
    EXPECT_EQ(tree.childTexts(tree.root()), Expected(sample).topLevelTexts());
    EXPECT_TRUE(waitUntil([&] { return IsWindowEnabled(control(main, layout::kSortId)); }));
}

// A second file shows only what it holds: nothing of the first file stays behind in the model.
TEST(app_window_test, a_second_file_replaces_everything_of_the_first) {
    TempFolder temp;
    const std::filesystem::path sample = writeSample(temp);
    // Only a program section: no user or system information, no resources, no modules.
    const std::filesystem::path bare = temp.file(L"bare.e");
    writeBytes(
        bare, buildFixtureFile({{kProgramSectionKey, "program",
                                 writeProgramSection(sampleProjectModel().workingProgram(), {})}}));
    const Expected expected(bare);

    AppProcess app(sample.wstring());
    const HWND main = app.mainWindow(true);
    ASSERT_NE(main, nullptr);
    const HWND info = control(main, layout::kInfoEditId);
    ASSERT_TRUE(
        waitUntil([&] { return textOf(info) == gbkToWide(Expected(sample).content.infoText); }));
    bringToFront(main);
    dragFilesWithMouse({bare.wstring()}, pressPoint(main), infoBoxPoint(main));
    EXPECT_TRUE(waitUntil([&] { return textOf(info) == gbkToWide(expected.content.infoText); }, 5s))
        << textOf(info);
    RemoteTree tree(control(main, layout::kTreeId), app.handle());
    EXPECT_EQ(tree.childTexts(tree.root()), expected.topLevelTexts());
}

TEST(app_window_test, a_failed_drop_keeps_the_loaded_file_and_window) {
    TempFolder temp;
    const std::filesystem::path sample = writeSample(temp);
    const std::filesystem::path other = temp.file(L"other.e");
    writeBytes(other, makeSampleProject());
    const std::filesystem::path saved = temp.file(L"saved.e");
    Expected expected(sample);

    AppProcess app(sample.wstring());
    const HWND main = app.mainWindow(true);
    ASSERT_NE(main, nullptr);
    bringToFront(main);
    const POINT to = infoBoxPoint(main);
    const HWND treeBox = control(main, layout::kTreeId);
    RemoteTree tree(treeBox, app.handle());

    // Two files at once arrive as one text with a line break after each path: no such file.
    std::atomic<bool> dropped{false};
    std::thread drop([&] {
        dragFilesWithMouse({sample.wstring(), other.wstring()}, pressPoint(main), to);
        dropped = true;
    });
    EXPECT_TRUE(waitUntil([&] { return dropped.load(); }));
    const bool answered = answerBox(app, gbkToWide(messages::kNoSuchFile), IDOK);
    drop.join();
    ASSERT_TRUE(answered);

    // The program goes on with the file it had.
    EXPECT_FALSE(app.waitForExit(300ms).has_value());
    EXPECT_EQ(tree.childTexts(tree.root()), expected.topLevelTexts());
    EXPECT_TRUE(IsWindowEnabled(control(main, layout::kSortId)));
    EXPECT_TRUE(IsWindowEnabled(control(main, layout::kRefreshId)));
    EXPECT_EQ(textOf(control(main, layout::kStatusId)),
              tip(std::wstring(ui::kKeptLoadedFile) + L"sample.e"));

    // And saves it: the container and the model are those of the first file.
    clickWindow(control(main, layout::kSortId));
    expected.sortTopLevel();
    EXPECT_TRUE(
        waitUntil([&] { return tree.childTexts(tree.root()) == expected.topLevelTexts(); }, 5s));
    bringToFront(main);
    pressKeys({VK_CONTROL, 'S'});
    ASSERT_TRUE(answerSaveDialog(app, saved));
    EXPECT_TRUE(waitUntil([&] {
        return textOf(control(main, layout::kStatusId)) ==
               tip(std::wstring(ui::kSavedTip) + saved.wstring());
    }));
    EXPECT_EQ(readBytes(saved), buildSavedFile(expected.container, expected.model));
    askToClose(main);
    EXPECT_EQ(app.waitForExit(), 0u);
}

TEST(app_window_test, a_failed_drop_with_nothing_loaded_ends_the_program) {
    TempFolder temp;
    AppProcess app;
    const HWND main = app.mainWindow();
    ASSERT_NE(main, nullptr);
    bringToFront(main);
    const POINT to = infoBoxPoint(main);
    std::atomic<bool> dropped{false};
    std::thread drop([&] {
        dragFilesWithMouse({temp.file(L"gone.e").wstring()}, pressPoint(main), to);
        dropped = true;
    });
    EXPECT_TRUE(waitUntil([&] { return dropped.load(); }));
    const bool answered = answerBox(app, gbkToWide(messages::kNoSuchFile), IDOK);
    drop.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(app.waitForExit(), 0u);
}

}  // namespace
}  // namespace ramulet::apptest
