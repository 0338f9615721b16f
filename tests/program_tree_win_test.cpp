// The tree-view wrapper on a real tree-view control, and its drag-and-drop state machine
// driven by real mouse input.
#include "tree/win32/program_tree.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "fixtures/gbk_text.h"
#include "win_ui_support.h"

namespace ramulet {
namespace {

using wintest::childTexts;
using wintest::Half;
using wintest::ItemsByText;
using wintest::TreeWindow;

using Texts = std::vector<std::string>;

// Builds one sample item from its text, image index, tag and children; leaves get an empty child
// list by default.
TreeNode node(std::string text, int image, TreeNodeTag tag, std::vector<TreeNode> children = {}) {
    return TreeNode{std::move(text), image, tag, std::move(children)};
}

// R
// ├ A1 ─ S1 ─ V1
// │    └ S2
// ├ A2, A3, A4
// └ G ─ g1
TreeNode sampleTree() {
    // Ten items in all: R, A1, S1, V1, S2, A2, A3, A4, G and g1, which is the count the tests
    // expect from itemCount. The tests read back the tags of A1, V1 and A3 to show that a tag
    // survives an insert, a copy or a move.
    return node("R", 0, 0,
                {node("A1", 1, 0x09000001,
                      {node("S1", 11, 0x04000001, {node("V1", 3, 0x25000001)}),
                       node("S2", 11, 0x04000002)}),
                 node("A2", 2, 0x19000002), node("A3", 1, 0x49000003), node("A4", 1, 0x09000004),
                 node("G", 3, 3, {node("g1", 3, 0x05000001)})});
}

// The two image indexes the control keeps for an item: one drawn normally and one drawn while the
// item is selected.
struct ItemImages {
    int image = 0;
    int selected = 0;
};

// Asks only for the two image fields, so no text buffer is needed. The struct is zero-filled
// first, so the item handle and the mask are the only inputs the control sees.
ItemImages imagesOf(const ProgramTree& tree, HTREEITEM item) {
    TVITEMW data{};
    data.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    data.hItem = item;
    tree.sendTreeMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    return {data.iImage, data.iSelectedImage};
}

// The base fixture provides tree_, window_ and drag_. SetUp fills the tree with the sample and
// shows the top level so that the mouse can reach the labels.
class program_tree_win_test : public wintest::TreeBoxTest {
  protected:
    void SetUp() override {
        TreeBoxTest::SetUp();
        // If the base setup failed fatally, there is no tree ready to fill, so the sample is not
        // inserted.
        if (HasFatalFailure())
            return;
        // Fills items_ with a handle for each text, which works because every text in the sample
        // is unique. Items made later, such as copies, are not added, so a name always means the
        // original item.
        root_ = wintest::insertNodes(tree_, sampleTree(), TVI_ROOT, items_);
        // Only the root is expanded. A1, S1 and G stay collapsed until a test opens them, so V1
        // and g1 have no visible label at first.
        tree_.expand(root_);
        // Lets the control handle the expand and paint before any test computes label points from
        // item rectangles.
        wintest::pumpMessages(20);
    }

    // A text that is not in items_ makes at() throw, which fails the test instead of passing a
    // null handle on.
    HTREEITEM item(const std::string& text) { return items_.at(text); }

    // The texts of the root's children in order, which are the items every drag test moves.
    Texts topLevelOrder() const { return childTexts(tree_, root_); }

    // Handlers that say yes and write down when they were asked.
    void recordHandlers() {
        // Each handler allows the step and writes it to events_, so a test can compare the whole
        // order of calls. This handler also checks that it is called with the fixture's own window
        // and with no target yet.
        tree_.setMayBeginDragHandler([this](HWND tree, HTREEITEM dragged, HTREEITEM target, bool) {
            EXPECT_EQ(tree, window_.tree());
            EXPECT_EQ(target, nullptr);
            events_.push_back("may " + tree_.itemText(dragged));
            return true;
        });
        // Drag-over calls are only counted. A count above zero shows that mouse moves reached the
        // tree during the drag.
        tree_.setDragOverHandler([this](HWND, HTREEITEM, HTREEITEM, bool) { ++dragOvers_; });
        tree_.setBeforeDropHandler(
            [this](HWND, HTREEITEM* dragged, HTREEITEM* target, bool* after) {
                events_.push_back("before " + tree_.itemText(*dragged) +
                                  (*after ? " after " : " before ") + tree_.itemText(*target));
                return true;
            });
        // Keeps the new item so the test can check that it is the item now at the drop place.
        // Returning true lets the dragged original be removed; a later test returns false, and the
        // original stays.
        tree_.setAfterDropHandler([this](HWND, HTREEITEM dragged, HTREEITEM target,
                                         HTREEITEM newItem) {
            events_.push_back("after " + tree_.itemText(dragged) + " " + tree_.itemText(target));
            newItem_ = newItem;
            return true;
        });
    }

