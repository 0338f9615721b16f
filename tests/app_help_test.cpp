// Help in the real ramulet.exe: F1 and the context menu's 使用说明 open the guide beside the
// program with the system's program for text files, a clear message when it is missing, the
// about box, the guides' lists of keys and menu entries against the program's own tables, and
// the tree's pictures drawn for the screen's DPI (the Wine prefix's LogPixels set for the
// program under test only).
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/find_box.h"
#include "app/message_box.h"
#include "app/ui_texts.h"
#include "app/window_keys.h"
#include "app_session.h"
#include "app_test_support.h"
#include "container/win32_owner.h"
#include "ramulet_version.h"
#include "tree/win32/program_tree.h"

namespace ramulet::apptest {
namespace {

struct FoundWindow {
    HWND window = nullptr;
    DWORD process = 0;
};

struct WindowSearch {
    const std::wstring& text;
    DWORD except;
    std::optional<FoundWindow> found;
};

BOOL CALLBACK searchWindow(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<WindowSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search.except || process == GetCurrentProcessId() || !IsWindowVisible(window))
        return TRUE;
    if (textOf(window).find(search.text) == std::wstring::npos)
        return TRUE;
    search.found = FoundWindow{window, process};
    return FALSE;
}

// A visible top-level window of a process other than `except` whose caption contains `text`.
std::optional<FoundWindow> windowShowing(const std::wstring& text, DWORD except) {
    WindowSearch search{text, except, std::nullopt};
    EnumWindows(searchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Closes the program that shows the guide, as the user would, and makes sure it ended.
void closeViewer(const FoundWindow& viewer) {
    const UniqueHandle process(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, viewer.process));
    PostMessageW(viewer.window, WM_CLOSE, 0, 0);
    if (process && WaitForSingleObject(process.get(), 10000) != WAIT_OBJECT_0)
        TerminateProcess(process.get(), 0);
}

// Waits for the program that the system started for the guide; closes it again.
bool guideWasOpened(const AppProcess& app) {
    std::optional<FoundWindow> viewer;
    waitUntil([&] { return (viewer = windowShowing(ui::kGuideFileName, app.id())).has_value(); });
    if (!viewer)
        return false;
    closeViewer(*viewer);
    return true;
}

// Opens the context menu by keyboard and chooses the entry `fromLast` places from its end.
void chooseFromMenuEnd(Session& session, int fromLast) {
    session.press({VK_SHIFT, VK_F10});
    const HWND menu = session.app().popupMenu();
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i <= fromLast; ++i)
        pressKey(VK_UP);  // from no selection, Up goes to the last entry
    pressKey(VK_RETURN);
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 5s));
}

std::wstring bitness() {
    return sizeof(void*) == 8 ? L"64 位" : L"32 位";
}

TEST(app_help_test, f1_and_the_menu_open_the_guide_beside_the_program) {
    const std::filesystem::path guide = ramuletExe().parent_path() / L"使用说明.txt";
    ASSERT_TRUE(std::filesystem::is_regular_file(guide)) << "the build puts it beside the program";
    TempFolder temp;
    Session session(writeSample(temp));
    ASSERT_TRUE(session.ready());

    session.press({VK_F1});
    EXPECT_TRUE(guideWasOpened(session.app()));

    chooseFromMenuEnd(session, 1);  // 使用说明, before 关于 Ramulet
    EXPECT_TRUE(guideWasOpened(session.app()));

    // F1 keeps its meaning while the find box has the focus.
    session.press({VK_CONTROL, 'F'});
    session.press({VK_F1});
    EXPECT_TRUE(guideWasOpened(session.app()));
    EXPECT_TRUE(session.app().running());
}

