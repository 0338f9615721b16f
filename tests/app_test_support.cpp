/*
 * Helpers that let a test program start ramulet.exe, find its windows, read what they show and
 * drive them with real input. AppProcess starts the program and keeps its handles and id. Its
 * window lookups enumerate the top-level windows of that id and poll them through waitUntil until
 * a class, title, button or tree count matches. Texts are read with WM_GETTEXT under a timeout.
 * RemoteTree reads the tree box of the other process through memory allocated inside that process.
 * Mouse and key helpers go through SendInput and pause after events, and bringToFront should come
 * before keys so they reach the intended window.
 */
#include "app_test_support.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "app/layout.h"

namespace ramulet::apptest {

namespace {

// kPollStep spaces the checks of waitUntil, and kInputPause follows each mouse event and each
// finished key sequence so the target can handle it.
constexpr auto kPollStep = 20ms;
constexpr auto kInputPause = 30ms;
constexpr auto kSettleAfterActivation = 200ms;
// Caps how long WM_GETTEXT may wait on a window before textOf gives up and returns an empty
// string.
constexpr UINT kTextTimeoutMs = 2000;

std::filesystem::path ownFolder() {
    // GetModuleFileNameW with a null module names the running test program, and the returned
    // length trims the unused zeros from the buffer.
    std::wstring path(MAX_PATH * 4, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return std::filesystem::path(path).parent_path();
}

std::wstring className(HWND window) {
    // The buffer is zero-filled, so a failed GetClassNameW yields an empty name.
    wchar_t name[256] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return name;
}

DWORD processOf(HWND window) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    return id;
}

// Passed to the enumeration callbacks through LPARAM; only noteTopWindow reads processId, so
// childrenOf leaves it at 0.
struct WindowSearch {
    DWORD processId = 0;
    std::vector<HWND> found;
};

// Returning TRUE continues the enumeration, so every visible top-level window of the process is
// collected, not just the first.
BOOL CALLBACK noteTopWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    if (processOf(window) == search->processId && IsWindowVisible(window))
        search->found.push_back(window);
    return TRUE;
}

// EnumChildWindows also visits grandchildren, so this collects every descendant.
BOOL CALLBACK noteChild(HWND window, LPARAM data) {
    reinterpret_cast<WindowSearch*>(data)->found.push_back(window);
    return TRUE;
}

std::vector<HWND> topWindowsOf(DWORD processId) {
    WindowSearch search{processId, {}};
    EnumWindows(&noteTopWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> childrenOf(HWND parent) {
    WindowSearch search;
    EnumChildWindows(parent, &noteChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Absolute SendInput coordinates span 0 to 65535 over the screen. The pixel is scaled by 65536 and
// the division rounds up, for example pixel 1 on a 1920-wide screen gives (65536 + 1919) / 1920 =
// 35. The product is taken in long long because pixel * 65536 passes the LONG range beyond about
// 32767.
LONG normalised(LONG pixel, int extent) {
    return static_cast<LONG>((static_cast<long long>(pixel) * 65536 + extent - 1) / extent);
}

// Only absolute moves carry coordinates; button events leave dx and dy at 0, so they act wherever
// the pointer already is.
void sendMouse(DWORD flags, POINT screen = {}) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_ABSOLUTE) {
        input.mi.dx = normalised(screen.x, GetSystemMetrics(SM_CXSCREEN));
        input.mi.dy = normalised(screen.y, GetSystemMetrics(SM_CYSCREEN));
    }
    SendInput(1, &input, sizeof input);
    std::this_thread::sleep_for(kInputPause);
}

// wScan holds the scan code, or the UTF-16 unit itself when flags include KEYEVENTF_UNICODE. No
// pause is made here; the callers pace the events.
void sendKey(WORD virtualKey, wchar_t unit, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = unit;
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

// The arrows, Home, End and the others of the middle block are extended keys.
bool isExtendedKey(WORD virtualKey) {
    switch (virtualKey) {
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_INSERT:
        case VK_DELETE:
        case VK_APPS:
            return true;
        default:
            return false;
    }
}

// The scan code comes from MapVirtualKeyW so the event looks like a physical key. Keys listed by
// isExtendedKey get KEYEVENTF_EXTENDEDKEY so they are told apart from their numeric-pad twins.
void sendVirtualKey(WORD virtualKey, bool up) {
    const auto scan = static_cast<wchar_t>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    sendKey(virtualKey, scan,
            (up ? KEYEVENTF_KEYUP : 0) | (isExtendedKey(virtualKey) ? KEYEVENTF_EXTENDEDKEY : 0));
}

}  // namespace

// The condition is checked before the deadline, so a zero timeout still checks once and a
// condition already true returns without sleeping.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(kPollStep);
    }
}

// Returns the first candidate that exists. When neither exists it still returns the app-folder
// path, so CreateProcessW then fails and started() reports false.
std::filesystem::path ramuletExe() {
    const std::filesystem::path here = ownFolder();
    for (const auto& candidate :
         {here / L"ramulet.exe", here.parent_path() / L"app" / L"ramulet.exe"})
        if (std::filesystem::exists(candidate))
            return candidate;
    return here.parent_path() / L"app" / L"ramulet.exe";
}

// --- Files -------------------------------------------------------------------------------------

TempFolder::TempFolder() {
    // The process id plus a random number below 1000000 keep folders of concurrent runs apart.
    // create_directories without an error_code throws if the folder cannot be made.
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            (L"ramulet-app-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
             std::to_wstring(seed() % 1000000));
    std::filesystem::create_directories(path_);
}

// Every call here uses the error_code overloads so the destructor does not throw.
TempFolder::~TempFolder() {
    std::error_code ec;
    // Read-only files left by a test must not keep the folder alive.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ec))
        SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove_all(path_, ec);
}

// Truncation replaces any earlier contents; a failed open or write is not reported.
void writeBytes(const std::filesystem::path& path, ByteView bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened leaves the stream failed, so the iterators meet at once and the
// result is empty.
Bytes readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only names are returned, without the folder and without recursion, in the iterator's order;
// tests that compare several names sort them first.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path().filename());
    return files;
}

// --- The process -------------------------------------------------------------------------------

AppProcess::AppProcess(const std::wstring& argument, const std::filesystem::path& program) {
    // Both the program and the argument are quoted so paths with spaces stay one argument.
    // CreateProcessW may write to its command line, which is why a mutable string's data() is
    // passed.
    const std::wstring exe = program.wstring();
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!argument.empty())
        commandLine += L" \"" + argument + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // On failure all three members stay null or 0, which started() reports.
    if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       nullptr, &startup, &info)) {
        process_ = info.hProcess;
        thread_ = info.hThread;
        id_ = info.dwProcessId;
    }
}

