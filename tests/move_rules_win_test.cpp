// The move rules on a real project model and a real tree box: every move is a drag with real
// mouse input, checked in the tree, in the model and in the status text.
#include "tree/win32/tree_moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/gbk_text.h"
#include "tree/tree_builder.h"
#include "tree/win32/tree_view_fill.h"
#include "win_ui_support.h"

namespace ramulet {
namespace {

using wintest::Half;
using Texts = std::vector<std::string>;

// Each text is passed through gbk so it compares equal to the text the tree box shows; kRootText
// also marks, in the drag table, a drop onto the root rather than onto a named item.
const Text kRootText = gbk("程序数据");
const Text kGlobalsText = gbk("全局变量");
const Text kStartWindow = gbk("启动窗口");
const Text kAssembly = gbk("程序集");
const Text kWindowAssembly = gbk("窗口程序集");
const Text kClass = gbk("类");

// The status tips a refused drag leaves; each refusal test expects the single tip it produces to
// be the whole of tips_.
const Text kRootNotMovable = gbk("根节点不能移动");
const Text kNotProgramItem = gbk("非程序集的项目移动并没有意义。");
const Text kAcrossLevels = gbk("暂不支持节点跨越式移动。");
const Text kBeyondEnd = gbk("啊哦~，移动出错了？");

// The move report: "[kind]“text”  > >  [kind]“text”", with full-width quotation marks.
Text report(const Text& movedKind, const Text& moved, const Text& targetKind, const Text& target) {
    // The two names are joined by "  > >  ", with two spaces on each side. For example,
    // report(kAssembly, "A1", kClass, "A3") is the tip for A1 dropped on the lower half of A3.
    return "[" + movedKind + gbk("]“") + moved + gbk("”  > >  [") + targetKind + gbk("]“") +
           target + gbk("”");
}

// Only the id and name are set, so records compare equal when these two match and every other
// field keeps its default.
AssemblyRecord assembly(ObjectId id, Text name) {
    AssemblyRecord record;
    record.key.id = id;
    record.name = std::move(name);
    return record;
}

// The owner id ties the sub to its assembly. S3 gets 0x49000003, A3's id, which
// a_moved_class_keeps_its_subs_in_tree_and_model checks is unchanged after A3 moves.
SubRecord sub(ObjectId id, ObjectId owner, Text name) {
    SubRecord record;
    record.key.id = id;
    record.ownerId = owner;
    record.name = std::move(name);
    return record;
}

// A1 (assembly), 启动窗口 (window assembly), A3 (class, with the sub S3), A4 (assembly), one
// global variable g1; A5 is marked to be set apart and X already is.
ProjectModel sampleModel() {
    // The mark on A5's id is read at refresh time: afterwards the set-apart list holds X then A5,
    // and the tree shows neither.
    ProjectModel model;
    ProgramSection& program = model.workingProgram();
    program.assemblies = {assembly(0x09000001, "A1"), assembly(0x19000002, kStartWindow),
                          assembly(0x49000003, "A3"), assembly(0x09000004, "A4"),
                          assembly(0x09000005, "A5")};
    program.subs = {sub(0x04000001, 0x49000003, "S3")};
    VariableRecord global;
    global.key.id = 0x05000001;
    global.name = "g1";
    program.globals = {global};
    model.itemMarks = {ItemMark{0x09000005, 2}};
    model.setApartProgram().assemblies = {assembly(0x09000009, "X")};
    return model;
}

class move_rules_win_test : public wintest::TreeBoxTest {
  protected:
    // moves_ is built only after the base class has made the tree box, because TreeMoves takes
    // tree_, model_, history_ and the tip sink. On a fatal failure it is never built.
    void SetUp() override {
        TreeBoxTest::SetUp();
        if (HasFatalFailure())
            return;
        // Built in place because TreeMoves is constructed from references that exist only once the
        // tree box is ready.
        moves_.emplace(tree_, model_, history_, tip());
        reload();
    }

    // A fresh model, refreshed into the tree as the program does after a load.
    void reload() {
        model_ = sampleModel();
        showModel(model_);
        // The set-apart list is taken after the refresh, so expectOrder can show that no drag
        // reached it.
        setApartAfterRefresh_ = model_.setApartProgram().assemblies;
        // Clears any tips left by the refresh or by an earlier row, then lets the tree box handle
        // its pending messages.
        tips_.clear();
        wintest::pumpMessages(20);
    }

    // The first five children of the root: the program items and "全局变量".
    Texts treeOrder() const {
        Texts texts = wintest::childTexts(tree_, root_);
        // Only the four shown program items and the globals group are compared; the root's later
        // children, such as resource groups, are cut off.
        texts.resize(5);
        return texts;
    }
    Texts modelOrder() const {
        Texts names;
        for (const AssemblyRecord& record : model_.workingProgram().assemblies)
            names.push_back(record.name);
        return names;
    }
    // Tree and model agree on the order of the program items.
    void expectOrder(const Texts& order) const {
        // The tree is expected to show the model's order with the globals group after it, because
        // no drag moves that group.
        Texts withGlobals = order;
        withGlobals.push_back(kGlobalsText);
        EXPECT_EQ(treeOrder(), withGlobals);
        EXPECT_EQ(modelOrder(), order);
        EXPECT_EQ(model_.setApartProgram().assemblies, setApartAfterRefresh_);
    }