    // Handles by text for the original sample items only.
    ItemsByText items_;
    std::vector<std::string> events_;
    int dragOvers_ = 0;
    HTREEITEM newItem_ = nullptr;
};

// The top-level order as built, which is the expected result of every drag that must move nothing.
const Texts kSampleOrder{"A1", "A2", "A3", "A4", "G"};

// --- Binding -------------------------------------------------------------------------------------

TEST_F(program_tree_win_test, attach_binds_once_and_detach_restores_the_procedures) {
    // A second window, so binding to another tree can be tried while the first binding holds.
    TreeWindow other(450);  // beside the first, which stays free for the mouse
    ASSERT_TRUE(other.valid());
    // A second attach fails both on the same tree and on another one, and the first window handles
    // stay as they were.
    EXPECT_FALSE(tree_.attach(window_.tree()));
    EXPECT_FALSE(tree_.attach(other.tree()));
    EXPECT_EQ(tree_.treeWindow(), window_.tree());
    EXPECT_EQ(tree_.topLevelWindow(), window_.window());

    // The first binding still works: a drag moves the item.
    wintest::dragItem(tree_, item("A1"), item("A2"), Half::kLower);
    EXPECT_EQ(topLevelOrder(), (Texts{"A2", "A1", "A3", "A4", "G"}));

    // After detach, the same drag gesture is handled only by the control's own procedure, which
    // reorders nothing.
    EXPECT_TRUE(tree_.detach());
    EXPECT_FALSE(tree_.attached());
    EXPECT_EQ(tree_.treeWindow(), nullptr);
    // With the control's own procedure back, the same gesture moves nothing.
    wintest::dragItem(tree_, item("A3"), item("A4"), Half::kLower);
    // A fresh wrapper on the same DragState and window reads the order back. Reading the order
    // with it shows that the A3 drag changed nothing.
    ProgramTree reader(drag_);
    ASSERT_TRUE(reader.attach(window_.tree()));
    EXPECT_EQ(childTexts(reader, root_), (Texts{"A2", "A1", "A3", "A4", "G"}));
    EXPECT_FALSE(drag_.dragging);
}

// A copy carries the drag state and the handlers, not the binding: attached to a tree of its
// own it drags there with the same handlers, and the original keeps its binding after the copy
// is gone.
TEST_F(program_tree_win_test, a_copy_keeps_the_handlers_and_binds_a_tree_of_its_own) {
    // Set before copying, so the copy can only use this handler if it carries it.
    tree_.setMayBeginDragHandler([this](HWND, HTREEITEM dragged, HTREEITEM, bool) {
        events_.push_back("may " + tree_.itemText(dragged));
        return true;
    });
    // The copy is not attached and uses the same DragState object, not a duplicate of it.
    std::unique_ptr<ProgramTree> copied = tree_.copy();
    ASSERT_TRUE(copied);
    EXPECT_FALSE(copied->attached());
    EXPECT_EQ(&copied->dragState(), &tree_.dragState());

    TreeWindow other(450);
    ASSERT_TRUE(other.valid());
    ASSERT_TRUE(copied->attach(other.tree()));
    ItemsByText otherItems;
    // The copy gets its own sample in its own window, with its own handle map.
    const HTREEITEM otherRoot = wintest::insertNodes(*copied, sampleTree(), TVI_ROOT, otherItems);
    copied->expand(otherRoot);
    wintest::pumpMessages(20);
    wintest::dragItem(*copied, otherItems.at("A1"), otherItems.at("A2"), Half::kLower);
    EXPECT_EQ(childTexts(*copied, otherRoot), (Texts{"A2", "A1", "A3", "A4", "G"}));
    // The handler writes into this fixture, so this entry shows that it ran for a drag in the
    // other window. The fixture's own tree keeps its order.
    EXPECT_EQ(events_, (std::vector<std::string>{"may A1"}));  // asked through the copy
    EXPECT_EQ(topLevelOrder(), kSampleOrder);

    // Destroying the copy leaves the original bound: the next drag still moves A3 after A4.
    copied.reset();
    wintest::dragItem(tree_, item("A3"), item("A4"), Half::kLower);
    EXPECT_EQ(topLevelOrder(), (Texts{"A1", "A2", "A4", "A3", "G"}));
    EXPECT_EQ(events_, (std::vector<std::string>{"may A1", "may A3"}));
}

// A wrapper of its own, so that refused attaches leave the fixture's tree alone.
TEST_F(program_tree_win_test, attach_refuses_what_is_no_window_or_has_no_owner) {
    DragState drag;
    ProgramTree tree(drag);
    // A null handle and a handle value that names no window are both refused, and all window
    // handles stay null.
    EXPECT_FALSE(tree.attach(nullptr));
    EXPECT_FALSE(tree.attach(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7ff0))));
    EXPECT_FALSE(tree.attached());
    EXPECT_EQ(tree.treeWindow(), nullptr);
    EXPECT_EQ(tree.topLevelWindow(), nullptr);