// A process still running is ended with exit code 99, and the destructor waits up to 5 seconds for
// it to stop before the handles are closed.
AppProcess::~AppProcess() {
    if (process_ != nullptr) {
        if (running()) {
            TerminateProcess(process_, 99);
            WaitForSingleObject(process_, 5000);
        }
        CloseHandle(thread_);
        CloseHandle(process_);
    }
}

// A zero-timeout wait returns WAIT_TIMEOUT only while the process object is unsignalled, that is,
// still running.
bool AppProcess::running() const {
    return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

// The exit code is read only after the wait saw the process end; a timeout or a failed start gives
// nullopt.
std::optional<DWORD> AppProcess::waitForExit(std::chrono::milliseconds timeout) const {
    if (process_ == nullptr ||
        WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

// The wait polls for up to kPatience and returns null if nothing matches. With loaded, a main
// window whose tree still has no items is passed over until it has some.
HWND AppProcess::mainWindow(bool loaded) const {
    HWND found = nullptr;
    waitUntil([&] {
        for (HWND window : topWindowsOf(id_)) {
            if (className(window) != layout::kMainWindowClass)
                continue;
            const HWND tree = GetDlgItem(window, layout::kTreeId);
            if (!loaded || SendMessageW(tree, TVM_GETCOUNT, 0, 0) > 0) {
                found = window;
                return true;
            }
        }
        return false;
    });
    return found;
}

// "#32770" is the system dialog class, shared by message boxes and common dialogs; the title must
// match exactly.
HWND AppProcess::dialog(const std::wstring& title, std::chrono::milliseconds timeout) const {
    HWND found = nullptr;
    waitUntil(
        [&] {
            for (HWND window : topWindowsOf(id_))
                if (className(window) == L"#32770" && textOf(window) == title) {
                    found = window;
                    return true;
                }
            return false;
        },
        timeout);
    return found;
}

// `except` skips a dialog the caller already holds, so a box opened on top of it with the same
// button id is found instead.
HWND AppProcess::dialogWithButton(int buttonId, HWND except,
                                  std::chrono::milliseconds timeout) const {
    HWND found = nullptr;
    waitUntil(
        [&] {
            for (HWND window : topWindowsOf(id_))
                if (window != except && className(window) == L"#32770" &&
                    GetDlgItem(window, buttonId) != nullptr) {
                    found = window;
                    return true;
                }
            return false;
        },
        timeout);
    return found;
}

// "#32768" is the system class of popup menus.
HWND AppProcess::popupMenu(std::chrono::milliseconds timeout) const {
    HWND found = nullptr;
    waitUntil(
        [&] {
            for (HWND window : topWindowsOf(id_))
                if (className(window) == L"#32768") {
                    found = window;
                    return true;
                }
            return false;
        },
        timeout);
    return found;
}

// --- Texts and places ------------------------------------------------------------------------

namespace {

// Same shape as WindowSearch, but its callback keeps hidden windows too.
struct AllTopWindows {
    DWORD processId = 0;
    std::vector<HWND> found;
};

BOOL CALLBACK noteAnyTopWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<AllTopWindows*>(data);
    if (processOf(window) == search->processId)
        search->found.push_back(window);
    return TRUE;
}

// The first call only measures, the second converts. Passing the explicit length means no
// terminator is added to the result.
std::string utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

}  // namespace

// Lists hidden windows as well, so a failed wait can show what the process did have open.
std::string describeTopWindows(DWORD processId) {
    AllTopWindows search{processId, {}};
    EnumWindows(&noteAnyTopWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found.empty())
        return "no top-level window\n";
    std::string text;
    for (HWND window : search.found) {
        text += "class \"" + utf8(className(window)) + "\", title \"" + utf8(textOf(window)) +
                "\"" + (IsWindowVisible(window) ? ", visible\n" : ", hidden\n");
    }
    return text;
}

// WM_GETTEXT fills at most 4096 units, terminator included, and reports the copied count without
// it, which sets the final size. A hung or slow window yields an empty string after kTextTimeoutMs
// instead of blocking the test.
std::wstring textOf(HWND window) {
    std::wstring text(4096, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, kTextTimeoutMs, &copied))
        return {};
    text.resize(copied);
    return text;
}

// The class is compared without case. The longest Static text is taken, so the icon control's
// shorter or empty text loses to the message.
std::wstring messageBoxText(HWND box) {
    std::wstring longest;
    for (HWND child : childrenOf(box)) {
        if (_wcsicmp(className(child).c_str(), L"Static") != 0)
            continue;
        const std::wstring text = textOf(child);
        if (text.size() > longest.size())
            longest = text;
    }
    return longest;
}

// GetWindowRect gives screen coordinates; MapWindowPoints treats the RECT as two POINTs and
// converts both corners into the parent's client space.
RECT placeInParent(HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// --- The remote tree -------------------------------------------------------------------------

namespace {

// Lent memory: a TVITEMW, then room for the text it points to.
constexpr size_t kTextUnits = 260;
// The 64 spare bytes cover the gap text() leaves between the structure and the text buffer.
constexpr size_t kRemoteSize = sizeof(TVITEMW) + kTextUnits * sizeof(wchar_t) + 64;

}  // namespace

// The tree control reads and writes through pointers in its own address space, so the query
// buffers must live in that process. If allocation fails, memory_ stays null and text() and
// labelRect() return empty results.
RemoteTree::RemoteTree(HWND tree, HANDLE process) : tree_(tree), process_(process) {
    memory_ =
        VirtualAllocEx(process_, nullptr, kRemoteSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

RemoteTree::~RemoteTree() {
    // MEM_RELEASE requires a size of 0 and frees the whole allocation.
    if (memory_ != nullptr)
        VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
}

int RemoteTree::count() const {
    return static_cast<int>(SendMessageW(tree_, TVM_GETCOUNT, 0, 0));
}

HTREEITEM RemoteTree::root() const {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_ROOT, 0));
}

// Walks the first child, then each next sibling until the control returns null; only direct
// children are listed.
std::vector<HTREEITEM> RemoteTree::children(HTREEITEM item) const {
    std::vector<HTREEITEM> items;
    auto next = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
    while (next != nullptr) {
        items.push_back(next);
        next = reinterpret_cast<HTREEITEM>(
            SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(next)));
    }
    return items;
}

std::wstring RemoteTree::text(HTREEITEM item) const {
    if (memory_ == nullptr)
        return {};
    // The text area starts 4 units (8 bytes) after the TVITEMW, still within kRemoteSize. pszText
    // holds this remote address so the control writes the label there.
    auto* remoteText = static_cast<wchar_t*>(memory_) + sizeof(TVITEMW) / sizeof(wchar_t) + 4;
    TVITEMW query{};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = remoteText;
    query.cchTextMax = static_cast<int>(kTextUnits);
    // The query is copied into the other process first because the message is handled there and
    // reads the structure from memory_.
    WriteProcessMemory(process_, memory_, &query, sizeof query, nullptr);
    if (!SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(memory_)))
        return {};
    std::wstring text(kTextUnits, L'\0');
    ReadProcessMemory(process_, remoteText, text.data(), kTextUnits * sizeof(wchar_t), nullptr);
    // wcsnlen stops at 260 units even if the copied text has no terminator.
    text.resize(wcsnlen(text.c_str(), kTextUnits));
    return text;
}

