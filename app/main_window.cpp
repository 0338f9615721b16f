#include "app/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <filesystem>

#include "app/caption.h"
#include "app/commands.h"
#include "app/layout.h"
#include "app/password_dialog.h"
#include "app/save_file.h"
#include "app/ui_font.h"
#include "app/ui_texts.h"
#include "app/window_layout.h"
#include "container/secure_wipe.h"
#include "tree/damage_report.h"
#include "tree/history/edit_texts.h"
#include "tree/open_project.h"
#include "tree/tree_builder.h"
#include "tree/win32/tree_images.h"
#include "tree/win32/tree_view_fill.h"
#include "tree/win32/wide_text.h"

namespace ramulet::app {

namespace {

// The insertion mark of a drag: a dark grey (red, green and blue all 0x60).
constexpr COLORREF kInsertMarkColor = 0x606060;

// A frame that can be resized and maximised; the children are not painted over.
constexpr DWORD kMainWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

struct ControlOptions {
    const wchar_t* windowClass = nullptr;
    layout::ControlId id{};
    layout::Box box;
    const wchar_t* text = L"";
    DWORD style = 0;
    DWORD extendedStyle = 0;
};

std::wstring fileNameOf(const std::wstring& path) {
    return std::filesystem::path(path).filename().wstring();
}

std::wstring loadedTip(const std::wstring& path, size_t programItems) {
    return ui::kLoadedTip + fileNameOf(path) + ui::kLoadedCount + std::to_wstring(programItems) +
           ui::kLoadedItems;
}

std::wstring saveFailureText(const std::wstring& target, const SaveFailure& failure) {
    const std::wstring backup =
        failure.backupPath.empty()
            ? std::wstring()
            : std::wstring(ui::kBackupFailed) + L"\r\n" + failure.backupPath + L"\r\n";
    return std::wstring(ui::kSaveFailed) + L"\r\n" + target + L"\r\n\r\n" + backup +
           failure.reason + L"\r\n\r\n" + ui::kSaveRetry;
}

}  // namespace

MainWindow::MainWindow(ProjectModel& model)
    : model_(model), dropTarget_([this](std::wstring text) { takeDrop(std::move(text)); }) {}

MainWindow::~MainWindow() {
    if (window_ != nullptr)
        DestroyWindow(window_);
}

bool MainWindow::create(HINSTANCE instance, int showCommand) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &MainWindow::windowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                   GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR | LR_SHARED));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = layout::kMainWindowClass;
    RegisterClassExW(&windowClass);  // fails harmlessly when the class exists already

    const int dpi = screenDpi();
    const layout::Box& frame = layout::kMainWindow;
    const HWND window =
        CreateWindowExW(0, layout::kMainWindowClass, ui::kCaption, kMainWindowStyle,
                        scaled(frame.left, dpi), scaled(frame.top, dpi), scaled(frame.width, dpi),
                        scaled(frame.height, dpi), nullptr, nullptr, instance, this);
    if (window == nullptr)
        return false;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return true;
}

void MainWindow::openLater(std::wstring path) {
    takeDrop(std::move(path));
}

bool MainWindow::translateKeys(MSG& message) {
    if (message.hwnd == findBox_.window() && message.hwnd != nullptr) {
        if (const int command = findBox_.keyCommand(message)) {
            if (command > 0)
                onCommand(command);
            return true;
        }
        return keys_.translate(window_, message, KeySet::kTyping);
    }
    return keys_.translate(window_, message);
}

void MainWindow::showTip(const std::wstring& text) {
    const std::wstring line = ui::kTipPrefix + text;
    SendMessageW(statusBar_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

StatusTip MainWindow::statusTip() {
    return [this](const Text& message) { showTip(gbkToWide(message)); };
}

PasswordPrompt MainWindow::passwordPrompt() {
    return [this]() -> std::optional<Text> {
        const std::optional<std::wstring> typed = askText(window_, passwordRequest());
        if (!typed)
            return std::nullopt;
        // The reader wipes what it is given; this copy is kept for reloads once the file opened.
        std::optional<Text> password = passwordFromWide(*typed);
        if (typedPassword_)
            wipe(*typedPassword_);
        typedPassword_ = password;
        return password;
    };
}

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    const LRESULT result = self->handleMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
    }
    return result;
}