    // A tree-view that is itself a top-level window is its own root owner.
    UniqueWindow lone(CreateWindowExW(0, WC_TREEVIEWW, L"", WS_POPUP, 0, 0, 100, 100, nullptr,
                                      nullptr, GetModuleHandleW(nullptr), nullptr));
    // The tree has no parent window, so it is its own root owner, and attach refuses it. A tree
    // therefore needs a separate top-level owner before it can be bound.
    ASSERT_TRUE(lone);
    EXPECT_FALSE(tree.attach(lone.get()));
    EXPECT_FALSE(tree.attached());

    // A normal tree window is accepted afterwards, which shows that the refusals left no state
    // behind.
    TreeWindow window;
    ASSERT_TRUE(window.valid());
    EXPECT_TRUE(tree.attach(window.tree()));
}

// The window is destroyed at the end of the inner scope, with no call to detach.
TEST_F(program_tree_win_test, destroying_the_window_releases_the_binding) {
    DragState drag;
    ProgramTree tree(drag);
    {
        TreeWindow window;
        ASSERT_TRUE(window.valid());
        ASSERT_TRUE(tree.attach(window.tree()));
    }
    // The binding drops its handles when the window goes away, so the same wrapper can attach to a
    // new window.
    EXPECT_EQ(tree.treeWindow(), nullptr);
    EXPECT_EQ(tree.topLevelWindow(), nullptr);
    TreeWindow next;
    EXPECT_TRUE(tree.attach(next.tree()));
}

// --- Navigation ----------------------------------------------------------------------------------

TEST_F(program_tree_win_test, item_levels_count_the_item_and_its_ancestors) {
    // The root counts as level 1; each ancestor adds one, and a null item gives 0.
    EXPECT_EQ(tree_.itemLevel(root_), 1);
    EXPECT_EQ(tree_.itemLevel(item("A1")), 2);
    EXPECT_EQ(tree_.itemLevel(item("G")), 2);
    EXPECT_EQ(tree_.itemLevel(item("S1")), 3);
    EXPECT_EQ(tree_.itemLevel(item("V1")), 4);
    EXPECT_EQ(tree_.itemLevel(nullptr), 0);
}

TEST_F(program_tree_win_test, navigation_follows_the_tree) {
    // With a null parent, firstChild gives the first top-level item.
    EXPECT_EQ(tree_.firstChild(nullptr), root_);
    EXPECT_EQ(tree_.firstChild(root_), item("A1"));
    EXPECT_EQ(tree_.firstChild(item("A2")), nullptr);
    EXPECT_EQ(tree_.parentItem(item("S1")), item("A1"));
    EXPECT_EQ(tree_.parentItem(root_), nullptr);
    EXPECT_EQ(tree_.nextSibling(item("A1")), item("A2"));
    EXPECT_EQ(tree_.nextSibling(item("G")), nullptr);
    EXPECT_EQ(tree_.previousSibling(item("A2")), item("A1"));
    EXPECT_EQ(tree_.previousSibling(item("A1")), nullptr);
    EXPECT_TRUE(tree_.hasChildren(item("A1")));
    EXPECT_FALSE(tree_.hasChildren(item("A2")));
    // The count includes items under collapsed parents, such as V1 and g1.
    EXPECT_EQ(tree_.itemCount(), 10);
    EXPECT_EQ(tree_.listChildren(item("A1")), (std::vector{item("S1"), item("S2")}));
    EXPECT_TRUE(tree_.listChildren(item("A4")).empty());
}