// For TVM_GETITEMRECT the item handle goes in the RECT's first bytes and the control overwrites
// them with the rectangle; wParam TRUE asks for the label only. A failed message gives an all-zero
// rectangle.
RECT RemoteTree::labelRect(HTREEITEM item) const {
    RECT rect{};
    if (memory_ == nullptr)
        return rect;
    // The first bytes of the rectangle carry the item in.
    unsigned char in[sizeof(RECT)] = {};
    std::memcpy(in, &item, sizeof item);
    WriteProcessMemory(process_, memory_, in, sizeof in, nullptr);
    if (!SendMessageW(tree_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(memory_)))
        return RECT{};
    ReadProcessMemory(process_, memory_, &rect, sizeof rect, nullptr);
    return rect;
}

std::vector<std::wstring> RemoteTree::childTexts(HTREEITEM item) const {
    std::vector<std::wstring> texts;
    for (HTREEITEM child : children(item))
        texts.push_back(text(child));
    return texts;
}

// --- Input -------------------------------------------------------------------------------------

POINT toScreen(HWND window, POINT client) {
    ClientToScreen(window, &client);
    return client;
}

// Integer division truncates, for example {10, 20, 31, 41} gives {20, 30}.
POINT centre(const RECT& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void moveMouse(POINT screen) {
    sendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, screen);
}

