// MainWindow: the program's one window. It holds the program tree, the information text, the
// refresh and sort buttons, the status bar and the file drop target, and runs the five events:
// window created, file dropped, sort clicked, refresh clicked and window may close. Beyond
// them it edits as users expect: undo and redo of every change of order, moves by keyboard,
// save without closing, open, a context menu on the tree, and a window that can grow.
//
// Ownership: the ProjectModel is the program's and outlives the window; the window keeps the
// container of the file loaded last, its path, the tree wrapper with its drag state and the
// tree's pictures. Everything runs on the thread that created the window.
#pragma once

#include <windows.h>

#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/file_drop_target.h"
#include "app/find_box.h"
#include "app/folder_watch.h"
#include "app/win32_owners.h"
#include "app/window_keys.h"
#include "container/container.h"
#include "container/file_identity.h"
#include "container/source_file.h"
#include "model/project_model.h"
#include "tree/history/edit_history.h"
#include "tree/history/lasting_order.h"
#include "tree/open_project.h"
#include "tree/status_tip.h"
#include "tree/tree_builder.h"
#include "tree/win32/expand_all.h"
#include "tree/win32/program_tree.h"
#include "tree/win32/tree_moves.h"
#include "tree/win32/tree_search.h"
#include "tree/win32/win32_handles.h"

namespace ramulet::app {

class MainWindow {
  public:
    explicit MainWindow(ProjectModel& model);
    ~MainWindow();
    // Bound to its window by address: neither copied nor moved.
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Creates and shows the window, which raises the window-created event. False when the
    // window could not be made or the tree could not be bound; the program then ends.
    bool create(HINSTANCE instance, int showCommand);

    HWND window() const { return window_; }

    // Loads a file as if it had been dropped, once the message loop runs.
    void openLater(std::wstring path);

    // The window's own keys, asked by the message loop before it dispatches a message: true
    // when the message was used.
    bool translateKeys(MSG& message);

    // Status messages, shown behind "Tip：".
    void showTip(const std::wstring& text);
    // The message box that names each damaged section of the file just loaded; nothing for a
    // sound file.
    void tellDamage();

  private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // The five events.
    bool onCreated();
    void onFileDropped(const std::wstring& pathText);
    void onSortClicked();
    void onRefreshClicked();
    bool onMayClose();  // true lets the window close

    bool createControls();
    // The one way a file is loaded: a drop, Ctrl+O and the command-line argument all end here.
    void loadFile(const std::wstring& path);
    // Opens the file and, when it opens, shows it and holds its container and model; otherwise
    // shows the error and says no, with the buttons left disabled.
    bool loadDroppedFile(const std::wstring& path);
    void refreshTree();
    void showContent(const ProgramTreeContent& content);

    // Editing (main_window_edit.cpp).
    void onCommand(int command);
    void onUndo();
    void onRedo();
    void onMoveKey(KeyMove move, int places = 1);
    // Alt+PgUp, Alt+PgDn: as many places as the tree shows rows.
    void onPageMoveKey(KeyMove move);
    void onSortList(SortKey key);
    // Order files (main_window_order.cpp): the order of every list written to a file, and the
    // project put into the order of one as one change.
    void onExportOrder();
    void onArrangeByOrder();
    // The sort of the list under `node` (the sort button: the root's), shown in the tree.
    void sortList(HTREEITEM node, SortKey key);
    void onSaveKey();
    void onOpenKey();
    void onContextMenu(LPARAM where);
    // Finding and the tree's view (main_window_find.cpp): the find box's commands, expand and
    // collapse all. False for a command that is none of these.
    bool onFindOrViewCommand(int command);
    void openFindBox();
    void closeFindBox();
    void findNext(SearchDirection direction);
    // Ctrl+Enter in the find box: every item of the list of the present match (the selected
    // node, else the next match) whose text holds the find text, selected together.
    void selectAllFound();
    void expandOrCollapseTree(ExpandAll what);
    // Shows an entry of the history just taken back or made again, or says there was none.
    void showEntryDone(std::span<const EditStep> steps, StepDirection direction);
    // Fills the tree anew from the model, the selection, expanded nodes and scroll kept.
    void rebuildTreeKeepingView();
    void updateCaption();
    bool editingAllowed() const;

    enum class SaveOutcome { kCancelled, kSaved, kFailed };
    struct SaveResult {
        SaveOutcome outcome = SaveOutcome::kCancelled;
        static SaveResult notSaved(SaveOutcome outcome) { return {outcome, {}, std::nullopt}; }
        std::wstring path;                    // the file written, when saved
        std::optional<FileIdentity> written;  // what that file is now, when saved
    };
    // The one way the file is saved, on closing and on Ctrl+S: the save dialog of the request,
    // then the safe write. A failure is shown and changes nothing.
    SaveResult saveWithDialog(const SaveFileRequest& request);
    // Before the loaded file is replaced: whether another program changed it since it was read
    // and, if so, whether the user still wants it replaced (`agreed`: the changed file the user
    // already agreed to replace in this save). True lets the save go on.
    enum class ReplaceDecision { kGoOn, kStop, kReloaded };
    ReplaceDecision mayReplace(const std::wstring& target, std::optional<FileIdentity>& agreed);
    bool isLoadedFile(const std::wstring& path) const;
    // Whether a save onto the file keeps its bytes as a backup first: not when this window
    // already backed it up, or made it, since the loaded file was last read from disk.
    bool needsBackup(const std::wstring& target) const;