TEST_F(program_tree_win_test, sibling_lists_give_one_based_positions) {
    // The list includes the item itself, and the position is one-based: A3 is third, so its
    // position is 3.
    const SiblingList ofA3 = tree_.listSiblings(item("A3"));
    EXPECT_EQ(ofA3.items, (std::vector{item("A1"), item("A2"), item("A3"), item("A4"), item("G")}));
    EXPECT_EQ(ofA3.position, 3);
    EXPECT_EQ(tree_.listSiblings(item("A1")).position, 1);
    EXPECT_EQ(tree_.listSiblings(item("G")).position, 5);

    // Top-level items are siblings of each other.
    const HTREEITEM second = tree_.insertItem(TVI_ROOT, "second root");
    const SiblingList ofSecond = tree_.listSiblings(second);
    EXPECT_EQ(ofSecond.items, (std::vector{root_, second}));
    EXPECT_EQ(ofSecond.position, 2);
    EXPECT_EQ(tree_.listSiblings(root_).position, 1);

    // A null item has no siblings.
    EXPECT_TRUE(tree_.listSiblings(nullptr).items.empty());
}

// Pre-order: each item comes before its children, and the root itself is left out.
TEST_F(program_tree_win_test, descendants_come_depth_first_without_the_item) {
    std::vector<std::string> texts;
    for (HTREEITEM descendant : tree_.listDescendants(root_))
        texts.push_back(tree_.itemText(descendant));
    EXPECT_EQ(texts, (Texts{"A1", "S1", "V1", "S2", "A2", "A3", "A4", "G", "g1"}));
    EXPECT_EQ(tree_.listDescendants(item("S1")), std::vector{item("V1")});
    EXPECT_TRUE(tree_.listDescendants(item("V1")).empty());
    EXPECT_TRUE(tree_.listDescendants(item("A2")).empty());

    // isDescendant is strict: an item is not its own descendant, and a sibling is not one either.
    EXPECT_TRUE(tree_.isDescendant(item("V1"), item("A1")));
    EXPECT_TRUE(tree_.isDescendant(item("S1"), item("A1")));
    EXPECT_FALSE(tree_.isDescendant(item("A1"), item("A1")));
    EXPECT_FALSE(tree_.isDescendant(item("A2"), item("A1")));
}

// labelPoint gives a point on the item's label, and hitTest fills info as well as returning the
// item.
TEST_F(program_tree_win_test, hit_test_finds_the_item_under_a_label) {
    TVHITTESTINFO info{};
    EXPECT_EQ(tree_.hitTest(wintest::labelPoint(tree_, item("A2")), info), item("A2"));
    EXPECT_EQ(info.hItem, item("A2"));
    EXPECT_NE(info.flags & TVHT_ONITEMLABEL, 0u);

    RECT client{};
    GetClientRect(window_.tree(), &client);
    TVHITTESTINFO below{};
    // A point close to the bottom of the client area hits no item in this layout.
    EXPECT_EQ(tree_.hitTest({10, client.bottom - 5}, below), nullptr);
}

// --- Item data -----------------------------------------------------------------------------------

TEST_F(program_tree_win_test, insert_item_sets_the_images_it_is_given) {
    // Each case gives optional image indexes and the pictures the control should report
    // afterwards.
    struct Case {
        std::optional<int> image;
        std::optional<int> selected;
        ItemImages expected;
    };
    const Case cases[] = {
        // No image flags: the control keeps its default picture, the first one.
        {std::nullopt, std::nullopt, {0, 0}},
        {3, std::nullopt, {3, 3}},
        {3, 4, {3, 4}},
        {14, 2, {14, 2}},
    };
    for (const Case& c : cases) {
        // Each insert goes under the root with tag 7, and by default it is appended last.
        const HTREEITEM inserted = tree_.insertItem(root_, "x", c.image, c.selected, 7);
        ASSERT_NE(inserted, nullptr);
        const ItemImages images = imagesOf(tree_, inserted);
        EXPECT_EQ(images.image, c.expected.image);
        EXPECT_EQ(images.selected, c.expected.selected);
        EXPECT_EQ(tree_.itemTag(inserted), 7u);
        EXPECT_EQ(tree_.parentItem(inserted), root_);
        EXPECT_EQ(tree_.nextSibling(inserted), nullptr);  // appended last
    }
    // An insert-after item places it there.
    const HTREEITEM placed =
        tree_.insertItem(root_, "after A1", std::nullopt, std::nullopt, 0, item("A1"));
    EXPECT_EQ(tree_.previousSibling(placed), item("A1"));
    EXPECT_EQ(tree_.nextSibling(placed), item("A2"));
}