LRESULT MainWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return onCreated() ? 0 : -1;
        case WM_COMMAND:
            if (lParam != 0 && HIWORD(wParam) == BN_CLICKED) {
                if (LOWORD(wParam) == layout::kSortId)
                    onSortClicked();
                else if (LOWORD(wParam) == layout::kRefreshId)
                    onRefreshClicked();
            } else if (lParam == 0) {
                onCommand(LOWORD(wParam));  // a shortcut key or a posted command
            }
            return 0;
        case WM_CONTEXTMENU:
            if (reinterpret_cast<HWND>(wParam) == treeBox_) {
                onContextMenu(lParam);
                return 0;
            }
            break;
        case WM_SYSCOMMAND:
            // Releasing the Alt of Alt+Up or Alt+Down must not open the system menu.
            if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0 && keys_.takeAltRelease())
                return 0;
            break;
        case WM_ACTIVATE:
            onActivate(wParam);
            return 0;
        case WM_SETFOCUS:
            SetFocus(lastFocus_ != nullptr && IsWindow(lastFocus_) ? lastFocus_ : treeBox_);
            return 0;
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED)
                onResized();
            return 0;
        case WM_GETMINMAXINFO:
            limitToOpeningSize(*reinterpret_cast<MINMAXINFO*>(lParam), screenDpi());
            return 0;
        case kRunDropMessage:
            runPendingDrop();
            return 0;
        case kFolderChangedMessage:
            // One save makes several notifications: look once they have stopped.
            SetTimer(window_, kLookTimer, kQuietTime, nullptr);
            return 0;
        case WM_TIMER:
            onTimer(static_cast<UINT_PTR>(wParam));
            return 0;
        case WM_CLOSE:
            if (!busy_ && onMayClose())
                DestroyWindow(window_);
            return 0;
        case WM_DESTROY:
            watch_.stop();
            forgetPassword();
            dropRegistration_.reset();
            tree_.detach();
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

bool MainWindow::createControls() {
    const int dpi = screenDpi();
    font_ = makeUiFont(dpi);
    const ControlOptions controls[] = {
        {WC_TREEVIEWW, layout::kTreeId, layout::kTreeBox, L"",
         WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
         WS_EX_CLIENTEDGE},
        {WC_EDITW, layout::kInfoEditId, layout::kInfoEdit, L"",
         WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, WS_EX_CLIENTEDGE},
        {WC_BUTTONW, layout::kRefreshId, layout::kRefreshButton, ui::kRefreshCaption,
         WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER | BS_VCENTER, 0},
        {WC_BUTTONW, layout::kSortId, layout::kSortButton, ui::kSortCaption,
         WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER | BS_VCENTER, 0},
        // Placed by us, not by the control: its place and size are fixed like the others'.
        {STATUSCLASSNAMEW, layout::kStatusId, layout::kStatusBar, L"",
         CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, 0},
    };
    for (const ControlOptions& c : controls) {
        const HWND control = CreateWindowExW(
            c.extendedStyle, c.windowClass, c.text, c.style | WS_CHILD | WS_VISIBLE,
            scaled(c.box.left, dpi), scaled(c.box.top, dpi), scaled(c.box.width, dpi),
            scaled(c.box.height, dpi), window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)),
            GetModuleHandleW(nullptr), nullptr);
        if (control == nullptr)
            return false;
        if (font_)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    }
    treeBox_ = GetDlgItem(window_, layout::kTreeId);
    infoEdit_ = GetDlgItem(window_, layout::kInfoEditId);
    refreshButton_ = GetDlgItem(window_, layout::kRefreshId);
    sortButton_ = GetDlgItem(window_, layout::kSortId);
    statusBar_ = GetDlgItem(window_, layout::kStatusId);
    if (!findBox_.create(window_, font_.get()))
        return false;
    int oneWholePart = -1;
    SendMessageW(statusBar_, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&oneWholePart));
    RECT client{};
    GetClientRect(window_, &client);
    openingClient_ = {client.right, client.bottom};
    return true;
}

// --- The five events -----------------------------------------------------------------------

bool MainWindow::onCreated() {
    if (!createControls())
        return false;
    // Without the tree wrapper nothing works: the program ends, without a message.
    if (!tree_.attach(treeBox_))
        return false;
    tree_.clear();
    tree_.setInsertMarkColor(kInsertMarkColor);
    // Pictures drawn for the screen's DPI, as the fonts and controls are scaled for it.
    treeImages_ = makeProgramTreeImages(treeImageSize(screenDpi()));
    setTreeImages(tree_, treeImages_.get());
    moves_.emplace(
        tree_, model_, history_, statusTip(), [this] { updateCaption(); },
        [this] { rebuildTreeKeepingView(); });
    showTip(std::wstring(ui::kStartupTip) + ui::kContactNote);
    // A window without a drop target still works from the command line; no message.
    dropRegistration_.registerOn(window_, &dropTarget_);
    SetFocus(treeBox_);
    return true;
}

void MainWindow::onFileDropped(const std::wstring& pathText) {
    loadFile(pathText);
}

void MainWindow::onSortClicked() {
    // The engine sorts the program items by name length; the button then rebuilds the tree.
    moves_->sortList(tree_.firstChild(nullptr), SortKey::kNameLength);
    refreshTree();
    updateCaption();
}

void MainWindow::onRefreshClicked() {
    refreshTree();
}