TEST(app_help_test, a_missing_guide_is_named_in_a_message) {
    // The program copied alone into a folder of its own.
    TempFolder temp;
    const std::filesystem::path alone = temp.file(L"ramulet.exe");
    std::filesystem::copy_file(ramuletExe(), alone);
    AppProcess app(L"", alone);
    const HWND main = app.mainWindow();
    ASSERT_NE(main, nullptr);
    bringToFront(main);
    pressKeys({VK_F1});
    const std::wstring expected = std::wstring(ui::kGuideMissing) + L"\r\n" +
                                  (temp.path() / L"使用说明.txt").wstring() + L"\r\n" +
                                  ui::kGuideMissingAdvice;
    EXPECT_TRUE(answerBox(app, expected, IDOK));
    EXPECT_FALSE(windowShowing(ui::kGuideFileName, app.id()).has_value());
    EXPECT_TRUE(app.running());
}

TEST(app_help_test, about_names_the_version_the_bitness_and_the_guide) {
    TempFolder temp;
    Session session(writeSample(temp));
    ASSERT_TRUE(session.ready());
    chooseFromMenuEnd(session, 0);  // 关于 Ramulet
    const HWND box = session.app().dialog(L"关于 Ramulet");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(messageBoxText(box), L"Ramulet 版本 " RAMULET_VERSION_TEXT L"（" + bitness() +
                                       L"）\r\n使用说明：\r\n" +
                                       (ramuletExe().parent_path() / L"使用说明.txt").wstring());
    clickWindow(GetDlgItem(box, IDOK));
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(box); }));
    EXPECT_TRUE(session.app().running());
}

// --- The guides ----------------------------------------------------------------------------------

// How each guide titles its lists of keys and menu entries, and the parts of the key list.
struct GuideWords {
    const wchar_t* file;
    const wchar_t* keysTitle;
    const wchar_t*
        findBoxPart;  // the keys of the find box, and those that keep their meaning there
    const wchar_t* controlsPart;  // the keys that move between the controls and use them
    const wchar_t* menuTitle;
    const wchar_t* menuKey;  // the name of the key that opens the context menu (VK_APPS)
};

const GuideWords kGuideWords[] = {
    {L"使用说明.txt", L"键盘一览", L"在查找框里：", L"在窗口的控件之间：", L"右键菜单一览",
     L"菜单键"},
    {L"README.txt", L"Keys", L"In the find box:", L"Between the window's controls:",
     L"The context menu", L"menu key"},
};

// How the guides write a key: "Ctrl+Shift+Z", "Alt+↑", "F5", "Esc". Empty for a key they have
// no name for.
std::wstring keyName(const ACCEL& key, const GuideWords& words) {
    std::wstring name;
    if (key.fVirt & FCONTROL)
        name += L"Ctrl+";
    if (key.fVirt & FSHIFT)
        name += L"Shift+";
    if (key.fVirt & FALT)
        name += L"Alt+";
    const WORD k = key.key;
    if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9'))
        return name + static_cast<wchar_t>(k);
    if (k >= VK_F1 && k <= VK_F12)
        return name + L"F" + std::to_wstring(k - VK_F1 + 1);
    switch (k) {
        case VK_UP:
            return name + L"↑";
        case VK_DOWN:
            return name + L"↓";
        case VK_LEFT:
            return name + L"←";
        case VK_RIGHT:
            return name + L"→";
        case VK_HOME:
            return name + L"Home";
        case VK_END:
            return name + L"End";
        case VK_PRIOR:
            return name + L"PgUp";
        case VK_NEXT:
            return name + L"PgDn";
        case VK_RETURN:
            return name + L"Enter";
        case VK_ESCAPE:
            return name + L"Esc";
        case VK_TAB:
            return name + L"Tab";
        case VK_APPS:
            return name + words.menuKey;
        default:
            return {};
    }
}