// The button events carry no position, so they act at the point the move just reached.
void click(POINT screen) {
    moveMouse(screen);
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    sendMouse(MOUSEEVENTF_LEFTUP);
}

void clickWithKey(WORD virtualKey, POINT screen) {
    // The pointer goes first: Wine takes the keys' state from the X server again when the
    // pointer moves, which knows nothing of keys held through SendInput.
    moveMouse(screen);
    sendVirtualKey(virtualKey, false);
    std::this_thread::sleep_for(kInputPause);
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    sendMouse(MOUSEEVENTF_LEFTUP);
    sendVirtualKey(virtualKey, true);
    std::this_thread::sleep_for(kInputPause);
}

void rightClick(POINT screen) {
    moveMouse(screen);
    sendMouse(MOUSEEVENTF_RIGHTDOWN);
    sendMouse(MOUSEEVENTF_RIGHTUP);
}

void clickWindow(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    click(centre(rect));
}

// Each step's offset is multiplied before it is divided, so rounding does not build up. For
// example, from (0,0) to (100,50), step 3 lands on (30,15) and step 10 lands exactly on `to`.
// Without a receiver, taken does nothing and only kInputPause spaces the events.
void drag(POINT from, POINT to, HWND receiver) {
    // Two messages sent to the window: the second is handled only once its thread has come
    // back from what it took after the first, the input sent before included.
    const auto taken = [receiver] {
        if (receiver == nullptr)
            return;
        for (int i = 0; i < 2; ++i)
            SendMessageTimeoutW(receiver, WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr);
    };
    moveMouse(from);
    taken();
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    taken();
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
        moveMouse({from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps});
        taken();
    }
    moveMouse(to);
    taken();
    sendMouse(MOUSEEVENTF_LEFTUP);
}