bool MainWindow::onMayClose() {
    if (currentSourcePath_.empty())
        return true;
    // A click on the close box of a window in the background closes it before the look that
    // asks: a loss of the user's order not yet asked about is asked about now.
    askAboutLostOrder();
    // Asked only when closing would lose something: the order changed since it was loaded or
    // saved, or the file is no longer on disk (looked at now as well: the look after a
    // deletion may not have come yet).
    std::error_code error;
    const bool gone = fileGone_ || (!std::filesystem::exists(currentSourcePath_, error) && !error);
    if (!history_.modified() && !gone)
        return true;
    const BusyScope busy(*this);
    switch (askSaveBeforeClosing(window_, fileNameOf(currentSourcePath_), gone)) {
        case CloseAnswer::kDontSave:
            return true;
        case CloseAnswer::kCancel:
            return false;
        case CloseAnswer::kSave:
            break;
    }
    // Saved as Ctrl+S saves. A cancelled dialog or a failed save keeps the window open, so the
    // user can save elsewhere or close without saving.
    return saveWithDialog(saveRequestBeside(currentSourcePath_)).outcome == SaveOutcome::kSaved;
}

MainWindow::SaveResult MainWindow::saveWithDialog(const SaveFileRequest& asked) {
    SaveFileRequest request = asked;
    if (loadedProtected_)
        request.protectedFile = currentSourcePath_;
    std::optional<std::wstring> target = askSaveFileName(window_, request);
    if (!target)
        return SaveResult::notSaved(SaveOutcome::kCancelled);
    Bytes bytes = buildSavedFile(container_, model_);
    // The changed file the user agreed to replace: the retries of this save do not ask again.
    std::optional<FileIdentity> agreed;
    for (;;) {
        switch (mayReplace(*target, agreed)) {
            case ReplaceDecision::kStop:
                return SaveResult::notSaved(SaveOutcome::kFailed);
            case ReplaceDecision::kReloaded:
                // The file as it is now, with the user's steps made again, is what is saved.
                bytes = buildSavedFile(container_, model_);
                break;
            case ReplaceDecision::kGoOn:
                break;
        }
        const bool firstSave = needsBackup(*target);
        const FileWrite write = replaceFileContents(*target, bytes, firstSave);
        // A file just made needs no backup later either: nothing of it was there before.
        if (firstSave && (write.backupMade || !write.failure))
            savedOnce_.push_back(*target);
        const SaveFailure& failure = write.failure;
        if (!failure)
            break;
        if (!failure.inUse) {
            showErrorBox(window_, saveFailureText(*target, failure));
            return SaveResult::notSaved(SaveOutcome::kFailed);
        }
        // Another program holds the file: once it lets go, the same save can go through.
        const InUseAnswer answer = askWhenFileInUse(window_, *target);
        if (answer == InUseAnswer::kCancel)
            return SaveResult::notSaved(SaveOutcome::kFailed);
        if (answer == InUseAnswer::kSaveAs) {
            SaveFileRequest again = saveRequestBeside(*target);
            again.protectedFile = request.protectedFile;
            target = askSaveFileName(window_, again);
            if (!target)
                return SaveResult::notSaved(SaveOutcome::kFailed);
        }
    }
    // The program's own save is not another program's change.
    std::optional<FileIdentity> written =
        identifyWrittenFile(std::filesystem::path(*target), bytes);
    if (isLoadedFile(*target))
        loadedIdentity_ = written;
    history_.markSaved();
    // What the file now holds of the user's order, so that a later save by another program that
    // loses it is told; a question about an earlier loss is answered by this save.
    lasting_.saved(model_, history_);
    lostOrder_.reset();
    return {SaveOutcome::kSaved, *target, std::move(written)};
}

bool MainWindow::isLoadedFile(const std::wstring& path) const {
    return !currentSourcePath_.empty() &&
           (path == currentSourcePath_ || isSameFile(path, currentSourcePath_));
}

bool MainWindow::needsBackup(const std::wstring& target) const {
    return std::none_of(savedOnce_.begin(), savedOnce_.end(), [&](const std::wstring& saved) {
        return saved == target || isSameFile(saved, target);
    });
}

