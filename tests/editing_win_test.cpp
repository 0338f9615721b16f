// Editing on a real tree box and a real project model: keyboard moves through the drag's rules,
// every move recorded, undo and redo shown in the tree by reordering its nodes, and no insert
// mark left behind by a drop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/gbk_text.h"
#include "tree/history/edit_texts.h"
#include "tree/item_kinds.h"
#include "tree/order/move_texts.h"
#include "tree/order/order_engine.h"
#include "tree/order/sub_move_texts.h"
#include "tree/tree_builder.h"
#include "tree/win32/tree_moves.h"
#include "tree/win32/tree_reorder.h"
#include "tree/win32/tree_view_fill.h"
#include "win_ui_support.h"

namespace ramulet {
namespace {

using wintest::Half;
using Texts = std::vector<std::string>;

AssemblyRecord assembly(ObjectId id, Text name) {
    AssemblyRecord record;
    record.key.id = id;
    record.name = std::move(name);
    return record;
}

SubRecord sub(ObjectId id, ObjectId owner, Text name) {
    SubRecord record;
    record.key.id = id;
    record.ownerId = owner;
    record.name = std::move(name);
    return record;
}

// A1, W2 (window assembly), C3 (class with the subs S1 and S2), A4, BBBBB5, then the globals;
// X is set apart.
ProjectModel sampleModel() {
    ProjectModel model;
    ProgramSection& program = model.workingProgram();
    program.assemblies = {assembly(0x09000001, "A1"), assembly(0x19000002, "W2"),
                          assembly(0x49000003, "C3"), assembly(0x09000004, "A4"),
                          assembly(0x09000005, "BBBBB5")};
    program.subs = {sub(0x04000001, 0x49000003, "S1"), sub(0x04000002, 0x49000003, "S2")};
    VariableRecord global;
    global.key.id = 0x05000001;
    global.name = "g1";
    program.globals = {global};
    model.setApartProgram().assemblies = {assembly(0x09000009, "X")};
    return model;
}

class editing_win_test : public wintest::TreeBoxTest {
  protected:
    void SetUp() override {
        TreeBoxTest::SetUp();
        if (HasFatalFailure())
            return;
        moves_.emplace(tree_, model_, history_, tip(), [this] { ++recorded_; });
        reload();
    }

    // A fresh model and history, refreshed into the tree as after a load.
    void reload() {
        model_ = sampleModel();
        history_.reset();
        tips_.clear();
        recorded_ = 0;
        showModel(model_);
        setApart_ = model_.setApartProgram();
        wintest::pumpMessages(20);
    }

    Texts modelOrder() const {
        Texts names;
        for (const AssemblyRecord& record : model_.workingProgram().assemblies)
            names.push_back(record.name);
        return names;
    }
    // Tree and model show the same order, the tags still name the records, and what is set
    // apart was never touched.
    void expectOrder(const Texts& order) const {
        const std::vector<HTREEITEM> items = tree_.listChildren(root_);
        ASSERT_GE(items.size(), order.size() + 1);
        Texts shown;
        for (size_t i = 0; i < order.size(); ++i) {
            shown.push_back(tree_.itemText(items[i]));
            EXPECT_EQ(tree_.itemTag(items[i]), model_.workingProgram().assemblies[i].key.id);
        }
        EXPECT_EQ(shown, order);
        EXPECT_EQ(modelOrder(), order);
        EXPECT_EQ(tree_.itemText(items[order.size()]), nodetext::kGlobals);
        EXPECT_EQ(model_.setApartProgram(), setApart_);
    }

