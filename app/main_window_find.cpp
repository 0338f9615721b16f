// The main window's find box and the tree's view: Ctrl+F opens the box, Enter and F3 find the
// next node whose text contains the typed one, Shift+F3 the previous one, Esc goes back to the
// tree with the found node selected; expand all and collapse all from the context menu.
#include "app/commands.h"
#include "app/main_window.h"
#include "app/ui_font.h"
#include "app/ui_texts.h"
#include "app/window_layout.h"

#include <vector>
#include "tree/win32/wide_text.h"

namespace ramulet::app {

namespace {

std::wstring foundTip(const SearchResult& found, SearchDirection direction, std::wstring text) {
    const wchar_t* prefix = ui::kFound;
    if (found.wrapped)
        prefix = direction == SearchDirection::kForward ? ui::kFoundFromTop : ui::kFoundFromBottom;
    return prefix + std::move(text);
}

}  // namespace

bool MainWindow::onFindOrViewCommand(int command) {
    switch (command) {
        case kFindCommand:
            openFindBox();
            return true;
        case kFindNextCommand:
            findNext(SearchDirection::kForward);
            return true;
        case kFindPreviousCommand:
            findNext(SearchDirection::kBackward);
            return true;
        case kCloseFindCommand:
            closeFindBox();
            return true;
        case kSelectFoundCommand:
            selectAllFound();
            return true;
        case kExpandAllCommand:
            expandOrCollapseTree(ExpandAll::kExpand);
            return true;
        case kCollapseAllCommand:
            expandOrCollapseTree(ExpandAll::kCollapse);
            return true;
        default:
            return false;
    }
}

void MainWindow::openFindBox() {
    if (busy_)
        return;
    if (!findBox_.shown()) {
        findBox_.open();
        onResized();
        return;
    }
    findBox_.open();  // already there: the focus and its whole text, to be typed over
}

void MainWindow::closeFindBox() {
    if (!findBox_.shown())
        return;
    // The focus goes first, so that the hidden box never holds it.
    SetFocus(treeBox_);
    findBox_.close();
    onResized();
}

void MainWindow::findNext(SearchDirection direction) {
    if (!editingAllowed())
        return;
    const std::wstring part = findBox_.text();
    if (part.empty()) {
        openFindBox();  // F3 with nothing to find asks for the text
        return;
    }
    const SearchResult found = findInTree(tree_, part, tree_.selectedItem(), direction);
    if (found.item == nullptr) {
        showTip(std::wstring(ui::kFindNothing) + L"“" + part + L"”");
        return;
    }
    // Selecting expands the collapsed nodes above it; it is then scrolled into view.
    tree_.selectItem(found.item);
    tree_.ensureVisible(found.item);
    showTip(foundTip(found, direction, gbkToWide(tree_.itemText(found.item))));
}

void MainWindow::selectAllFound() {
    if (!editingAllowed())
        return;
    const std::wstring part = findBox_.text();
    if (part.empty()) {
        openFindBox();
        return;
    }
    HTREEITEM match = tree_.selectedItem();
    if (match == nullptr || !containsIgnoringAsciiCase(gbkToWide(tree_.itemText(match)), part))
        match = findInTree(tree_, part, match, SearchDirection::kForward).item;
    if (match == nullptr) {
        showTip(std::wstring(ui::kFindNothing) + L"“" + part + L"”");
        return;
    }
    std::vector<HTREEITEM> matches;
    for (const HTREEITEM item : tree_.listChildren(tree_.parentItem(match))) {
        if (containsIgnoringAsciiCase(gbkToWide(tree_.itemText(item)), part))
            matches.push_back(item);
    }
    tree_.selectItems(matches, match);
    tree_.ensureVisible(match);
    showTip(ui::kSelectedFoundBefore + part + ui::kSelectedFoundMiddle +
            std::to_wstring(matches.size()) + ui::kSelectedFoundAfter);
}

void MainWindow::expandOrCollapseTree(ExpandAll what) {
    if (editingAllowed())
        expandOrCollapseAll(tree_, what);
}

}  // namespace ramulet::app