// A guide beside the program as the download holds it: UTF-8 with a byte order mark, Windows
// line ends. The text without the mark, as UTF-16; empty when it is not so.
std::wstring readGuide(const std::filesystem::path& path) {
    const Bytes bytes = readBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF")) << path;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        if (at == 0 || text[at - 1] != '\r') {
            ADD_FAILURE() << path << ": a line ends without CR at byte " << at;
            break;
        }
    if (text.size() < 3)
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data() + 3,
                                           static_cast<int>(text.size() - 3), nullptr, 0);
    EXPECT_GT(length, 0) << path << " is not UTF-8";
    std::wstring wide(static_cast<size_t>(std::max(length, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data() + 3, static_cast<int>(text.size() - 3), wide.data(),
                        length);
    return wide;
}

// A list of a guide: the lines under its title and the title's line of dashes, up to the first
// empty line. A line that starts with two spaces and text is an entry, named by its first column
// (up to two spaces in a row); a line indented further goes on the entry before it; a line
// without indent that ends in a colon starts a part of the list. The first columns, by part
// ("" for the lines before any part's title); nullopt when the guide has no such list.
using GuideList = std::map<std::wstring, std::vector<std::wstring>>;

std::optional<GuideList> guideList(const std::wstring& guide, const std::wstring& title) {
    std::vector<std::wstring> lines;
    for (size_t at = 0; at <= guide.size();) {
        size_t end = guide.find(L"\r\n", at);
        if (end == std::wstring::npos)
            end = guide.size();
        lines.push_back(guide.substr(at, end - at));
        at = end + 2;
    }
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != title || lines[i + 1].empty() ||
            lines[i + 1].find_first_not_of(L'-') != std::wstring::npos)
            continue;
        GuideList list;
        std::wstring part;
        list[part];
        for (size_t j = i + 2; j < lines.size() && !lines[j].empty(); ++j) {
            const std::wstring& line = lines[j];
            if (line.starts_with(L"  ") && line.size() > 2 && line[2] != L' ') {
                list[part].push_back(line.substr(2, line.find(L"  ", 2) - 2));
            } else if (line[0] != L' ' && (line.ends_with(L"：") || line.ends_with(L":"))) {
                part = line;
                list[part];
            }
        }
        return list;
    }
    return std::nullopt;
}

// The keys one column names: "Ctrl+Y、Ctrl+Shift+Z", "F3 / Shift+F3", "Enter, F3".
std::set<std::wstring> keysOfColumn(const std::wstring& column) {
    std::set<std::wstring> keys;
    std::wstring rest = column;
    for (const wchar_t* separator : {L" / ", L"、", L", "})
        for (size_t at = rest.find(separator); at != std::wstring::npos; at = rest.find(separator))
            rest.replace(at, std::wcslen(separator), L"\n");
    for (size_t at = 0; at <= rest.size();) {
        const size_t end = std::min(rest.find(L'\n', at), rest.size());
        keys.insert(rest.substr(at, end - at));
        at = end + 1;
    }
    return keys;
}

