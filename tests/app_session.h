// A session with the real ramulet.exe as the tests drive it: what the window should show and
// save (the same steps made on the core), and answering its boxes and dialogs with real input.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/layout.h"
#include "app_test_support.h"
#include "tree/open_project.h"
#include "tree/order/order_engine.h"
#include "tree/tree_builder.h"

namespace ramulet::apptest {

// The same session on the core, beside the program: what the window should show and save.
struct Expected {
    SectionContainer container;
    ProjectModel model = ProjectModel::initial();
    ProgramTreeContent content;

    explicit Expected(const std::filesystem::path& file);
    std::vector<std::wstring> topLevelTexts() const;
    // The bytes a save of the present order writes.
    Bytes savedBytes();

    // Changes asked of the order engine on the core, as the window asks them: the node at path
    // `from` dropped onto the node at `to` (positions from 1; an empty path is the root), and the
    // sort of the children of the node at `node`. A change is carried out on the model and
    // shown in `content`.
    OrderOutcome drop(std::vector<int> from, std::vector<int> to, bool after);
    // The same among the root's children: `to` 0 is the root.
    OrderOutcome drop(int from, int to, bool after);
    OrderOutcome sort(std::vector<int> node, SortKey key);
    // The root's children at the places `block` moved together: dropped onto the child at `to`
    // (0: the root), or by a key.
    OrderOutcome blockDrop(std::vector<int> block, int to, bool after);
    OrderOutcome blockKey(std::vector<int> block, KeyMove move);
    // The sort button: the root's items by name length.
    OrderOutcome sortTopLevel() { return sort({}, SortKey::kNameLength); }
};

// The status bar's text for a message.
std::wstring tip(const std::wstring& text);
HWND control(HWND main, layout::ControlId id);
// The sample project written into the folder as sample.e.
std::filesystem::path writeSample(const TempFolder& temp);
// The large sample project (35 program items) written into the folder as large.e.
std::filesystem::path writeLargeSample(const TempFolder& temp);

// Answers the message box of the process that shows `text` with the button; false when no
// such box came.
bool answerBox(const AppProcess& app, const std::wstring& text, int button);
// Closes the window as its close box does.
void askToClose(HWND main);
// The question on closing with something unsaved, for the loaded file of that name.
std::wstring closeQuestion(const std::wstring& fileName);
// Closes the window and answers the question that comes, which must be the one for the file,
// with app::kSaveChoice, app::kDontSaveChoice or IDCANCEL; false when no such question came.
bool closeAndAnswer(const AppProcess& app, HWND main, const std::wstring& fileName, int button);
// Answers the save dialog by typing the file name and pressing its Save button. Confirms the
// question whether to replace an existing file when it comes.
bool answerSaveDialog(const AppProcess& app, const std::filesystem::path& target);
bool cancelSaveDialog(const AppProcess& app);

// The caption of the window showing the file, with the mark of unsaved changes or without.
std::wstring captionFor(const std::wstring& fileName, bool modified);

// The window loaded with a file and in front, with the tree read across the process boundary.
class Session {
  public:
    explicit Session(const std::filesystem::path& file) : started_(startLoaded(file)) {}

    bool ready() const { return started_.main != nullptr; }
    const AppProcess& app() const { return *started_.app; }
    HWND main() const { return started_.main; }
    HWND treeBox() const { return control(started_.main, layout::kTreeId); }
    std::wstring status() const { return textOf(control(started_.main, layout::kStatusId)); }
    RemoteTree& tree() { return tree_; }

    std::vector<HTREEITEM> topItems() { return tree_.children(tree_.root()); }
    std::vector<std::wstring> topTexts() { return tree_.childTexts(tree_.root()); }
    HTREEITEM selected() const {
        return reinterpret_cast<HTREEITEM>(SendMessageW(treeBox(), TVM_GETNEXTITEM, TVGN_CARET, 0));
    }
    void select(HTREEITEM item) const {
        SendMessageW(treeBox(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    }
    // Selects the top-level item at a 1-based place and puts the keyboard in the tree.
    void selectTop(size_t place) {
        bringToFront(started_.main);
        select(topItems().at(place - 1));
        SetFocus(treeBox());  // no effect across processes; the window gives the tree the focus
    }

    // Keys typed with the window in front, as a person types them into it.
    void press(std::initializer_list<WORD> keys) const {
        bringToFront(started_.main);
        pressKeys(keys);
    }

    bool waitForTexts(const std::vector<std::wstring>& texts) {
        return waitUntil([&] { return topTexts() == texts; }, 5s);
    }
    bool waitForStatus(const std::wstring& text) {
        return waitUntil([&] { return status() == tip(text); }, 5s);
    }
    bool waitForCaption(const std::wstring& text) {
        return waitUntil([&] { return textOf(started_.main) == text; }, 5s);
    }

    // Points on the label of the top-level item at a 1-based place, in screen coordinates.
    POINT labelMiddle(size_t place) {
        return toScreen(treeBox(), centre(tree_.labelRect(topItems().at(place - 1))));
    }
    POINT labelLowerHalf(size_t place) {
        const RECT label = tree_.labelRect(topItems().at(place - 1));
        return toScreen(treeBox(), {centre(label).x, label.bottom - 2});
    }
    POINT labelUpperHalf(size_t place) {
        const RECT label = tree_.labelRect(topItems().at(place - 1));
        return toScreen(treeBox(), {centre(label).x, label.top + 2});
    }

  private:
    struct Started {
        std::unique_ptr<AppProcess> app;
        HWND main = nullptr;
    };
    // Starts the program on the file and waits for its main window with the tree loaded. When
    // the wait ends without it, it says what the process shows (its top-level windows and their
    // titles) and starts the program once more: a slow start on a busy machine fails no test.
    static Started startLoaded(const std::filesystem::path& file);

    Started started_;
    RemoteTree tree_{control(started_.main, layout::kTreeId), started_.app->handle()};
};

// Presses Ctrl+S, keeps the name and folder the save dialog starts with (Enter) and answers Yes to
// replacing the file; returns once the dialog has closed (the window may still ask more).
bool saveOntoLoadedFile(Session& session);
// Presses Ctrl+S and takes the save dialog as it comes: Enter keeps the name and folder it
// starts with, and the question whether to replace the file is answered Yes. Returns once the
// window says the file is written.
bool saveWithEnter(Session& session, const std::filesystem::path& loaded);

}  // namespace ramulet::apptest