TEST_F(program_tree_win_test, texts_are_gbk_outside_and_utf16_inside) {
    // gbk() turns the literal into GBK bytes. The wrapper takes and returns GBK, while the control
    // itself stores UTF-16, which the raw TVM_GETITEMW read here shows.
    const Text rootText = gbk("程序数据");
    const HTREEITEM chinese = tree_.insertItem(root_, rootText);
    wchar_t buffer[32] = {};
    TVITEMW data{};
    data.mask = TVIF_TEXT;
    data.hItem = chinese;
    data.pszText = buffer;
    data.cchTextMax = 32;
    ASSERT_TRUE(tree_.sendTreeMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data)));
    // The same four characters as UTF-16 code units.
    EXPECT_EQ(std::wstring(data.pszText), L"\u7a0b\u5e8f\u6570\u636e");
    EXPECT_EQ(tree_.itemText(chinese), rootText);

    const Text window = gbk("窗口");
    EXPECT_TRUE(tree_.setItemText(chinese, window));
    EXPECT_EQ(tree_.itemText(chinese), window);

    // A text longer than the read buffer comes back cut to 259 units.
    const HTREEITEM longItem = tree_.insertItem(root_, Text(300, 'a'));
    EXPECT_EQ(tree_.itemText(longItem), Text(259, 'a'));

    // An empty text and a null item both read back as empty.
    EXPECT_EQ(tree_.itemText(tree_.insertItem(root_, "")), "");
    EXPECT_EQ(tree_.itemText(nullptr), "");
}

TEST_F(program_tree_win_test, tags_keep_all_32_bits) {
    // The values include a set top bit and all ones. XOR with 0x00FF00FF flips two bytes; for
    // example, 0xFF000001 becomes 0xFFFF00FE, so a tag that was sign-extended or cut short would
    // not match.
    for (TreeNodeTag tag : {0xFF000001u, 0x80000000u, 0x49000005u, 0xFFFFFFFFu, 0u}) {
        const HTREEITEM inserted = tree_.insertItem(root_, "t", std::nullopt, std::nullopt, tag);
        EXPECT_EQ(tree_.itemTag(inserted), tag);
        EXPECT_TRUE(tree_.setItemTag(inserted, tag ^ 0x00FF00FFu));
        EXPECT_EQ(tree_.itemTag(inserted), tag ^ 0x00FF00FFu);
    }
    // An existing item's tag is unchanged by the inserts and changes above.
    EXPECT_EQ(tree_.itemTag(item("A3")), 0x49000003u);
}