    ProjectModel model_;
    EditHistory history_;
    // Left empty until SetUp, since TreeMoves cannot be built before the tree box exists.
    std::optional<TreeMoves> moves_;
    std::vector<AssemblyRecord> setApartAfterRefresh_;
};

// A5 is absent because the refresh sets it apart.
const Texts kStartOrder{"A1", kStartWindow, "A3", "A4"};

TEST_F(move_rules_win_test, set_apart_items_are_not_shown) {
    expectOrder(kStartOrder);
    ASSERT_EQ(setApartAfterRefresh_.size(), 2u);
    EXPECT_EQ(setApartAfterRefresh_[0].name, "X");
    EXPECT_EQ(setApartAfterRefresh_[1].name, "A5");
    for (HTREEITEM item : tree_.listDescendants(root_)) {
        EXPECT_NE(tree_.itemText(item), "A5");
        EXPECT_NE(tree_.itemText(item), "X");
    }
}

TEST_F(move_rules_win_test, each_row_of_the_move_table_is_a_real_drag) {
    struct Row {
        const char* what;
        Text dragged;
        Text target;  // kRootText for the root
        Half half;
        Texts order;
        Text tip;
    };
    // On an upper half, the dragged item goes after the item above the target. That is why the
    // second row's tip names the window assembly. A drop on the root puts the item first and names
    // A1 as the target.
    const Row rows[] = {
        {"A1 onto the lower half of A3",
         "A1",
         "A3",
         Half::kLower,
         {kStartWindow, "A3", "A1", "A4"},
         report(kAssembly, "A1", kClass, "A3")},
        {"A1 onto the upper half of A3 goes after the item above",
         "A1",
         "A3",
         Half::kUpper,
         {kStartWindow, "A1", "A3", "A4"},
         report(kAssembly, "A1", kWindowAssembly, kStartWindow)},
        {"A4 onto the upper half of the window assembly",
         "A4",
         kStartWindow,
         Half::kUpper,
         {"A1", "A4", kStartWindow, "A3"},
         report(kAssembly, "A4", kWindowAssembly, kStartWindow)},
        {"A3 onto the root goes first",
         "A3",
         kRootText,
         Half::kLower,
         {"A3", "A1", kStartWindow, "A4"},
         report(kClass, "A3", kAssembly, "A1")},
        {"the window assembly onto the upper half of the globals goes last",
         kStartWindow,
         kGlobalsText,
         Half::kUpper,
         {"A1", "A3", "A4", kStartWindow},
         report(kWindowAssembly, kStartWindow, kAssembly, "A4")},
        {"the class upward onto the lower half of A1",
         "A3",
         "A1",
         Half::kLower,
         {"A1", "A3", kStartWindow, "A4"},
         report(kClass, "A3", kAssembly, "A1")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        reload();
        const HTREEITEM dragged = top(row.dragged);
        const HTREEITEM target = row.target == kRootText ? root_ : top(row.target);
        // The tag is read before the drag so the moved node can be checked against it afterwards.
        const TreeNodeTag tag = tree_.itemTag(dragged);
        wintest::dragItem(tree_, dragged, target, row.half);

        expectOrder(row.order);
        EXPECT_EQ(tips_, std::vector<Text>{row.tip});
        EXPECT_FALSE(drag_.dragging);
        // The moved node keeps its tag and is the selected copy; the record went whole.
        const HTREEITEM moved = top(row.dragged);
        EXPECT_EQ(tree_.itemTag(moved), tag);
        EXPECT_EQ(tree_.selectedItem(), moved);
        // The record's id equals the node's tag, showing the whole record moved with its id.
        for (const AssemblyRecord& record : model_.workingProgram().assemblies) {
            if (record.name == row.dragged) {
                EXPECT_EQ(record.key.id, tag);
            }
        }
    }
}

TEST_F(move_rules_win_test, a_moved_class_keeps_its_subs_in_tree_and_model) {
    // A3 is expanded first so the test can check that the moved copy is still expanded and still
    // shows S3.
    tree_.expand(top("A3"));
    wintest::pumpMessages(20);
    wintest::dragItem(tree_, top("A3"), top("A4"), Half::kLower);
    expectOrder({"A1", kStartWindow, "A4", "A3"});
    EXPECT_EQ(wintest::childTexts(tree_, top("A3")), Texts{"S3"});
    EXPECT_TRUE(tree_.isExpanded(top("A3")));
    ASSERT_EQ(model_.workingProgram().subs.size(), 1u);
    EXPECT_EQ(model_.workingProgram().subs[0].ownerId, 0x49000003u);
}

TEST_F(move_rules_win_test, refused_drops_leave_tree_and_model_alone) {
    tree_.expand(top("A3"));
    tree_.expand(top(kGlobalsText));
    wintest::pumpMessages(20);
    // The sub and global handles are taken only after both parents are expanded and their messages
    // have been handled.
    const HTREEITEM subOfA3 = child(top("A3"), "S3");
    const HTREEITEM global = child(top(kGlobalsText), "g1");
    const struct {
        const char* what;
        HTREEITEM dragged;
        HTREEITEM target;
        Half half;
        Text tip;
    } rows[] = {
        {"onto the lower half of the globals", top(kStartWindow), top(kGlobalsText), Half::kLower,
         kNotProgramItem},
        {"onto a sub without children", top(kStartWindow), subOfA3, Half::kUpper, kAcrossLevels},
        {"onto a global variable", top("A1"), global, Half::kLower, kAcrossLevels},
    };
    // No reload between rows: every row expects nothing to change, and expectOrder checks the tree
    // and the model both times.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        tips_.clear();
        wintest::dragItem(tree_, row.dragged, row.target, row.half);
        EXPECT_EQ(tips_, std::vector<Text>{row.tip});
        expectOrder(kStartOrder);
        EXPECT_FALSE(drag_.dragging);
    }
}

TEST_F(move_rules_win_test, a_target_beyond_the_assembly_list_is_refused) {
    // The tree shows four program items, the model now holds three.
    model_.workingProgram().assemblies.pop_back();
    wintest::dragItem(tree_, top("A1"), top("A4"), Half::kLower);
    EXPECT_EQ(tips_, std::vector<Text>{kBeyondEnd});
    EXPECT_EQ(modelOrder(), (Texts{"A1", kStartWindow, "A3"}));
    // A refused move leaves the tree untouched, A4 included.
    EXPECT_EQ(treeOrder(), (Texts{"A1", kStartWindow, "A3", "A4", kGlobalsText}));
}

// A sub starts a drag too, but only its own assembly takes it; a group's item only its group.
TEST_F(move_rules_win_test, drags_start_only_on_program_items_and_subs) {
    tree_.expand(top("A3"));
    tree_.expand(top(kGlobalsText));
    wintest::pumpMessages(20);
    const struct {
        const char* what;
        HTREEITEM dragged;
        Text tip;
    } rows[] = {
        {"the root", root_, kRootNotMovable},
        {"a sub, dropped outside its assembly", child(top("A3"), "S3"), kAcrossLevels},
        {"a global variable, dropped outside its group", child(top(kGlobalsText), "g1"),
         kAcrossLevels},
        {"the globals group", top(kGlobalsText), kNotProgramItem},
        {"a resource group", tree_.listChildren(root_).back(), kNotProgramItem},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        tips_.clear();
        // Every drag ends on the lower half of A4. For S3 that is outside its own assembly, and
        // for g1 it is outside its group.
        wintest::dragItem(tree_, row.dragged, top("A4"), Half::kLower);
        EXPECT_EQ(tips_, std::vector<Text>{row.tip});
        EXPECT_FALSE(drag_.dragging);
        expectOrder(kStartOrder);
    }
}

// Each drop would leave the item where it already stands. A1 on the upper half of the window
// assembly goes after the item above, which is A1 itself; the window assembly on the lower half of
// A1 lands after A1, where it already is.
TEST_F(move_rules_win_test, drops_already_in_place_never_reach_the_model) {
    const struct {
        Text dragged;
        Text target;
        Half half;
    } rows[] = {
        {"A1", kStartWindow, Half::kUpper},
        {kStartWindow, "A1", Half::kLower},
        {"A3", "A3", Half::kLower},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dragged + " onto " + row.target);
        wintest::dragItem(tree_, top(row.dragged), top(row.target), row.half);
        // Not even a tip is shown: such a drop ends before any move is reported.
        EXPECT_TRUE(tips_.empty());
        expectOrder(kStartOrder);
    }
}

// Start A1, W, A3, A4, where W is the window assembly. A1 after A4 gives W, A3, A4, A1. A4 on the
// root goes first: A4, W, A3, A1. A3 on the upper half of W goes after the item above W, A4: A4,
// A3, W, A1.
TEST_F(move_rules_win_test, moves_in_a_row_keep_tree_and_model_equal) {
    wintest::dragItem(tree_, top("A1"), top("A4"), Half::kLower);
    wintest::dragItem(tree_, top("A4"), root_, Half::kUpper);
    wintest::dragItem(tree_, top("A3"), top(kStartWindow), Half::kUpper);
    expectOrder({"A4", "A3", kStartWindow, "A1"});
    EXPECT_EQ(tips_.size(), 3u);

    // A refresh shows the model's order.
    root_ = fillTreeView(tree_, refreshProgramTree(model_).root);
    expectOrder({"A4", "A3", kStartWindow, "A1"});
}

}  // namespace
}  // namespace ramulet