    ProjectModel model_ = sampleModel();
    EditHistory history_;
    std::optional<TreeMoves> moves_;
    int recorded_ = 0;
    ProgramSection setApart_;
};

const Texts kStart{"A1", "W2", "C3", "A4", "BBBBB5"};

const Text kAssembly = gbk("程序集");
const Text kWindowAssembly = gbk("窗口程序集");
const Text kClass = gbk("类");

Text report(const Text& movedKind, const Text& moved, const Text& targetKind, const Text& target) {
    return "[" + movedKind + gbk("]“") + moved + gbk("”  > >  [") + targetKind + gbk("]“") +
           target + gbk("”");
}

TEST_F(editing_win_test, a_selection_moves_as_one_block_and_a_group_node_in_it_is_named) {
    // A1 and A4 gathered last: one step, both still selected after it.
    ASSERT_TRUE(tree_.selectItems({top("A4"), top("A1")}, top("A4")));
    EXPECT_EQ(tree_.selectedItems(), (std::vector<HTREEITEM>{top("A1"), top("A4")}));
    EXPECT_TRUE(moves_->moveSelected(KeyMove::kLast));
    expectOrder({"W2", "C3", "BBBBB5", "A1", "A4"});
    EXPECT_EQ(recorded_, 1);
    EXPECT_EQ(tree_.selectedItems(), (std::vector<HTREEITEM>{top("A1"), top("A4")}));
    // With the globals' group node among them nothing moves, and the status bar names it.
    ASSERT_TRUE(tree_.selectItems({top("W2"), top(nodetext::kGlobals.gbk())}, top("W2")));
    EXPECT_FALSE(moves_->moveSelected(KeyMove::kUp));
    ASSERT_FALSE(tips_.empty());
    EXPECT_EQ(tips_.back(), gbk("“全局变量”不能移动：非程序集的项目移动并没有意义。"));
    expectOrder({"W2", "C3", "BBBBB5", "A1", "A4"});
    EXPECT_EQ(recorded_, 1);
    // A click elsewhere (the caret moved outside the selection) ends it.
    tree_.selectItem(top("C3"));
    EXPECT_EQ(tree_.selectedItems(), (std::vector<HTREEITEM>{top("C3")}));
}

TEST_F(editing_win_test, keyboard_moves_go_through_the_drag_rules_and_are_recorded) {
    tree_.expand(top("C3"));
    const auto item = [this](const Text& text) { return [this, text] { return top(text); }; };
    const struct {
        const char* what;
        std::function<HTREEITEM()> item;
        KeyMove direction;
        Texts order;
        Text tip;
    } rows[] = {
        {"the first up", item("A1"), KeyMove::kUp, kStart, edittext::kFirstItem},
        {"the last down", item("BBBBB5"), KeyMove::kDown, kStart, edittext::kLastItem},
        {"a class up",
         item("C3"),
         KeyMove::kUp,
         {"A1", "C3", "W2", "A4", "BBBBB5"},
         report(kClass, "C3", kWindowAssembly, "W2")},
        {"the window assembly down",
         item("W2"),
         KeyMove::kDown,
         {"A1", "C3", "A4", "W2", "BBBBB5"},
         report(kWindowAssembly, "W2", kAssembly, "A4")},
        {"the globals",
         item(nodetext::kGlobals),
         KeyMove::kUp,
         {"A1", "C3", "A4", "W2", "BBBBB5"},
         movetext::kNotProgramItem},
        // A sub goes through the sub rule, and C3's idList does not name its subs.
        {"a sub",
         [this] { return tree_.firstChild(top("C3")); },
         KeyMove::kDown,
         {"A1", "C3", "A4", "W2", "BBBBB5"},
         submovetext::kSubNotListed},
        {"the root",
         [this] { return root_; },
         KeyMove::kDown,
         {"A1", "C3", "A4", "W2", "BBBBB5"},
         movetext::kRootFixed},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        tips_.clear();
        ASSERT_TRUE(tree_.selectItem(row.item()));
        moves_->moveSelected(row.direction);
        EXPECT_EQ(tips_, std::vector<Text>{row.tip});
        expectOrder(row.order);
    }
    // The moved class kept its subs and its expanded state, and is the selected copy.
    EXPECT_EQ(wintest::childTexts(tree_, top("C3")), (Texts{"S1", "S2"}));
    EXPECT_TRUE(tree_.isExpanded(top("C3")));
    EXPECT_EQ(recorded_, 2);
    EXPECT_EQ(history_.undoCount(), 2u);

    // Nothing selected: a tip, no move.
    tips_.clear();
    TreeView_SelectItem(window_.tree(), nullptr);
    EXPECT_FALSE(moves_->moveSelected(KeyMove::kUp));
    EXPECT_EQ(tips_, std::vector<Text>{edittext::kNothingSelected});
}

TEST_F(editing_win_test, a_keyboard_move_is_the_drop_of_a_drag_onto_its_neighbour) {
    // Alt+Down on W2, and a drag of W2 onto the lower half of C3: the same model, tree and tip.
    ASSERT_TRUE(tree_.selectItem(top("W2")));
    ASSERT_TRUE(moves_->moveSelected(KeyMove::kDown));
    const ProgramSection byKey = model_.workingProgram();
    const std::vector<Text> keyTips = tips_;
    const Texts keyTree = wintest::childTexts(tree_, root_);

    reload();
    wintest::dragItem(tree_, top("W2"), top("C3"), Half::kLower);
    EXPECT_EQ(model_.workingProgram(), byKey);
    EXPECT_EQ(tips_, keyTips);
    EXPECT_EQ(wintest::childTexts(tree_, root_), keyTree);
    EXPECT_EQ(tree_.selectedItem(), top("W2"));
    EXPECT_EQ(history_.undoCount(), 1u);

    // The drop as the tree box reports it says whether the item moved: a second drop at the
    // same place changes nothing.
    reload();
    EXPECT_TRUE(moves_->drop(top("W2"), top("C3"), true));
    EXPECT_EQ(model_.workingProgram(), byKey);
    EXPECT_FALSE(moves_->drop(top("W2"), top("C3"), true));
    EXPECT_EQ(history_.undoCount(), 1u);
}

TEST_F(editing_win_test, undo_and_redo_reorder_the_nodes_as_the_model_and_select_the_item) {
    // A drag, a keyboard move, the sort (which rebuilds the tree), another drag.
    std::vector<Texts> orders{kStart};
    std::vector<Text> focus;  // the item each step is about; empty for the sort
    wintest::dragItem(tree_, top("BBBBB5"), root_, Half::kLower);
    orders.push_back(modelOrder());
    focus.push_back("BBBBB5");
    ASSERT_TRUE(tree_.selectItem(top("C3")));
    ASSERT_TRUE(moves_->moveSelected(KeyMove::kUp));
    orders.push_back(modelOrder());
    focus.push_back("C3");
    const OrderOutcome sort = decideSort(model_, {}, SortKey::kNameLength);
    ASSERT_TRUE(sort.step);
    ASSERT_TRUE(applyStep(model_, *sort.step, StepDirection::kForward));
    history_.record(*sort.step);
    root_ = fillTreeView(tree_, refreshProgramTree(model_).root);
    orders.push_back(modelOrder());
    focus.push_back("");
    wintest::dragItem(tree_, top("A1"), top("A4"), Half::kLower);
    orders.push_back(modelOrder());
    focus.push_back("A1");
    ASSERT_EQ(orders[2], (Texts{"BBBBB5", "A1", "C3", "W2", "A4"}));
    ASSERT_EQ(orders.back(), (Texts{"C3", "W2", "A4", "A1", "BBBBB5"}));
    ASSERT_EQ(history_.undoCount(), 4u);

    // An expanded item keeps its children and stays expanded through every step.
    tree_.expand(top("C3"));
    tree_.collapse(root_);
    for (size_t k = orders.size() - 1; k-- > 0;) {
        SCOPED_TRACE(testing::Message() << "undo to " << k);
        const EditStep* step = history_.undo(model_);
        ASSERT_NE(step, nullptr);
        ASSERT_TRUE(showStep(tree_, model_, *step, StepDirection::kBack));
        expectOrder(orders[k]);
        EXPECT_TRUE(tree_.isExpanded(root_));
        const Text selected = focus[k].empty() ? orders[k].front() : focus[k];
        EXPECT_EQ(tree_.itemText(tree_.selectedItem()), selected);
        EXPECT_EQ(wintest::childTexts(tree_, top("C3")), (Texts{"S1", "S2"}));
        EXPECT_TRUE(tree_.isExpanded(top("C3")));
    }
    EXPECT_FALSE(history_.modified());
    for (size_t k = 1; k < orders.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "redo to " << k);
        const EditStep* step = history_.redo(model_);
        ASSERT_NE(step, nullptr);
        ASSERT_TRUE(showStep(tree_, model_, *step, StepDirection::kForward));
        expectOrder(orders[k]);
        const Text selected = focus[k - 1].empty() ? orders[k].front() : focus[k - 1];
        EXPECT_EQ(tree_.itemText(tree_.selectedItem()), selected);
    }
    // The tree still moves as before: a drag after the redo steps.
    wintest::dragItem(tree_, top("W2"), root_, Half::kLower);
    expectOrder({"W2", "C3", "A4", "A1", "BBBBB5"});
}

TEST_F(editing_win_test, reordering_children_keeps_the_ones_after_and_refuses_a_short_list) {
    const Texts before = wintest::childTexts(tree_, root_);
    // More places than the root has children: nothing changes.
    const Reordering tooLong = Reordering::moveOne(before.size() + 1, 0, 1).value();
    EXPECT_FALSE(reorderChildren(tree_, root_, tooLong));
    EXPECT_EQ(wintest::childTexts(tree_, root_), before);

    const Reordering reversed = Reordering::fromSources({4, 3, 2, 1, 0}).value();
    ASSERT_TRUE(reorderChildren(tree_, root_, reversed));
    Texts expected = {"BBBBB5", "A4", "C3", "W2", "A1"};
    expected.insert(expected.end(), before.begin() + 5, before.end());
    EXPECT_EQ(wintest::childTexts(tree_, root_), expected);
    EXPECT_EQ(tree_.itemTag(top("C3")), 0x49000003u);
    EXPECT_EQ(tree_.itemTag(top(nodetext::kGlobals)), kGlobalGroupTag);
}

TEST_F(editing_win_test, reordering_children_that_share_tags_moves_each_item_with_its_tag) {
    // Two program items with one id, as a damaged file can have them, and the three groups
    // tagged 0: the items are told apart, not their tags.
    model_.workingProgram().assemblies[3].key.id = 0x09000001;  // A4 takes the id of A1
    root_ = fillTreeView(tree_, refreshProgramTree(model_).root);
    ASSERT_NE(root_, nullptr);
    const std::vector<HTREEITEM> before = tree_.listChildren(root_);
    std::vector<TreeNodeTag> tags;
    for (const HTREEITEM item : before)
        tags.push_back(tree_.itemTag(item));
    ASSERT_EQ(std::count(tags.begin(), tags.end(), 0x09000001u), 2);
    ASSERT_GE(std::count(tags.begin(), tags.end(), 0u), 3);

    std::vector<size_t> reversed(before.size());
    for (size_t i = 0; i < reversed.size(); ++i)
        reversed[i] = reversed.size() - 1 - i;
    ASSERT_TRUE(reorderChildren(tree_, root_, Reordering::fromSources(reversed).value()));
    const std::vector<HTREEITEM> after = tree_.listChildren(root_);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i], before[reversed[i]]) << "place " << i;
        EXPECT_EQ(tree_.itemTag(after[i]), tags[reversed[i]]) << "place " << i;
    }
}