TEST_F(program_tree_win_test, copy_subtree_rebuilds_three_levels_and_leaves_the_source) {
    // This leaves an expanded S1 inside a collapsed A1, so the copy must copy the expand state of
    // each item.
    tree_.expand(item("A1"));
    tree_.expand(item("S1"));
    tree_.collapse(item("A1"));  // S1 stays expanded inside a collapsed A1

    // The arguments are the source, the new parent and the item to insert after. Four items are
    // copied (A1, S1, V1, S2), so the count goes from 10 to 14.
    const HTREEITEM copy = tree_.copySubtree(item("A1"), root_, item("A4"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(tree_.previousSibling(copy), item("A4"));
    EXPECT_EQ(tree_.itemCount(), 14);

    // A copy has a new handle but the same text, tag, both images and expand state.
    const auto expectSame = [&](HTREEITEM original, HTREEITEM copied) {
        EXPECT_NE(original, copied);
        EXPECT_EQ(tree_.itemText(copied), tree_.itemText(original));
        EXPECT_EQ(tree_.itemTag(copied), tree_.itemTag(original));
        EXPECT_EQ(imagesOf(tree_, copied).image, imagesOf(tree_, original).image);
        EXPECT_EQ(imagesOf(tree_, copied).selected, imagesOf(tree_, original).selected);
        EXPECT_EQ(tree_.isExpanded(copied), tree_.isExpanded(original));
    };
    expectSame(item("A1"), copy);
    const std::vector<HTREEITEM> copiedChildren = tree_.listChildren(copy);
    ASSERT_EQ(copiedChildren.size(), 2u);
    expectSame(item("S1"), copiedChildren[0]);
    expectSame(item("S2"), copiedChildren[1]);
    const std::vector<HTREEITEM> copiedGrandchildren = tree_.listChildren(copiedChildren[0]);
    ASSERT_EQ(copiedGrandchildren.size(), 1u);
    expectSame(item("V1"), copiedGrandchildren[0]);
    EXPECT_TRUE(tree_.isExpanded(copiedChildren[0]));
    EXPECT_FALSE(tree_.isExpanded(copy));

    // The source is where it was, with its children.
    EXPECT_EQ(topLevelOrder(), (Texts{"A1", "A2", "A3", "A4", "A1", "G"}));
    EXPECT_EQ(tree_.listChildren(item("A1")), (std::vector{item("S1"), item("S2")}));

    // At the front of a list, and of a failed read.
    const HTREEITEM first = tree_.copySubtree(item("A4"), root_, TVI_FIRST);
    EXPECT_EQ(tree_.firstChild(root_), first);
    EXPECT_EQ(tree_.copySubtree(nullptr, root_, TVI_LAST), nullptr);
}

TEST_F(program_tree_win_test, state_operations_report_what_the_control_did) {
    // The state calls return what the control reports, and each change is read back.
    EXPECT_TRUE(tree_.selectItem(item("A2")));
    EXPECT_EQ(tree_.selectedItem(), item("A2"));

    EXPECT_FALSE(tree_.isExpanded(item("A1")));
    EXPECT_TRUE(tree_.expand(item("A1")));
    EXPECT_TRUE(tree_.isExpanded(item("A1")));
    EXPECT_TRUE(tree_.collapse(item("A1")));
    EXPECT_FALSE(tree_.isExpanded(item("A1")));
    tree_.ensureVisible(item("V1"));  // false: it had to expand the ancestors
    EXPECT_TRUE(tree_.isExpanded(item("A1")));
    EXPECT_TRUE(tree_.isExpanded(item("S1")));

    // Bold is read with TVM_GETITEMSTATE masked to TVIS_BOLD.
    EXPECT_TRUE(tree_.setBold(item("A3")));
    EXPECT_NE(
        tree_.sendTreeMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item("A3")), TVIS_BOLD) &
            TVIS_BOLD,
        0);
    EXPECT_TRUE(tree_.clearBold(item("A3")));
    EXPECT_EQ(
        tree_.sendTreeMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item("A3")), TVIS_BOLD) &
            TVIS_BOLD,
        0);

    EXPECT_TRUE(tree_.setItemImage(item("A4"), 9));
    EXPECT_EQ(imagesOf(tree_, item("A4")).image, 9);

    // Setting the insert mark colour returns the previous colour: RGB(1,2,3) is set first, so the
    // next call returns it.
    tree_.setInsertMarkColor(RGB(1, 2, 3));
    EXPECT_EQ(tree_.setInsertMarkColor(0x606060), RGB(1, 2, 3));
    EXPECT_TRUE(tree_.setInsertMark(item("A2"), true));

    // disabled() and visible() with no argument read the state, and with an argument set it. The
    // tree is made visible again at the end.
    EXPECT_FALSE(tree_.disabled());
    tree_.disabled(true);
    EXPECT_TRUE(tree_.disabled());
    tree_.disabled(false);
    EXPECT_FALSE(tree_.disabled());
    EXPECT_FALSE(tree_.visible());  // reading reports hidden
    tree_.visible(false);
    EXPECT_TRUE(tree_.visible());
    tree_.visible(true);

    // clear empties the whole tree, and afterwards there is no top-level item.
    EXPECT_TRUE(tree_.deleteItem(item("A4")));
    EXPECT_EQ(topLevelOrder(), (Texts{"A1", "A2", "A3", "G"}));
    EXPECT_TRUE(tree_.clear());
    EXPECT_EQ(tree_.itemCount(), 0);
    EXPECT_EQ(tree_.firstChild(nullptr), nullptr);
}

// --- Drag and drop -------------------------------------------------------------------------------