    // Watching the loaded file for other programs' changes (main_window_disk.cpp).
    void watchLoadedFile();
    void onTimer(UINT_PTR id);
    // The one look at the file: reloads it when it changed and nothing is unsaved, or says what
    // was found. Waits while a dialog is up or a drag runs; the slow timer comes back.
    void lookAtDisk();
    void waitUntilSettled();
    enum class ReloadOutcome { kReloaded, kUnreadable, kFailed, kNeedsPassword };
    ReloadOutcome reloadKeepingView();
    // Loads the file again and makes the user's unsaved steps again on it by their meaning,
    // after the saved steps whose order the file lost; the result is shown as unsaved, and the
    // steps left out are named.
    enum class ReplayOutcome { kAllMade, kSomeLeftOut, kNotLoaded };
    ReplayOutcome reloadAndReplay();
    // The loaded file opened again, with the kept password (asked again only while the user is
    // in the window); `needsPassword` when it waits for the user to come back.
    OpenedProject reopenLoadedFile(bool& needsPassword);
    // Puts a reopened file in place of the one shown, keeping the view.
    void takeReopened(OpenedProject& opened, const ProgramTreeContent& content,
                      const FileIdentity& identity);
    // A reload that lost the order saved here: asks whether to make those steps again, once the
    // user is in the window and nothing else is under way.
    void askAboutLostOrder();
    // Makes the steps again on the model shown, as one entry of the history, and names the steps
    // that could not be made (not those the file holds already).
    void makeStepsAgain(const std::vector<EditStep>& steps);
    // The password of the loaded protected file, kept while it is open so that a reload does
    // not ask again; wiped when the file is closed.
    void forgetPassword();

    // Focus and layout.
    void onActivate(WPARAM wParam);
    void onResized();
    void enableButtons(bool enabled);
    void takeDrop(std::wstring pathText);
    void runPendingDrop();
    PasswordPrompt passwordPrompt();

    // Marks the time a file is opened or saved (its dialogs are up); drops that arrive then
    // wait, and closing waits.
    class BusyScope {
      public:
        explicit BusyScope(MainWindow& window);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

      private:
        MainWindow& window_;
        bool wasBusy_;
    };
    StatusTip statusTip();

    ProjectModel& model_;  // not owned
    SectionContainer container_;
    // What the load found wrong with the loaded file's sections; said at the open and at the top
    // of the information text.
    std::vector<DamagedSection> damaged_;
    bool loadedProtected_ = false;  // the loaded file has a password, which a save does not keep
    std::wstring currentSourcePath_;
    // What the loaded file was when it was read or last saved here; a save that would replace
    // it looks again first, so that another program's change is never overwritten unasked.
    std::optional<FileIdentity> loadedIdentity_;
    // The files backed up (or made) by this window's saves since the loaded file was last read
    // from disk, opened or reloaded: each is backed up once, before its first replace.
    std::vector<std::wstring> savedOnce_;
    FolderWatch watch_;
    bool fileGone_ = false;  // the loaded file was deleted or renamed away
    // A change already reported and not reloaded (unsaved steps, or it does not load): not
    // reported again until the file changes again.
    std::optional<FileIdentity> toldChange_;
    std::optional<FileIdentity> failedOnce_;  // a change that did not load at the first look
    std::optional<FileStamp> settling_;       // waiting for a file being written to stay unchanged
    bool waitingForPassword_ = false;         // a reload waits for the user to come back
    std::optional<Text> keptPassword_;        // GBK; wiped by forgetPassword
    std::optional<Text> typedPassword_;       // typed during the load under way
    EditHistory history_;                     // the changes of order since the load
    // The steps since the file was opened, across reloads, and what the last save wrote.
    LastingOrder lasting_;
    // A reload lost the order saved here and the user has not been asked yet.
    std::optional<LastingOrder::Lost> lostOrder_;
    WindowKeys keys_;
    FindBox findBox_;

    DragState drag_;
    ProgramTree tree_{drag_};
    std::optional<TreeMoves> moves_;  // every change of order in the tree; made with the tree
    UniqueImageList treeImages_;      // shown by the tree box, which does not own it
    UniqueFont font_;
    FileDropTarget dropTarget_;
    DropRegistration dropRegistration_;
    std::deque<std::wstring> pendingDrops_;
    bool busy_ = false;  // a file is being opened or saved; its dialogs are up

    HWND window_ = nullptr;  // destroyed with the window; the controls are its children
    HWND treeBox_ = nullptr;
    HWND infoEdit_ = nullptr;
    HWND refreshButton_ = nullptr;
    HWND sortButton_ = nullptr;
    HWND statusBar_ = nullptr;
    HWND lastFocus_ = nullptr;  // the control that had the focus when the window lost it
    SIZE openingClient_{};      // the client size at the opening size, in pixels
};

// A private message the window posts to itself: run the next pending drop.
inline constexpr UINT kRunDropMessage = WM_APP + 1;
// Posted by the folder watch: something in the loaded file's folder changed.
inline constexpr UINT kFolderChangedMessage = WM_APP + 2;

// The window's timers: a look once the notifications of one save are over (and after an
// activation), the slow look where notifications do not come, and the wait for a file being
// written to stay unchanged.
inline constexpr UINT_PTR kLookTimer = 0x5201;
inline constexpr UINT_PTR kSlowLookTimer = 0x5202;
inline constexpr UINT_PTR kSettleTimer = 0x5203;
inline constexpr UINT kQuietTime = 250;      // ms after the last notification
inline constexpr UINT kSlowLookTime = 3000;  // ms
inline constexpr UINT kSettleTime = 1000;    // ms unchanged before a file is read again

}  // namespace ramulet::app