MainWindow::ReplaceDecision MainWindow::mayReplace(const std::wstring& target,
                                                   std::optional<FileIdentity>& agreed) {
    if (!loadedIdentity_ || !isLoadedFile(target))
        return ReplaceDecision::kGoOn;
    const FileLookResult found = lookAgain(std::filesystem::path(target), *loadedIdentity_);
    // A file another program is writing right now counts as changed.
    if (found.look == FileLook::kUnchanged || found.look == FileLook::kGone)
        return ReplaceDecision::kGoOn;
    if (found.now && found.now == agreed)
        return ReplaceDecision::kGoOn;
    switch (askWhenChangedOnDisk(window_, target)) {
        case ChangedOnDiskAnswer::kReloadAndKeep:
            // Saved only when every step was made again; otherwise the window shows the result.
            return reloadAndReplay() == ReplayOutcome::kAllMade ? ReplaceDecision::kReloaded
                                                                : ReplaceDecision::kStop;
        case ChangedOnDiskAnswer::kOverwrite:
            // Only for this save: a save that does not finish leaves the question for the next.
            agreed = found.now;
            return ReplaceDecision::kGoOn;
        case ChangedOnDiskAnswer::kCancel:
            break;
    }
    return ReplaceDecision::kStop;
}

// --- Loading and showing ---------------------------------------------------------------------

void MainWindow::loadFile(const std::wstring& path) {
    const bool hadFile = !currentSourcePath_.empty();
    if (!loadDroppedFile(path)) {
        if (!hadFile) {
            // Nothing to go back to: the program ends (exit code 0) once the box is closed.
            DestroyWindow(window_);
            return;
        }
        // The file loaded before stays: its container, model, path, tree and history.
        enableButtons(true);
        showTip(ui::kKeptLoadedFile + fileNameOf(currentSourcePath_));
        return;
    }
    currentSourcePath_ = path;
    history_.reset();
    lasting_.reset();
    lostOrder_.reset();
    fileGone_ = false;
    toldChange_.reset();
    failedOnce_.reset();
    watchLoadedFile();
    updateCaption();
    std::wstring tip = loadedTip(path, model_.workingProgram().assemblies.size());
    if (!damaged_.empty())
        tip += L"  " + gbkToWide(damagetext::kTip.gbk());
    showTip(tip);
    tellDamage();
}

void MainWindow::tellDamage() {
    if (!damaged_.empty())
        showWarningBox(window_, gbkToWide(damageReport(damaged_)));
}

bool MainWindow::loadDroppedFile(const std::wstring& path) {
    enableButtons(false);
    // Taken before the file is read: a change made while it is read shows as a change later,
    // never the other way round.
    std::optional<FileIdentity> identity = identifyFile(std::filesystem::path(path));
    // Opened apart: a failed load leaves the held container and model as they were.
    OpenedProject opened = openProjectFile(std::filesystem::path(path), passwordPrompt());
    if (opened.failure) {
        if (typedPassword_) {
            wipe(*typedPassword_);
            typedPassword_.reset();
        }
        showErrorBox(window_, gbkToWide(opened.error));
        return false;
    }
    // The file shown now is this one: the password of the one before goes.
    forgetPassword();
    keptPassword_ = std::move(typedPassword_);
    typedPassword_.reset();
    loadedIdentity_ = std::move(identity);
    savedOnce_.clear();
    container_ = std::move(opened.container);
    model_ = std::move(opened.model);
    damaged_ = std::move(opened.damaged);
    loadedProtected_ = opened.wasProtected;
    showContent(opened.tree);
    return true;
}

void MainWindow::refreshTree() {
    showContent(refreshProgramTree(model_));
}

void MainWindow::showContent(const ProgramTreeContent& content) {
    // A damaged file says so first, above the project's information.
    const Text damage = damageReport(damaged_);
    const Text info =
        damage.empty() ? content.infoText : damage + Text(25, '=') + "\r\n" + content.infoText;
    SetWindowTextW(infoEdit_, gbkToWide(info).c_str());
    fillTreeView(tree_, content.root);
    enableButtons(true);
}

void MainWindow::enableButtons(bool enabled) {
    EnableWindow(refreshButton_, enabled);
    EnableWindow(sortButton_, enabled);
}

void MainWindow::takeDrop(std::wstring pathText) {
    // Opening a file shows dialogs; it runs from the message loop, after the drop source (or
    // the start-up code) got its answer.
    pendingDrops_.push_back(std::move(pathText));
    PostMessageW(window_, kRunDropMessage, 0, 0);
}

void MainWindow::runPendingDrop() {
    // A drop that arrives while a file is being opened or saved waits for the dialogs to close.
    if (busy_ || pendingDrops_.empty())
        return;
    const std::wstring pathText = std::move(pendingDrops_.front());
    pendingDrops_.pop_front();
    const BusyScope busy(*this);
    onFileDropped(pathText);
}

MainWindow::BusyScope::BusyScope(MainWindow& window) : window_(window), wasBusy_(window.busy_) {
    window_.busy_ = true;
}

MainWindow::BusyScope::~BusyScope() {
    // A scope inside another (a reload asked for by a save) leaves the outer one busy.
    window_.busy_ = wasBusy_;
    if (wasBusy_)
        return;
    if (!window_.pendingDrops_.empty() && window_.window_ != nullptr)
        PostMessageW(window_.window_, kRunDropMessage, 0, 0);
}

}  // namespace ramulet::app