TEST_F(program_tree_win_test, drop_on_the_lower_half_three_places_down_moves_the_whole_subtree) {
    // A1 is expanded so that its children must travel with it. Its label is dragged onto the lower
    // half of A4, three places down.
    recordHandlers();
    tree_.expand(item("A1"));
    wintest::pumpMessages(20);
    wintest::dragItem(tree_, item("A1"), item("A4"), Half::kLower);

    EXPECT_EQ(topLevelOrder(), (Texts{"A2", "A3", "A4", "A1", "G"}));
    // The handlers are called in this order: may-begin on press, before-drop on release, then
    // after-drop once the copy exists.
    EXPECT_EQ(events_, (Texts{"may A1", "before A1 after A4", "after A1 A4"}));
    EXPECT_GT(dragOvers_, 0);
    EXPECT_FALSE(drag_.dragging);
    // The drag ends fully: the dragging flag is clear and the mouse capture is released.
    EXPECT_EQ(GetCapture(), nullptr);

    // The copy stands after A4 with the same children, is selected, and the original is gone.
    const HTREEITEM moved = tree_.nextSibling(item("A4"));
    EXPECT_EQ(moved, newItem_);
    EXPECT_EQ(tree_.selectedItem(), moved);
    EXPECT_EQ(tree_.itemTag(moved), 0x09000001u);
    EXPECT_EQ(imagesOf(tree_, moved).image, 1);
    EXPECT_EQ(childTexts(tree_, moved), (Texts{"S1", "S2"}));
    EXPECT_EQ(childTexts(tree_, tree_.firstChild(moved)), Texts{"V1"});
    EXPECT_EQ(tree_.itemTag(tree_.firstChild(tree_.firstChild(moved))), 0x25000001u);
    EXPECT_EQ(tree_.itemCount(), 10);
}

TEST_F(program_tree_win_test, drop_on_the_upper_half_goes_before_the_target) {
    recordHandlers();
    // The upper half of A2 puts A4 before A2.
    wintest::dragItem(tree_, item("A4"), item("A2"), Half::kUpper);
    EXPECT_EQ(topLevelOrder(), (Texts{"A1", "A4", "A2", "A3", "G"}));
    EXPECT_EQ(events_, (Texts{"may A4", "before A4 before A2", "after A4 A2"}));

    // The middle line of a label counts as its upper half.
    events_.clear();
    // A1 is still the first child after the first drag; a press on the middle line of its label
    // drops A3 before it.
    wintest::dragItem(tree_, item("A3"), tree_.firstChild(root_), Half::kMiddle);
    EXPECT_EQ(topLevelOrder(), (Texts{"A3", "A1", "A4", "A2", "G"}));
    EXPECT_EQ(events_, (Texts{"may A3", "before A3 before A1", "after A3 A1"}));
}

// None of these drops would change the order, or they would put an item inside itself. Only
// may-begin is asked, and the tree keeps all 10 items.
TEST_F(program_tree_win_test, drops_that_change_nothing_never_ask_the_before_drop_handler) {
    recordHandlers();
    tree_.expand(item("A1"));
    tree_.expand(item("S1"));
    wintest::pumpMessages(20);
    struct Case {
        const char* dragged;
        const char* target;
        Half half;
    };
    const Case cases[] = {
        {"A2", "A3", Half::kUpper},  // already before A3
        {"A2", "A1", Half::kLower},  // already after A1
        {"A2", "A2", Half::kLower},  // onto itself
        {"A1", "S1", Half::kLower},  // onto its own child
        {"A1", "V1", Half::kUpper},  // onto a deeper descendant
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dragged) + " onto " + c.target);
        events_.clear();
        wintest::dragItem(tree_, item(c.dragged), item(c.target), c.half);
        EXPECT_EQ(events_, Texts{std::string("may ") + c.dragged});
        EXPECT_EQ(topLevelOrder(), kSampleOrder);
        EXPECT_EQ(childTexts(tree_, item("A1")), (Texts{"S1", "S2"}));
        EXPECT_FALSE(drag_.dragging);
        EXPECT_EQ(tree_.itemCount(), 10);
    }
}

// The press asks may-begin, but a release with no move ends without a drag. The control's own
// click still selects A3.
TEST_F(program_tree_win_test, click_without_moving_leaves_drag_mode_on_the_next_move) {
    recordHandlers();
    wintest::clickInClient(window_.tree(), wintest::labelPoint(tree_, item("A3")));
    EXPECT_EQ(events_, Texts{"may A3"});
    EXPECT_FALSE(drag_.dragging);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(tree_.selectedItem(), item("A3"));
    EXPECT_EQ(topLevelOrder(), kSampleOrder);
}