void pressLeftButton() {
    sendMouse(MOUSEEVENTF_LEFTDOWN);
}

void releaseLeftButton() {
    sendMouse(MOUSEEVENTF_LEFTUP);
}

void typeText(const std::wstring& text) {
    // Each UTF-16 unit becomes its own Unicode down and up event, so a character outside the BMP
    // goes as two surrogate units.
    for (wchar_t unit : text) {
        sendKey(0, unit, KEYEVENTF_UNICODE);
        sendKey(0, unit, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP);
        std::this_thread::sleep_for(5ms);
    }
    std::this_thread::sleep_for(kInputPause);
}

void pressKey(WORD virtualKey) {
    pressKeys({virtualKey});
}

// Keys are released in reverse order, so with {VK_CONTROL, 'Z'} the Z comes up before Ctrl.
void pressKeys(std::initializer_list<WORD> virtualKeys) {
    for (WORD key : virtualKeys) {
        sendVirtualKey(key, false);
        std::this_thread::sleep_for(5ms);
    }
    for (auto key = std::rbegin(virtualKeys); key != std::rend(virtualKeys); ++key) {
        sendVirtualKey(*key, true);
        std::this_thread::sleep_for(5ms);
    }
    std::this_thread::sleep_for(kInputPause);
}

HWND focusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // Asks about the thread that owns `window`. It returns null when that query fails, and
    // hwndFocus itself may be null when that thread has no focus.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

void bringToFront(HWND window) {
    // SetForegroundWindow may be refused. The wait gives up after 2 seconds without reporting it,
    // and the settling pause still follows.
    SetForegroundWindow(window);
    // Keys go to the foreground window's focus: wait until it is this one.
    waitUntil([&] { return GetForegroundWindow() == window; }, 2s);
    // Then let the display catch up. Under Wine the X focus follows a little after the
    // foreground changes (also when a message box closes and its owner comes back), and taking
    // it re-reads the keyboard state from X, dropping a Ctrl pressed just before: a Ctrl+Z or
    // Ctrl+O sent too soon arrived as a bare letter now and then.
    std::this_thread::sleep_for(kSettleAfterActivation);
}

}  // namespace ramulet::apptest
