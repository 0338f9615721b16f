// The main window and other programs that change the loaded file: the folder is watched, and the
// file is looked at again after a notification, when the window becomes active and on a slow
// timer. A change with nothing unsaved is reloaded at once, the view kept as it was; a change
// while the user has unsaved steps is reported, and the save asks about it. A change that lost
// the order saved here (the IDE writing back the copy it opened before) is reloaded too, and the
// user is asked whether to make those steps again.
#include "app/main_window.h"

#include <filesystem>

#include "app/dialogs.h"
#include "app/password_dialog.h"
#include "app/tree_view_state.h"
#include "app/ui_texts.h"
#include "container/secure_wipe.h"
#include "tree/history/commit_step.h"
#include "tree/open_project.h"
#include "tree/order/step_replay.h"
#include "tree/tree_builder.h"
#include "tree/win32/wide_text.h"

namespace ramulet::app {

namespace {

std::wstring nameOf(const std::wstring& path) {
    return std::filesystem::path(path).filename().wstring();
}

// The password was missing or wrong: another one may open the file.
bool isPasswordError(const std::optional<OpenFailure>& failure) {
    const auto* read = failure ? std::get_if<ReadFailure>(&*failure) : nullptr;
    const auto* kind = read ? std::get_if<ProtectedFileError>(&read->kind) : nullptr;
    return kind != nullptr && (*kind == ProtectedFileError::kNoPassword ||
                               *kind == ProtectedFileError::kWrongPassword);
}

// The steps left out, one a line. A saved step whose order the file holds already is no news
// (`evenWhereDone` false); an unsaved one is named then too, as the user made it on another file.
std::wstring leftOutLines(const std::vector<LeftOutStep>& steps, bool evenWhereDone) {
    std::wstring lines;
    for (const LeftOutStep& step : steps) {
        if (evenWhereDone || step.reason != LeftOutReason::kNothingToDo)
            lines += gbkToWide(step.text) + L"\r\n";
    }
    return lines;
}

}  // namespace

void MainWindow::watchLoadedFile() {
    // Without notifications (a network drive), the slow timer and the activation still look.
    watch_.start(currentSourcePath_, window_, kFolderChangedMessage);
    SetTimer(window_, kSlowLookTimer, kSlowLookTime, nullptr);
}

void MainWindow::onTimer(UINT_PTR id) {
    switch (id) {
        case kLookTimer:
            KillTimer(window_, kLookTimer);
            lookAtDisk();
            break;
        case kSlowLookTimer:
            lookAtDisk();
            break;
        case kSettleTimer: {
            // Read again once the file has stayed as it is for a whole period.
            const std::optional<FileStamp> now =
                fileStamp(std::filesystem::path(currentSourcePath_));
            if (now == settling_) {
                KillTimer(window_, kSettleTimer);
                settling_.reset();
                lookAtDisk();
            } else {
                settling_ = now;
            }
            break;
        }
        default:
            break;
    }
}

void MainWindow::waitUntilSettled() {
    settling_ = fileStamp(std::filesystem::path(currentSourcePath_));
    SetTimer(window_, kSettleTimer, kSettleTime, nullptr);
}

void MainWindow::lookAtDisk() {
    if (currentSourcePath_.empty() || !loadedIdentity_)
        return;
    // Never while a dialog is up (the look comes back with the slow timer) or during a drag;
    // a password is asked for only while the user is in this window.
    if (busy_ || tree_.dragState().dragging)
        return;
    if (waitingForPassword_ && GetForegroundWindow() != window_)
        return;
    const std::wstring name = nameOf(currentSourcePath_);
    const FileLookResult found =
        lookAgain(std::filesystem::path(currentSourcePath_), *loadedIdentity_);
    switch (found.look) {
        case FileLook::kUnchanged:
            // Saved again with the same bytes: the new time is what is known now.
            loadedIdentity_ = found.now;
            if (fileGone_) {
                fileGone_ = false;
                updateCaption();
            }
            // A loss of the user's order found at a reload is asked about once the user is here.
            askAboutLostOrder();
            return;
        case FileLook::kGone:
            if (!fileGone_) {
                fileGone_ = true;
                updateCaption();
                showTip(ui::kGoneTip + name);
            }
            return;
        case FileLook::kUnreadable:
            // Another program is still writing it: keep what is shown, look again later.
            showTip(ui::kUnreadableTip + name);
            waitUntilSettled();
            return;
        case FileLook::kChanged:
            break;
    }
    if (fileGone_) {
        fileGone_ = false;
        updateCaption();
    }
    if (toldChange_ == found.now)
        return;
    if (history_.modified()) {
        // Asked only while the user is in this window: otherwise when the user comes back.
        if (GetForegroundWindow() != window_)
            return;
        // A loss found earlier first: what the user answers decides what is made again.
        askAboutLostOrder();
        const BusyScope busy(*this);
        if (askWhenChangedWhileEditing(window_, currentSourcePath_) ==
            ChangedWhileEditingAnswer::kKeepMine) {
            // Not asked again for this change; saving onto the file asks what to do.
            toldChange_ = found.now;
            showTip(ui::kChangedWhileEditingTip + name);
            return;
        }
        if (reloadAndReplay() == ReplayOutcome::kNotLoaded)
            toldChange_ = found.now;
        return;
    }
    switch (reloadKeepingView()) {
        case ReloadOutcome::kReloaded:
            if (!lostOrder_) {
                showTip(ui::kReloadedTip + name);
                return;
            }
            // Said until the user is asked; asked at once when the user is here.
            showTip(ui::kOrderLostTip + name);
            askAboutLostOrder();
            return;
        case ReloadOutcome::kNeedsPassword:
            // Asked for when the user is back in the window.
            showTip(ui::kNeedPasswordTip + name);
            return;
        case ReloadOutcome::kUnreadable:
            showTip(ui::kUnreadableTip + name);
            waitUntilSettled();
            return;
        case ReloadOutcome::kFailed:
            break;
    }
    showTip(ui::kNotLoadedTip + name);
    if (failedOnce_ != found.now) {
        // Perhaps caught half-written: once it stays unchanged for a while, one more try.
        failedOnce_ = found.now;
        waitUntilSettled();
    } else {
        toldChange_ = found.now;
    }
}

OpenedProject MainWindow::reopenLoadedFile(bool& needsPassword) {
    const bool active = GetForegroundWindow() == window_;
    // The password given at opening; asked again only when it no longer opens the file and the
    // user is here to answer.
    const PasswordPrompt prompt = [this, active]() -> std::optional<Text> {
        if (keptPassword_)
            return *keptPassword_;
        if (!active)
            return std::nullopt;
        return passwordPrompt()();
    };
    const std::filesystem::path path(currentSourcePath_);
    OpenedProject opened;
    {
        const BusyScope busy(*this);
        opened = openProjectFile(path, prompt);
        if (opened.failure && keptPassword_ && isPasswordError(opened.failure)) {
            forgetPassword();
            if (active)
                opened = openProjectFile(path, prompt);
        }
    }
    if (opened.failure) {
        if (typedPassword_) {
            wipe(*typedPassword_);
            typedPassword_.reset();
        }
        needsPassword = isPasswordError(opened.failure) && !active;
        return opened;
    }
    needsPassword = false;
    if (typedPassword_) {
        forgetPassword();
        keptPassword_ = std::move(typedPassword_);
        typedPassword_.reset();
    }
    return opened;
}

void MainWindow::takeReopened(OpenedProject& opened, const ProgramTreeContent& content,
                              const FileIdentity& identity) {
    const TreeViewState view = captureTreeView(tree_);
    container_ = std::move(opened.container);
    model_ = std::move(opened.model);
    damaged_ = std::move(opened.damaged);
    loadedProtected_ = opened.wasProtected;
    showContent(content);
    restoreTreeView(tree_, view);
    loadedIdentity_ = identity;
    // Read from disk again: the next save keeps what is there now as the backup.
    savedOnce_.clear();
    fileGone_ = false;
    toldChange_.reset();
    failedOnce_.reset();
    // Another program's save may have damaged the file: said as at the open.
    tellDamage();
}

MainWindow::ReloadOutcome MainWindow::reloadKeepingView() {
    // Taken before the file is read, as at opening.
    const std::optional<FileIdentity> identity =
        identifyFile(std::filesystem::path(currentSourcePath_));
    if (!identity)
        return ReloadOutcome::kUnreadable;
    bool needsPassword = false;
    OpenedProject opened = reopenLoadedFile(needsPassword);
    waitingForPassword_ = needsPassword;
    if (opened.failure)
        return needsPassword ? ReloadOutcome::kNeedsPassword : ReloadOutcome::kFailed;
    // Told from the history until now, before it starts anew: whether the new file lost the
    // order saved here.
    std::optional<LastingOrder::Lost> lost = lasting_.reloaded(opened.model, history_);
    takeReopened(opened, opened.tree, *identity);
    history_.reset();
    lostOrder_.reset();
    if (lost && !lost->steps.empty())
        lostOrder_ = std::move(*lost);
    updateCaption();
    return ReloadOutcome::kReloaded;
}

MainWindow::ReplayOutcome MainWindow::reloadAndReplay() {
    const std::wstring name = nameOf(currentSourcePath_);
    // From the order last loaded or saved to the order now, as steps that name their items.
    const std::optional<std::vector<EditStep>> steps = history_.unsavedSteps();
    const std::optional<FileIdentity> identity =
        identifyFile(std::filesystem::path(currentSourcePath_));
    if (!steps || !identity) {
        showTip((steps ? ui::kUnreadableTip : ui::kNotReplayableTip) + name);
        return ReplayOutcome::kNotLoaded;
    }
    bool needsPassword = false;
    OpenedProject opened = reopenLoadedFile(needsPassword);
    if (opened.failure) {
        showTip((needsPassword ? ui::kNeedPasswordTip : ui::kNotLoadedTip) + name);
        return ReplayOutcome::kNotLoaded;
    }
    // First the saved steps whose order the new file lost, then the unsaved ones.
    const std::optional<LastingOrder::Lost> lost = lasting_.reloaded(opened.model, history_);
    ReplayedSteps savedAgain =
        replaySteps(opened.model, lost ? lost->steps : std::vector<EditStep>{});
    ReplayedSteps replayed = replaySteps(opened.model, *steps);
    const ProgramTreeContent content = refreshProgramTree(opened.model);
    takeReopened(opened, content, *identity);
    // Undo takes back the saved steps made again as one, then the others as they were made.
    history_.reset();
    commitMadeSteps(&history_, std::move(savedAgain.made));
    for (EditStep& step : replayed.made)
        commitMadeSteps(&history_, {std::move(step)});
    lostOrder_.reset();
    updateCaption();
    const std::wstring lines =
        leftOutLines(savedAgain.leftOut, false) + leftOutLines(replayed.leftOut, true);
    if (lines.empty()) {
        showTip(ui::kReplayedTip + name);
        return ReplayOutcome::kAllMade;
    }
    showTip(ui::kReplayedPartlyTip + name);
    {
        const BusyScope busy(*this);
        showStepsLeftOut(window_, lines);
    }
    return ReplayOutcome::kSomeLeftOut;
}

void MainWindow::askAboutLostOrder() {
    // As the other questions about a change on disk: only while the user is in this window, never
    // over another box or during a drag.
    if (!lostOrder_ || busy_ || tree_.dragState().dragging || GetForegroundWindow() != window_)
        return;
    const LastingOrder::Lost lost = std::move(*lostOrder_);
    lostOrder_.reset();
    OrderLostAnswer answer = OrderLostAnswer::kKeepAsItIs;
    {
        const BusyScope busy(*this);
        answer = askWhenOrderLost(window_, currentSourcePath_, lost.steps.size());
    }
    if (answer == OrderLostAnswer::kMakeAgain) {
        makeStepsAgain(lost.steps);
        return;
    }
    // Asked again only when the file changes so again.
    lasting_.keptFileOrder(lost.lists);
    showTip(ui::kKeptFileOrderTip + nameOf(currentSourcePath_));
}

void MainWindow::makeStepsAgain(const std::vector<EditStep>& steps) {
    const std::wstring name = nameOf(currentSourcePath_);
    ReplayedSteps replayed = replaySteps(model_, steps);
    rebuildTreeKeepingView();
    // Shown as unsaved, nothing written; one undo takes them all back.
    commitMadeSteps(&history_, std::move(replayed.made));
    updateCaption();
    const std::wstring lines = leftOutLines(replayed.leftOut, false);
    if (lines.empty()) {
        showTip(ui::kMadeAgainTip + name);
        return;
    }
    showTip(ui::kReplayedPartlyTip + name);
    const BusyScope busy(*this);
    showStepsLeftOut(window_, lines);
}

void MainWindow::forgetPassword() {
    if (keptPassword_) {
        wipe(*keptPassword_);
        keptPassword_.reset();
    }
}

}  // namespace ramulet::app
