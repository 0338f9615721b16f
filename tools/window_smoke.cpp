// ramulet-smoke: starts a window program, waits for its main window, asks it to close as the
// user would (WM_CLOSE) and checks that it ends cleanly. Used on the packaged ramulet.exe under
// Wine: with nothing loaded, closing asks nothing and the program ends with exit code 0.
//
// usage: ramulet-smoke PROGRAM.exe [CAPTION_PART]
// Exit status 0 when the window appeared (with CAPTION_PART in its caption, when given) and the
// program ended with exit code 0 within the time allowed; 1 otherwise.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "tree/win32/win32_handles.h"

namespace {

// The process and thread handles that CreateProcess gives.
using ramulet::UniqueHandle;
using Clock = std::chrono::steady_clock;

constexpr auto kWindowWait = std::chrono::seconds(60);
constexpr DWORD kExitWaitMs = 30'000;

struct Search {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK findVisibleTopLevel(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window) || GetParent(window) != nullptr)
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND waitForMainWindow(DWORD processId, HANDLE process) {
    const auto deadline = Clock::now() + kWindowWait;
    while (Clock::now() < deadline) {
        Search search{processId, nullptr};
        EnumWindows(findVisibleTopLevel, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr)
            return search.found;
        if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0)
            return nullptr;  // ended before showing a window
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return nullptr;
}

std::string utf8(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: ramulet-smoke PROGRAM.exe [CAPTION_PART]\n");
        return 2;
    }
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
        std::printf("smoke: cannot start %s (error %lu)\n", utf8(argv[1]).c_str(), GetLastError());
        return 1;
    }
    const UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);

    const HWND window = waitForMainWindow(started.dwProcessId, started.hProcess);
    if (window == nullptr) {
        std::printf("smoke: no window appeared\n");
        TerminateProcess(started.hProcess, 1);
        return 1;
    }
    wchar_t caption[512] = {};
    GetWindowTextW(window, caption, static_cast<int>(std::size(caption)));
    std::printf("smoke: window \"%s\" appeared\n", utf8(caption).c_str());
    const bool captionOk = argc < 3 || std::wstring(caption).find(argv[2]) != std::wstring::npos;

    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(started.hProcess, kExitWaitMs) != WAIT_OBJECT_0) {
        std::printf("smoke: the program did not end after WM_CLOSE\n");
        TerminateProcess(started.hProcess, 1);
        return 1;
    }
    DWORD exitCode = 1;
    GetExitCodeProcess(started.hProcess, &exitCode);
    std::printf("smoke: closed, exit code %lu\n", exitCode);
    if (!captionOk)
        std::printf("smoke: the caption lacks \"%s\"\n", utf8(argv[2]).c_str());
    return exitCode == 0 && captionOk ? 0 : 1;
}
