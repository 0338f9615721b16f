/*
 * Implements the helpers declared in app_session.h: starting the program on a file, mirroring on
 * the core each order change the window is asked to make, and answering the program's boxes and
 * dialogs with real input. Expected opens the same file the program loads and owns its container,
 * model and content. Each change is decided by the order engine against the model, applied forward
 * by carryOut, and the content is rebuilt so later paths address the new order. The free helpers
 * build on one another: closeAndAnswer posts the close and then answers the box, and saveWithEnter
 * saves and then waits for the status tip.
 */
#include "app_session.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "app/ui_texts.h"
#include "fixtures/sample_project.h"
#include "tree/order/node_lists.h"
#include "tree/win32/wide_text.h"

namespace ramulet::apptest {

Session::Started Session::startLoaded(const std::filesystem::path& file) {
    Started started{std::make_unique<AppProcess>(file.wstring())};
    started.main = started.app->mainWindow(true);
    if (started.main != nullptr)
        return started;
    std::fprintf(stderr, "the main window did not come (process %s); the process shows:\n%s",
                 started.app->running() ? "running" : "ended",
                 describeTopWindows(started.app->id()).c_str());
    started.app.reset();  // ends it
    // The second attempt's result is returned as it is, even when the main window is still null;
    // callers check ready().
    started.app = std::make_unique<AppProcess>(file.wstring());
    started.main = started.app->mainWindow(true);
    if (started.main == nullptr)
        std::fprintf(stderr, "started once more, still no main window; the process shows:\n%s",
                     describeTopWindows(started.app->id()).c_str());
    return started;
}

// The opened project's parts are moved in, so this object owns them; the initial model is replaced
// here.
Expected::Expected(const std::filesystem::path& file) {
    OpenedProject opened = openProjectFile(file, {});
    container = std::move(opened.container);
    model = std::move(opened.model);
    content = std::move(opened.tree);
}

// Decodes each root child's GBK text to wide, in tree order, so the list compares directly with
// the window's item texts.
std::vector<std::wstring> Expected::topLevelTexts() const {
    std::vector<std::wstring> texts;
    for (const TreeNode& node : content.root.children)
        texts.push_back(gbkToWide(node.text));
    return texts;
}

Bytes Expected::savedBytes() {
    return buildSavedFile(container, model);
}

namespace {

// Carries a changed outcome out on the model and shows it in the content.
OrderOutcome carryOut(Expected& expected, OrderOutcome outcome) {
    // Only a changed outcome carries a step; refused or unchanged outcomes leave model and content
    // alone. Rebuilding content after each applied step keeps later path lookups in drop and sort
    // in line with the model.
    if (outcome.step) {
        EXPECT_TRUE(applyStep(expected.model, *outcome.step, StepDirection::kForward));
        expected.content = buildProgramTree(expected.model);
    }
    return outcome;
}

}  // namespace

OrderOutcome Expected::drop(std::vector<int> from, std::vector<int> to, bool after) {
    const std::optional<NodeAddress> dragged = addressOf(content.root, from);
    const std::optional<NodeAddress> target = addressOf(content.root, to);
    // The parent is the path without its last position: from {4, 2} gives {4}. For an empty from,
    // first(0) yields the root, but the check below still refuses it.
    const std::optional<NodeAddress> parent = addressOf(
        content.root, std::span<const int>(from).first(from.empty() ? 0 : from.size() - 1));
    if (!dragged || !target || !parent || from.empty())
        return refusedOutcome(MoveRefusal::kNoSuchPosition);
    // Walks the parent's address down from the root. Positions are 1-based, so a step at position
    // 4 picks children[3]. That node's child count is the sibling count decideDrop receives.
    const TreeNode* siblings = &content.root;
    for (const NodeStep& step : *parent)
        siblings = &siblings->children[static_cast<size_t>(step.position - 1)];
    return carryOut(*this, decideDrop(model, *dragged, static_cast<int>(siblings->children.size()),
                                      *target, after));
}

OrderOutcome Expected::drop(int from, int to, bool after) {
    // A to of 0 becomes the empty path, the root, so drop(3, 0, false) drops the third child onto
    // the root.
    return drop(std::vector<int>{from}, to == 0 ? std::vector<int>{} : std::vector<int>{to}, after);
}

OrderOutcome Expected::blockDrop(std::vector<int> block, int to, bool after) {
    const std::optional<NodeAddress> target =
        addressOf(content.root, to == 0 ? std::vector<int>{} : std::vector<int>{to});
    if (!target)
        return refusedOutcome(MoveRefusal::kNoSuchPosition);
    // The block moves among the root's children, so their count is the sibling count, and {} names
    // the root as parent.
    const int siblings = static_cast<int>(content.root.children.size());
    return carryOut(*this, decideBlockDrop(model, {}, block, siblings, *target, after));
}

OrderOutcome Expected::blockKey(std::vector<int> block, KeyMove move) {
    const int siblings = static_cast<int>(content.root.children.size());
    return carryOut(*this, decideBlockKeyMoveAt(model, {}, block, siblings, move));
}

OrderOutcome Expected::sort(std::vector<int> node, SortKey key) {
    const std::optional<NodeAddress> address = addressOf(content.root, node);
    if (!address)
        return refusedOutcome(MoveRefusal::kNoSuchPosition);
    return carryOut(*this, decideSortUnder(model, *address, key));
}

std::wstring tip(const std::wstring& text) {
    return ui::kTipPrefix + text;
}

HWND control(HWND main, layout::ControlId id) {
    return GetDlgItem(main, id);
}

std::filesystem::path writeSample(const TempFolder& temp) {
    const std::filesystem::path sample = temp.file(L"sample.e");
    writeBytes(sample, makeSampleProject());
    return sample;
}

std::filesystem::path writeLargeSample(const TempFolder& temp) {
    const std::filesystem::path sample = temp.file(L"large.e");
    writeBytes(sample, makeLargeSampleProject());
    return sample;
}

bool answerBox(const AppProcess& app, const std::wstring& text, int button) {
    const HWND box = app.dialog(ui::kMessageTitle);
    if (box == nullptr)
        return false;
    // A wrong text is recorded as a failure, but the box is still answered so the process is not
    // left waiting.
    EXPECT_EQ(messageBoxText(box), text);
    const HWND pressed = GetDlgItem(box, button);
    if (pressed == nullptr)
        return false;
    bringToFront(box);
    clickWindow(pressed);
    // True only once the box window is gone.
    return waitUntil([&] { return !IsWindow(box); });
}

void askToClose(HWND main) {
    PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
}

std::wstring closeQuestion(const std::wstring& fileName) {
    return ui::kCloseQuestionBefore + fileName + ui::kCloseQuestionAfter;
}

bool closeAndAnswer(const AppProcess& app, HWND main, const std::wstring& fileName, int button) {
    askToClose(main);
    return answerBox(app, closeQuestion(fileName), button);
}

bool answerSaveDialog(const AppProcess& app, const std::filesystem::path& target) {
    const HWND dialog = app.dialog(ui::kSaveDialogTitle);
    if (dialog == nullptr)
        return false;
    bringToFront(dialog);
    typeText(target.wstring());
    clickWindow(GetDlgItem(dialog, IDOK));
    // Only an existing target draws the replace question, waited for up to 3s. When none comes,
    // the wait for the dialog to close still decides the result.
    if (std::filesystem::exists(target)) {
        // "already exists; replace it?" comes before the dialog closes.
        if (const HWND replace = app.dialogWithButton(IDYES, dialog, 3s)) {
            bringToFront(replace);
            clickWindow(GetDlgItem(replace, IDYES));
        }
    }
    return waitUntil([&] { return !IsWindow(dialog); });
}

bool cancelSaveDialog(const AppProcess& app) {
    const HWND dialog = app.dialog(ui::kSaveDialogTitle);
    if (dialog == nullptr)
        return false;
    bringToFront(dialog);
    clickWindow(GetDlgItem(dialog, IDCANCEL));
    return waitUntil([&] { return !IsWindow(dialog); });
}

std::wstring captionFor(const std::wstring& fileName, bool modified) {
    // For example, captionFor(L"sample.e", true) gives the caption constant followed by " -
    // sample.e*".
    return std::wstring(ui::kCaption) + L" - " + fileName + (modified ? L"*" : L"");
}

// Enter keeps the dialog's starting name, the loaded file, so a replace question must come;
// without one this returns false.
bool saveOntoLoadedFile(Session& session) {
    session.press({VK_CONTROL, 'S'});
    const HWND dialog = session.app().dialog(ui::kSaveDialogTitle);
    if (dialog == nullptr)
        return false;
    bringToFront(dialog);
    pressKey(VK_RETURN);
    const HWND replace = session.app().dialogWithButton(IDYES, dialog);
    if (replace == nullptr)
        return false;
    EXPECT_EQ(textOf(replace), ui::kMessageTitle);
    bringToFront(replace);
    clickWindow(GetDlgItem(replace, IDYES));
    return waitUntil([&] { return !IsWindow(dialog); });
}

bool saveWithEnter(Session& session, const std::filesystem::path& loaded) {
    return saveOntoLoadedFile(session) &&
           session.waitForStatus(std::wstring(ui::kSavedTip) + loaded.wstring());
}

}  // namespace ramulet::apptest
