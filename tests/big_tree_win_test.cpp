// The tree box's help for big projects on a real tree-view control: finding a node by its text
// in tree order (also inside collapsed nodes, going round, backwards), expanding and collapsing
// every node, and the pace of the drag's auto-scroll for each place of the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tree/win32/drag_auto_scroll.h"
#include "tree/win32/expand_all.h"
#include "tree/win32/tree_search.h"
#include "win_ui_support.h"

namespace ramulet {
namespace {

using wintest::ItemsByText;

TreeNode node(std::string text, std::vector<TreeNode> children = {}) {
    return TreeNode{std::move(text), 0, 0, std::move(children)};
}

// R
// ├ Alpha ─ one ─ deep
// │       └ Two
// ├ beta
// └ Gamma ─ ONE
TreeNode sampleTree() {
    return node("R", {node("Alpha", {node("one", {node("deep")}), node("Two")}), node("beta"),
                      node("Gamma", {node("ONE")})});
}

class big_tree_win_test : public wintest::TreeBoxTest {
  protected:
    void SetUp() override {
        TreeBoxTest::SetUp();
        if (HasFatalFailure())
            return;
        root_ = wintest::insertNodes(tree_, sampleTree(), TVI_ROOT, items_);
        tree_.expand(root_);
    }

    HTREEITEM item(const std::string& text) { return items_.at(text); }