// A press on the expand button asks no handler, and the control toggles the item open and then
// closed.
TEST_F(program_tree_win_test, press_on_the_expand_button_never_drags) {
    recordHandlers();
    const POINT button = wintest::expandButtonPoint(tree_, item("A1"));
    ASSERT_GE(button.x, 0);
    ASSERT_FALSE(tree_.isExpanded(item("A1")));
    wintest::clickInClient(window_.tree(), button);
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(drag_.dragging);
    EXPECT_TRUE(tree_.isExpanded(item("A1")));  // the control's own handling ran
    wintest::clickInClient(window_.tree(), button);
    EXPECT_FALSE(tree_.isExpanded(item("A1")));
    EXPECT_TRUE(events_.empty());
}

// The release point is 25 pixels to the right of the client area, at A3's height.
TEST_F(program_tree_win_test, release_outside_the_tree_moves_nothing) {
    recordHandlers();
    RECT client{};
    GetClientRect(window_.tree(), &client);
    const POINT start = wintest::labelPoint(tree_, item("A1"));
    const POINT outside{client.right + 25, wintest::labelPoint(tree_, item("A3")).y};
    wintest::dragInClient(window_.tree(), start, outside);
    EXPECT_EQ(events_, Texts{"may A1"});
    // On a release outside, the drag has no target, so nothing moves.
    EXPECT_GT(dragOvers_, 0);  // the capture brought the moves outside to the tree
    EXPECT_EQ(drag_.target, nullptr);
    EXPECT_FALSE(drag_.dragging);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(topLevelOrder(), kSampleOrder);
}

// When may-begin says no, there is no drag at all, so no drag-over call is made either.
TEST_F(program_tree_win_test, may_begin_handler_refusing_means_no_drag) {
    recordHandlers();
    tree_.setMayBeginDragHandler([this](HWND, HTREEITEM dragged, HTREEITEM, bool) {
        events_.push_back("refused " + tree_.itemText(dragged));
        return false;
    });
    wintest::dragItem(tree_, item("A1"), item("A3"), Half::kLower);
    EXPECT_EQ(events_, Texts{"refused A1"});
    EXPECT_EQ(dragOvers_, 0);
    EXPECT_FALSE(drag_.dragging);
    EXPECT_EQ(topLevelOrder(), kSampleOrder);
}

// A before-drop refusal stops the drop before any copy is made. The after-drop handler is
// therefore not asked, and the count stays 10.
TEST_F(program_tree_win_test, before_drop_handler_refuses_or_moves_the_drop_place) {
    recordHandlers();
    tree_.setBeforeDropHandler([](HWND, HTREEITEM*, HTREEITEM*, bool*) { return false; });
    wintest::dragItem(tree_, item("A1"), item("A3"), Half::kLower);
    EXPECT_EQ(topLevelOrder(), kSampleOrder);
    EXPECT_EQ(events_, Texts{"may A1"});  // no copy, so the after-drop handler is not asked
    EXPECT_EQ(tree_.itemCount(), 10);

    // The drop uses the place the handler leaves.
    tree_.setBeforeDropHandler([this](HWND, HTREEITEM*, HTREEITEM* target, bool* after) {
        *target = item("A4");
        *after = true;
        // The handler rewrites the target and the side, so a drop aimed after A2 lands after A4.
        // This handler writes nothing, so only may-begin and after-drop are logged.
        return true;
    });
    events_.clear();
    wintest::dragItem(tree_, item("A1"), item("A2"), Half::kLower);
    EXPECT_EQ(topLevelOrder(), (Texts{"A2", "A3", "A4", "A1", "G"}));
    EXPECT_EQ(events_, (Texts{"may A1", "after A1 A4"}));
}

// Saying no after the drop keeps both items: the copy after A3 and the original A1. That gives 10
// + 4 = 14 items.
TEST_F(program_tree_win_test, after_drop_handler_saying_no_keeps_the_dragged_item) {
    recordHandlers();
    tree_.setAfterDropHandler([](HWND, HTREEITEM, HTREEITEM, HTREEITEM) { return false; });
    wintest::dragItem(tree_, item("A1"), item("A3"), Half::kLower);
    EXPECT_EQ(topLevelOrder(), (Texts{"A1", "A2", "A3", "A1", "A4", "G"}));
    EXPECT_EQ(tree_.itemCount(), 14);
}

}  // namespace
}  // namespace ramulet
