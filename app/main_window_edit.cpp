// The main window's editing: undo and redo, moves by keyboard and sorts from the menu, save without
// closing, open, the tree's context menu, the caption's mark, and keeping the focus and the layout.
#include "app/main_window.h"

#include <commctrl.h>

#include <algorithm>

#include "app/caption.h"
#include "app/commands.h"
#include "app/context_menu.h"
#include "app/help.h"
#include "app/open_dialog.h"
#include "app/tree_view_state.h"
#include "app/ui_font.h"
#include "app/ui_texts.h"
#include "app/window_layout.h"
#include "tree/history/edit_texts.h"
#include "tree/win32/tree_reorder.h"
#include "tree/win32/wide_text.h"

namespace ramulet::app {

namespace {

// A context menu asked for by keyboard comes with the point (-1, -1).
bool fromKeyboard(LPARAM where) {
    return static_cast<DWORD>(where) == 0xFFFFFFFF;
}

}  // namespace

void MainWindow::onCommand(int command) {
    switch (command) {
        case kUndoCommand:
            onUndo();
            break;
        case kRedoCommand:
            onRedo();
            break;
        case kSaveCommand:
            onSaveKey();
            break;
        case kOpenCommand:
            onOpenKey();
            break;
        case kRefreshCommand:
            // As the refresh button, when it can be pressed.
            if (editingAllowed() && IsWindowEnabled(refreshButton_))
                onRefreshClicked();
            break;
        case kMoveUpCommand:
            onMoveKey(KeyMove::kUp);
            break;
        case kMoveDownCommand:
            onMoveKey(KeyMove::kDown);
            break;
        case kMoveFirstCommand:
            onMoveKey(KeyMove::kFirst);
            break;
        case kMoveLastCommand:
            onMoveKey(KeyMove::kLast);
            break;
        case kMovePageUpCommand:
            onPageMoveKey(KeyMove::kUp);
            break;
        case kMovePageDownCommand:
            onPageMoveKey(KeyMove::kDown);
            break;
        case kContextMenuCommand:
            onContextMenu(static_cast<LPARAM>(-1));
            break;
        case kSortByNameCommand:
            onSortList(SortKey::kName);
            break;
        case kSortByNameLengthCommand:
            onSortList(SortKey::kNameLength);
            break;
        case kExportOrderCommand:
            onExportOrder();
            break;
        case kArrangeByOrderCommand:
            onArrangeByOrder();
            break;
        case kGuideCommand:
            openGuide(window_);
            break;
        case kAboutCommand:
            showAbout(window_);
            break;
        default:
            onFindOrViewCommand(command);
            break;
    }
}

// Nothing edits while a file is opened or saved (its dialogs are up) or while a drag runs.
bool MainWindow::editingAllowed() const {
    return !busy_ && !tree_.dragState().dragging;
}

void MainWindow::onUndo() {
    if (editingAllowed())
        showEntryDone(history_.undoEntry(model_), StepDirection::kBack);
}

void MainWindow::onRedo() {
    if (editingAllowed())
        showEntryDone(history_.redoEntry(model_), StepDirection::kForward);
}

void MainWindow::showEntryDone(std::span<const EditStep> steps, StepDirection direction) {
    const bool back = direction == StepDirection::kBack;
    if (steps.empty()) {
        if (history_.lost()) {
            // Never expected: show the model as it is, and say that the steps are gone.
            refreshTree();
            showTip(gbkToWide(edittext::kHistoryLost));
        } else {
            showTip(gbkToWide(back ? edittext::kNothingToUndo : edittext::kNothingToRedo));
        }
        updateCaption();
        return;
    }
    std::wstring report;
    if (steps.size() == 1) {
        if (!showStep(tree_, model_, steps.front(), direction))
            refreshTree();
        report = gbkToWide(steps.front().report);
    } else {
        // Steps of several lists, or several in one: the tree shows the model anew.
        rebuildTreeKeepingView();
        report =
            ui::kMadeAgainEntryBefore + std::to_wstring(steps.size()) + ui::kMadeAgainEntryAfter;
    }
    showTip(gbkToWide(back ? edittext::kUndonePrefix : edittext::kRedonePrefix) + report);
    updateCaption();
}

void MainWindow::rebuildTreeKeepingView() {
    const TreeViewState view = captureTreeView(tree_);
    refreshTree();
    restoreTreeView(tree_, view);
}

void MainWindow::onMoveKey(KeyMove move, int places) {
    if (editingAllowed() && !currentSourcePath_.empty())
        moves_->moveSelected(move, places);
}

void MainWindow::onPageMoveKey(KeyMove move) {
    const auto rows = static_cast<int>(SendMessageW(treeBox_, TVM_GETVISIBLECOUNT, 0, 0));
    onMoveKey(move, std::max(1, rows));
}

void MainWindow::onSortList(SortKey key) {
    if (!editingAllowed() || currentSourcePath_.empty())
        return;
    sortList(tree_.selectedItem(), key);
}

void MainWindow::sortList(HTREEITEM node, SortKey key) {
    moves_->sortList(node, key);
    updateCaption();
}

void MainWindow::onSaveKey() {
    if (!editingAllowed() || currentSourcePath_.empty())
        return;
    const BusyScope busy(*this);
    const SaveResult saved = saveWithDialog(saveRequestBeside(currentSourcePath_));
    if (saved.outcome != SaveOutcome::kSaved)
        return;
    // The window now shows the file just written, as after "save as" in any editor.
    currentSourcePath_ = saved.path;
    loadedIdentity_ = saved.written;
    fileGone_ = false;
    watchLoadedFile();
    updateCaption();
    showTip(ui::kSavedTip + saved.path);
}

void MainWindow::onOpenKey() {
    if (!editingAllowed())
        return;
    std::optional<std::wstring> path;
    {
        const BusyScope busy(*this);
        path = askOpenFileName(window_, sourceFileOpenRequest(currentSourcePath_));
    }
    // Loaded exactly as a dropped file is, once the dialog is gone.
    if (path)
        takeDrop(std::move(*path));
}

void MainWindow::onContextMenu(LPARAM where) {
    if (!editingAllowed())
        return;
    POINT screen{static_cast<short>(LOWORD(static_cast<DWORD>(where))),
                 static_cast<short>(HIWORD(static_cast<DWORD>(where)))};
    if (fromKeyboard(where)) {
        // Under the selected item's label, or at the tree's corner.
        screen = {0, 0};
        RECT label{};
        if (const HTREEITEM selected = tree_.selectedItem();
            selected != nullptr && tree_.itemRect(selected, true, label))
            screen = {label.left, label.bottom};
        ClientToScreen(treeBox_, &screen);
    } else {
        // A right click acts on the item under it.
        POINT client = screen;
        ScreenToClient(treeBox_, &client);
        TVHITTESTINFO hit{};
        if (const HTREEITEM item = tree_.hitTest(client, hit))
            tree_.selectItem(item);
    }
    const bool loaded = !currentSourcePath_.empty();
    const auto canMove = [&](KeyMove move) { return loaded && moves_->canMoveSelected(move); };
    const bool canSort = loaded && moves_->canSortList(tree_.selectedItem());
    // Order files speak of the whole project: on the root.
    const bool onRoot = loaded && tree_.selectedItem() != nullptr &&
                        tree_.selectedItem() == tree_.firstChild(nullptr);
    const std::vector<MenuEntry> entries = {
        {kMoveUpCommand, ui::kMenuMoveUp, canMove(KeyMove::kUp)},
        {kMoveDownCommand, ui::kMenuMoveDown, canMove(KeyMove::kDown)},
        {kMoveFirstCommand, ui::kMenuMoveFirst, canMove(KeyMove::kFirst)},
        {kMoveLastCommand, ui::kMenuMoveLast, canMove(KeyMove::kLast)},
        {},
        {kUndoCommand, ui::kMenuUndo, history_.canUndo()},
        {kRedoCommand, ui::kMenuRedo, history_.canRedo()},
        {},
        {kSaveCommand, ui::kMenuSave, loaded},
        {kOpenCommand, ui::kMenuOpen, true},
        {},
        {kSortByNameCommand, ui::kMenuSortByName, canSort},
        {kSortByNameLengthCommand, ui::kMenuSortByNameLength, canSort},
        {kExportOrderCommand, ui::kMenuExportOrder, onRoot},
        {kArrangeByOrderCommand, ui::kMenuArrangeByOrder, onRoot},
        {},
        {kFindCommand, ui::kMenuFind, true},
        {kExpandAllCommand, ui::kMenuExpandAll, tree_.itemCount() > 0},
        {kCollapseAllCommand, ui::kMenuCollapseAll, tree_.itemCount() > 0},
        {},
        {kGuideCommand, ui::kMenuGuide, true},
        {kAboutCommand, ui::kMenuAbout, true},
    };
    if (const int chosen = showContextMenu(window_, screen, entries))
        onCommand(chosen);
}

void MainWindow::updateCaption() {
    SetWindowTextW(window_,
                   windowCaption(currentSourcePath_, history_.modified(), fileGone_).c_str());
}

// --- Focus and size
// -------------------------------------------------------------------------------

// The focus comes back to the control that had it when the window is active again.
void MainWindow::onActivate(WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus))
            lastFocus_ = focus;
        return;
    }
    if (!IsIconic(window_))
        SetFocus(lastFocus_ != nullptr && IsWindow(lastFocus_) ? lastFocus_ : treeBox_);
    // Back from another program, which may have changed the file: look once the activation is
    // done.
    SetTimer(window_, kLookTimer, kQuietTime, nullptr);
}

void MainWindow::onResized() {
    layOutControls(window_, openingClient_, screenDpi());
    // The controls that moved paint at their new places at once.
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace ramulet::app