    ItemsByText items_;
};

TEST_F(big_tree_win_test, tree_order_runs_through_collapsed_nodes_both_ways) {
    const std::vector<std::string> order = {"R",   "Alpha", "one",   "deep",
                                            "Two", "beta",  "Gamma", "ONE"};
    std::vector<std::string> forward;
    for (HTREEITEM at = nextInTreeOrder(tree_, nullptr); at != nullptr;
         at = nextInTreeOrder(tree_, at))
        forward.push_back(tree_.itemText(at));
    EXPECT_EQ(forward, order);
    std::vector<std::string> backward;
    for (HTREEITEM at = previousInTreeOrder(tree_, nullptr); at != nullptr;
         at = previousInTreeOrder(tree_, at))
        backward.insert(backward.begin(), tree_.itemText(at));
    EXPECT_EQ(backward, order);
}

TEST_F(big_tree_win_test, find_goes_on_from_a_node_round_the_end_and_back) {
    struct Case {
        const char* what;
        const wchar_t* part;
        const char* from;  // nullptr: from before the first node
        SearchDirection direction;
        const char* found;  // nullptr: nothing
        bool wrapped;
    };
    const auto F = SearchDirection::kForward;
    const auto B = SearchDirection::kBackward;
    const Case cases[] = {
        {"A-Z as a-z, into a collapsed node", L"one", "Alpha", F, "one", false},
        {"the next match after the last found", L"one", "one", F, "ONE", false},
        {"round the end to the first match", L"one", "ONE", F, "one", true},
        {"backwards", L"one", "ONE", B, "one", false},
        {"backwards round the start", L"one", "one", B, "ONE", true},
        {"a deeper node inside collapsed ones", L"EE", "R", F, "deep", false},
        {"the only match is where the search starts", L"gam", "Gamma", F, "Gamma", true},
        {"from nothing: the first match", L"t", nullptr, F, "Two", false},
        {"from nothing backwards: the last match", L"t", nullptr, B, "beta", false},
        {"no node holds it", L"zeta", "beta", F, nullptr, false},
        {"an empty text finds nothing", L"", "beta", F, nullptr, false},
        {"a text longer than every node", L"alpha beta gamma", "R", F, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SearchResult result =
            findInTree(tree_, c.part, c.from != nullptr ? item(c.from) : nullptr, c.direction);
        EXPECT_EQ(result.item, c.found != nullptr ? item(c.found) : nullptr);
        EXPECT_EQ(result.wrapped, c.wrapped);
    }
    // Finding never expands anything: the caller decides what to show.
    EXPECT_FALSE(tree_.isExpanded(item("Alpha")));
}

TEST(big_tree_text_test, contains_folds_only_a_to_z) {
    EXPECT_TRUE(containsIgnoringAsciiCase(L"类_XML文档", L"xml"));
    EXPECT_TRUE(containsIgnoringAsciiCase(L"类_xml文档", L"XmL文"));
    EXPECT_TRUE(containsIgnoringAsciiCase(L"程序集_窗口", L"窗口"));
    EXPECT_FALSE(containsIgnoringAsciiCase(L"ÄBC", L"äbc"));  // only A-Z are folded
    EXPECT_FALSE(containsIgnoringAsciiCase(L"[x]", L"{X}"));  // nor what lies beside them
    EXPECT_FALSE(containsIgnoringAsciiCase(L"ab", L"abc"));
    EXPECT_TRUE(containsIgnoringAsciiCase(L"ab", L""));
}

TEST_F(big_tree_win_test, expand_all_opens_every_level_collapse_all_keeps_the_top_open) {
    tree_.selectItem(item("deep"));
    EXPECT_EQ(expandOrCollapseAll(tree_, ExpandAll::kExpand), 4);  // R, Alpha, one, Gamma
    for (const char* text : {"R", "Alpha", "one", "Gamma"})
        EXPECT_TRUE(tree_.isExpanded(item(text))) << text;
    EXPECT_EQ(tree_.selectedItem(), item("deep"));

    EXPECT_EQ(expandOrCollapseAll(tree_, ExpandAll::kCollapse), 3);
    EXPECT_TRUE(tree_.isExpanded(root_));
    for (const char* text : {"Alpha", "one", "Gamma"})
        EXPECT_FALSE(tree_.isExpanded(item(text))) << text;
    // The selection was hidden: the item that shows in its place has it now.
    EXPECT_EQ(tree_.selectedItem(), item("Alpha"));
    // Redraw is on again: the control paints (a tree left without redraw shows nothing new).
    tree_.expand(item("Gamma"));
    RECT label{};
    EXPECT_TRUE(tree_.itemRect(item("ONE"), true, label));
}

TEST_F(big_tree_win_test, after_expand_all_the_tree_draws_and_scrolls_over_every_row) {
    std::vector<TreeNode> many;
    for (int i = 0; i < 80; ++i)
        many.push_back(node("m" + std::to_string(i)));
    wintest::insertNodes(tree_, node("Many", std::move(many)), root_, items_);
    const HWND box = tree_.treeWindow();
    const auto style = [&] { return static_cast<DWORD>(GetWindowLongW(box, GWL_STYLE)); };

    expandOrCollapseAll(tree_, ExpandAll::kExpand);
    // Drawing is on again, and the scroll bar's range covers all 89 rows.
    EXPECT_TRUE(style() & WS_VISIBLE);
    EXPECT_TRUE(IsWindowVisible(box));
    ASSERT_TRUE(style() & WS_VSCROLL);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    ASSERT_TRUE(GetScrollInfo(box, SB_VERT, &info));
    EXPECT_EQ(info.nMax - info.nMin + 1, 89);
    // The last row can be scrolled to and hit.
    tree_.ensureVisible(item("m79"));
    RECT label{};
    ASSERT_TRUE(tree_.itemRect(item("m79"), true, label));
    TVHITTESTINFO hit{};
    EXPECT_EQ(tree_.hitTest({label.left + 1, label.top + 1}, hit), item("m79"));

    expandOrCollapseAll(tree_, ExpandAll::kCollapse);
    EXPECT_TRUE(style() & WS_VISIBLE);
    EXPECT_FALSE(style() & WS_VSCROLL);  // five rows fit
}

TEST(big_tree_scroll_test, the_pointer_in_a_band_or_beyond_an_edge_asks_for_a_step) {
    const RECT client{0, 0, 200, 400};
    const int band = 16;
    struct Case {
        const char* what;
        POINT pointer;
        AutoScrollStep step;
    };
    const Case cases[] = {
        {"the middle", {100, 200}, {}},
        {"just below the top band", {100, 16}, {}},
        {"in the top band", {100, 15}, {-1, 0, kAutoScrollSlowestMs}},
        {"on the top edge", {100, 0}, {-1, 0, kAutoScrollSlowestMs}},
        {"in the bottom band", {100, 390}, {1, 0, kAutoScrollSlowestMs}},
        {"one band below the bottom", {100, 399 + 16}, {1, 0, kAutoScrollSlowestMs / 2}},
        {"three bands above the top", {100, -48}, {-1, 0, kAutoScrollSlowestMs / 4}},
        {"far beyond: the fastest", {100, 5000}, {1, 0, kAutoScrollFastestMs}},
        {"the left band", {3, 200}, {0, -1, kAutoScrollSlowestMs}},
        {"right of the box", {215, 200}, {0, 1, kAutoScrollSlowestMs / 2}},
        {"a corner: both, at the pace of the further edge", {-16, 431}, {1, -1, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(autoScrollStep(client, c.pointer, band), c.step);
    }
    // Every step in a band is at least 5 rows a second.
    EXPECT_LE(kAutoScrollSlowestMs, 200u);
    // A box too small for two bands keeps a middle where nothing scrolls.
    EXPECT_FALSE(autoScrollStep(RECT{0, 0, 30, 30}, POINT{15, 15}, band).any());
}

}  // namespace
}  // namespace ramulet