// Whether a horizontal line of the colour, at least as long as a short label, is on screen
// in the tree.
bool lineOfColourShown(HWND tree, COLORREF colour) {
    UpdateWindow(tree);
    wintest::pumpMessages(30);
    RECT client{};
    GetClientRect(tree, &client);
    const int width = client.right;
    const int height = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC screen = GetDC(tree);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP picture = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const uint32_t*>(bits);
    const uint32_t wanted =
        (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    bool found = false;
    for (int y = 0; y < height && !found; ++y) {
        int run = 0;
        for (int x = 0; x < width && !found; ++x) {
            run = (pixels[y * width + x] & 0xFFFFFF) == wanted ? run + 1 : 0;
            found = run >= 10;
        }
    }
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(tree, screen);
    return found;
}

TEST_F(editing_win_test, no_insert_mark_stays_after_a_drop_or_a_refused_drop) {
    const COLORREF mark = RGB(255, 0, 255);
    tree_.setInsertMarkColor(mark);
    // The check sees a mark that is there, and none once it is removed.
    ASSERT_TRUE(tree_.setInsertMark(top("A4"), true));
    EXPECT_TRUE(lineOfColourShown(window_.tree(), mark));
    EXPECT_TRUE(tree_.setInsertMark(nullptr, false));
    EXPECT_FALSE(lineOfColourShown(window_.tree(), mark));
    EXPECT_EQ(wintest::childTexts(tree_, root_).size(), tree_.listChildren(root_).size());

    const int items = tree_.itemCount();
    wintest::dragItem(tree_, top("A1"), top("A4"), Half::kLower);
    expectOrder({"W2", "C3", "A4", "A1", "BBBBB5"});
    EXPECT_FALSE(lineOfColourShown(window_.tree(), mark));

    wintest::dragItem(tree_, top("W2"), top(nodetext::kGlobals), Half::kLower);
    EXPECT_EQ(tips_.back(), movetext::kNotProgramItem);
    expectOrder({"W2", "C3", "A4", "A1", "BBBBB5"});
    EXPECT_FALSE(lineOfColourShown(window_.tree(), mark));
    // The helper item that takes the mark away is gone again.
    EXPECT_EQ(tree_.itemCount(), items);
}

}  // namespace
}  // namespace ramulet
