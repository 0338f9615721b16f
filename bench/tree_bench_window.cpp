/*
 * Builds a visible top-level window with a tree-view child, sized for the screen's DPI and given
 * the UI font and the program tree pictures, then attaches the ProgramTree. Each failed step
 * returns early, so valid() stays false unless the tree was attached. settle drains the thread's
 * queue, which lets a benchmark run paints with its timing paused.
 */
#include "tree_bench_window.h"

#include "app/layout.h"
#include "app/ui_font.h"
#include "tree/win32/tree_images.h"

namespace ramulet::bench {

namespace {

constexpr wchar_t kWindowClass[] = L"RamuletTreeBenchmark";

void registerWindowClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // The frame needs no handling of its own, since the benchmarks drive only the tree box.
    windowClass.lpfnWndProc = &DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // Adding 1 to a system color index is the Win32 convention for giving a class brush as a
    // system color.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
}

}  // namespace

BenchTreeWindow::BenchTreeWindow() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    registerWindowClass();
    const layout::Box& frame = layout::kMainWindow;
    window_.reset(CreateWindowExW(0, kWindowClass, L"Ramulet tree benchmark",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, frame.left, frame.top,
                                  frame.width, frame.height, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr));
    if (!window_)
        return;
    const int dpi = app::screenDpi();
    const layout::Box& box = layout::kTreeBox;
    // The tree box's place and size are scaled by the screen DPI, while the frame's are used as
    // they stand.
    const HWND treeBox =
        CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS |
                            TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                        app::scaled(box.left, dpi), app::scaled(box.top, dpi),
                        app::scaled(box.width, dpi), app::scaled(box.height, dpi), window_.get(),
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout::kTreeId)),
                        GetModuleHandleW(nullptr), nullptr);
    if (treeBox == nullptr)
        return;
    font_ = app::makeUiFont(dpi);
    if (font_)
        SendMessageW(treeBox, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    if (!tree_.attach(treeBox))
        return;
    tree_.clear();
    images_ = makeProgramTreeImages();
    setTreeImages(tree_, images_.get());
    SetFocus(treeBox);
    settle();
}

void BenchTreeWindow::settle() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace ramulet::bench