std::string utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(std::max(size, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

// Where a guide's lists of keys and menu entries and the program's tables disagree: a key or an
// entry the guide names that the program does not have (or not in that part: the find box's
// keys apart, the keys between the controls apart), and one the program has that the guide
// leaves out. One line each; empty when they agree.
std::vector<std::string> windowDisagreements(const std::wstring& guide, const GuideWords& words) {
    std::vector<std::string> problems;
    const auto compare = [&](const std::set<std::wstring>& named,
                             const std::set<std::wstring>& real, const std::string& where) {
        for (const std::wstring& name : named)
            if (!real.contains(name))
                problems.push_back(where + " names " + utf8(name) + ", which is not there");
        for (const std::wstring& name : real)
            if (!named.contains(name))
                problems.push_back(where + " leaves out " + utf8(name));
    };
    const auto names = [&](std::initializer_list<std::span<const ACCEL>> tables) {
        std::set<std::wstring> all;
        for (const std::span<const ACCEL> table : tables)
            for (const ACCEL& key : table) {
                const std::wstring name = keyName(key, words);
                if (name.empty())
                    problems.push_back("a key the guides have no name for: " +
                                       std::to_string(key.key));
                all.insert(name);
            }
        return all;
    };

    const std::optional<GuideList> keys = guideList(guide, words.keysTitle);
    if (!keys) {
        problems.push_back("no list of keys");
    } else {
        const std::map<std::wstring, std::set<std::wstring>> real = {
            {L"", names({app::windowShortcuts(), selectionKeys()})},
            {words.findBoxPart, names({app::findBoxKeys(), app::typingShortcuts()})},
            {words.controlsPart, names({app::dialogKeys()})},
        };
        for (const auto& [part, columns] : *keys) {
            std::set<std::wstring> named;
            for (const std::wstring& column : columns)
                named.merge(keysOfColumn(column));
            const auto found = real.find(part);
            if (found == real.end()) {
                problems.push_back("the list of keys has a part the program does not: " +
                                   utf8(part));
                continue;
            }
            compare(named, found->second,
                    "the list of keys" + (part.empty() ? "" : ", " + utf8(part) + ","));
        }
        for (const auto& part : real)
            if (!keys->contains(part.first))
                problems.push_back("the list of keys has no part " + utf8(part.first));
    }

    const std::optional<GuideList> menu = guideList(guide, words.menuTitle);
    if (!menu || menu->size() != 1) {
        problems.push_back("no list of menu entries in one part");
    } else {
        // An entry shows its key after a tab; the guide writes it in brackets after the text.
        std::set<std::wstring> real;
        for (const std::wstring entry : ui::kMenuEntries) {
            const size_t tab = entry.find(L'\t');
            real.insert(tab == std::wstring::npos
                            ? entry
                            : entry.substr(0, tab) + L" (" + entry.substr(tab + 1) + L")");
        }
        const std::vector<std::wstring>& columns = menu->begin()->second;
        compare({columns.begin(), columns.end()}, real, "the menu");
    }
    return problems;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(app_help_test, both_guides_list_every_key_and_menu_entry_of_the_window_and_no_other) {
    const std::filesystem::path folder = ramuletExe().parent_path();
    for (const GuideWords& words : kGuideWords) {
        SCOPED_TRACE(utf8(words.file));
        const std::wstring guide = readGuide(folder / words.file);
        ASSERT_FALSE(guide.empty());
        EXPECT_EQ(guide.find(L"@PROJECT_VERSION@"), std::wstring::npos);
        EXPECT_NE(guide.find(L"Ramulet " RAMULET_VERSION_TEXT), std::wstring::npos);
        EXPECT_EQ(joined(windowDisagreements(guide, words)), "");
    }
}

// The checker itself, on copies of the Chinese guide changed as a careless edit would change it.
TEST(app_help_test, a_guide_that_names_a_key_or_entry_that_is_not_there_fails) {
    const GuideWords& words = kGuideWords[0];
    const std::wstring guide = readGuide(ramuletExe().parent_path() / words.file);
    ASSERT_EQ(joined(windowDisagreements(guide, words)), "");
    const struct {
        std::wstring from;
        std::wstring to;
        std::string problem;
    } cases[] = {
        {L"  按名称长度排序 ", L"  子程序按名称长度排序   在程序集上\r\n  按名称长度排序 ",
         "the menu names 子程序按名称长度排序, which is not there"},
        {L"  全部折叠 ", L"  全部折叠 (Ctrl+L) ",
         "the menu names 全部折叠 (Ctrl+L), which is not there"},
        {L"\r\n  关于 Ramulet ", L"\r\n  关于 ", "the menu leaves out 关于 Ramulet"},
        {L"  F5  ", L"  Ctrl+Q、F5  ", "the list of keys names Ctrl+Q, which is not there"},
        {L"  Shift+F10  ", L"  Shift+F10、Esc  ", "the list of keys names Esc, which is not there"},
        {L"  F5                      刷新程序树\r\n", L"", "the list of keys leaves out F5"},
        {L"  菜单键  ", L"  Space  ",
         "the list of keys, 在窗口的控件之间：, names Space, which is not there"},
        {L"在查找框里：", L"在查找框外：", "the list of keys has no part 在查找框里："},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        std::wstring copy = guide;
        const size_t at = copy.find(c.from);
        ASSERT_NE(at, std::wstring::npos);
        copy.replace(at, c.from.size(), c.to);
        const std::vector<std::string> problems = windowDisagreements(copy, words);
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end())
            << joined(problems);
    }
}

// --- Pictures per DPI ----------------------------------------------------------------------------

// The screen DPI of the programs started while this lives (the user's LogPixels, which Wine
// reads when a program starts); the value before is put back after, so every other test runs
// at the DPI it had.
class ScreenDpiForNewPrograms {
  public:
    explicit ScreenDpiForNewPrograms(DWORD dpi) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                            nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        key_.reset(key);
        DWORD old = 0;
        DWORD size = sizeof old;
        if (RegQueryValueExW(key, kValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&old), &size) ==
            ERROR_SUCCESS)
            before_ = old;
        set_ = RegSetValueExW(key, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                              sizeof dpi) == ERROR_SUCCESS;
    }
    ~ScreenDpiForNewPrograms() {
        if (!key_)
            return;
        if (before_)
            RegSetValueExW(key_.get(), kValue, 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&*before_), sizeof *before_);
        else
            RegDeleteValueW(key_.get(), kValue);
    }
    ScreenDpiForNewPrograms(const ScreenDpiForNewPrograms&) = delete;
    ScreenDpiForNewPrograms& operator=(const ScreenDpiForNewPrograms&) = delete;
    bool set() const { return set_; }

  private:
    static constexpr wchar_t kKey[] = L"Control Panel\\Desktop";
    static constexpr wchar_t kValue[] = L"LogPixels";
    Owned<HKEY, &RegCloseKey> key_;
    std::optional<DWORD> before_;
    bool set_ = false;
};

// Where a tree box with the given style and indent puts the label of its first item when its
// pictures are `size` pixels wide: measured on a tree box of this process.
int labelLeftWithImages(LONG style, int indent, int size) {
    const Owned<HWND, &DestroyWindow> tree(
        CreateWindowExW(0, WC_TREEVIEWW, L"", (style & ~WS_CHILD & ~WS_VISIBLE) | WS_POPUP, 0, 0,
                        300, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    const Owned<HIMAGELIST, &ImageList_Destroy> images(
        ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, 1, 0));
    if (!tree || !images)
        return -1;
    SendMessageW(tree.get(), TVM_SETIMAGELIST, TVSIL_NORMAL,
                 reinterpret_cast<LPARAM>(images.get()));
    SendMessageW(tree.get(), TVM_SETINDENT, static_cast<WPARAM>(indent), 0);
    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<wchar_t*>(L"x");
    const auto item = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree.get(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    RECT label{};
    std::memcpy(&label, &item, sizeof item);  // the item goes in, the rectangle comes out
    if (!SendMessageW(tree.get(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)))
        return -1;
    return label.left;
}

TEST(app_help_test, the_tree_s_pictures_are_made_for_the_screen_s_dpi) {
    const struct {
        DWORD dpi;
        int size;
    } cases[] = {{96, 16}, {144, 24}, {192, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        const ScreenDpiForNewPrograms dpi(c.dpi);
        ASSERT_TRUE(dpi.set());
        TempFolder temp;
        Session session(writeSample(temp));
        ASSERT_TRUE(session.ready());
        const HWND tree = session.treeBox();
        const auto style = static_cast<LONG>(GetWindowLongW(tree, GWL_STYLE));
        const auto indent = static_cast<int>(SendMessageW(tree, TVM_GETINDENT, 0, 0));
        const int left = session.tree().labelRect(session.tree().root()).left;
        // The picture's width is what moves the label: the size whose picture puts it there.
        std::optional<int> used;
        for (const int size : {16, 24, 32})
            if (labelLeftWithImages(style, indent, size) == left)
                used = size;
        EXPECT_EQ(used, c.size) << "label at " << left;
        // The rows are at least as tall as the pictures.
        EXPECT_GE(SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0), c.size);
    }
    // Back at the prefix's DPI, this program and those it starts see the usual 96.
    const HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    ReleaseDC(nullptr, screen);
}

}  // namespace
}  // namespace ramulet::apptest
