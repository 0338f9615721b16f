// Moving subs within their assembly on a real tree box and a real project model: drags with
// real mouse input, keyboard moves, the sort of one assembly's subs, and undo and redo shown by
// reordering the assembly's children without rebuilding the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fixtures/gbk_text.h"
#include "fixtures/program_records.h"
#include "tree/history/edit_texts.h"
#include "tree/item_kinds.h"
#include "tree/order/move_texts.h"
#include "tree/order/order_engine.h"
#include "tree/order/sub_move_texts.h"
#include "tree/sub_order.h"
#include "tree/tree_builder.h"
#include "tree/win32/tree_moves.h"
#include "tree/win32/tree_reorder.h"
#include "tree/win32/tree_view_fill.h"
#include "win_ui_support.h"

namespace ramulet {
namespace {

using wintest::Half;
using Texts = std::vector<std::string>;

constexpr ObjectId kA1 = 0x09000001, kC2 = 0x49000002, kW3 = 0x19000003, kHidden = 0x09000009;

// A1 with two subs its idList does not name; the class C2 with four subs, shown in its
// idList's order (ccc a dddd bb), which is not the table's; the window assembly W3 with w1 and
// w2; the globals. "hidden" and its sub are set apart.
ProjectModel subModel() {
    ProjectModel model;
    ProgramSection& program = model.workingProgram();
    const auto id = [](ObjectId sub) { return static_cast<int32_t>(sub); };
    program.assemblies = {
        fixtureAssembly(kA1, "A1"),
        fixtureAssembly(kC2, "C2",
                        {id(0x04000023), id(0x04000021), id(0x04000024), id(0x04000022)}),
        fixtureAssembly(kW3, "W3", {id(0x04000031), id(0x04000032)}, 1),
    };
    program.subs = {
        fixtureSub(0x04000021, kC2, "a"),  fixtureSub(0x04000011, kA1, "u1"),
        fixtureSub(0x04000022, kC2, "bb"), fixtureSub(0x04000023, kC2, "ccc"),
        fixtureSub(0x04000031, kW3, "w1"), fixtureSub(0x04000024, kC2, "dddd"),
        fixtureSub(0x04000012, kA1, "u2"), fixtureSub(0x04000032, kW3, "w2"),
    };
    program.globals = {fixtureVariable(0x05000001, 0x80000002, "g1")};
    ProgramSection& apart = model.setApartProgram();
    apart.assemblies = {fixtureAssembly(kHidden, "hidden", {id(0x04000099)})};
    apart.subs = {fixtureSub(0x04000099, kHidden, "x1")};
    return model;
}

const Texts kC2Start{"ccc", "a", "dddd", "bb"};

const Text kSubKind = gbk("子程序或方法");

Text report(const Text& moved, const Text& target) {
    return "[" + kSubKind + gbk("]“") + moved + gbk("”  > >  [") + kSubKind + gbk("]“") + target +
           gbk("”");
}

class sub_editing_win_test : public wintest::TreeBoxTest {
  protected:
    void SetUp() override {
        TreeBoxTest::SetUp();
        if (HasFatalFailure())
            return;
        moves_.emplace(tree_, model_, history_, tip(), [this] { ++recorded_; });
        reload();
    }

    // A fresh model and history, shown as after a load, with every program item expanded.
    void reload() {
        model_ = subModel();
        history_.reset();
        showModel(model_);
        setApart_ = model_.setApartProgram();
        for (const char* item : {"A1", "C2", "W3"})
            tree_.expand(top(item));
        tree_.expand(top(nodetext::kGlobals));
        wintest::pumpMessages(20);
        tips_.clear();
        recorded_ = 0;
    }

    HTREEITEM sub(const Text& item, const Text& text) const { return child(top(item), text); }

    size_t assemblyIndex(ObjectId id) const {
        const auto& list = model_.workingProgram().assemblies;
        return static_cast<size_t>(
            std::find_if(list.begin(), list.end(), [&](const auto& a) { return a.key.id == id; }) -
            list.begin());
    }
    // The names of the subs the model shows under an assembly.
    Texts shownNames(ObjectId assembly) const {
        Texts names;
        for (const size_t s : shownSubsOf(model_.workingProgram(), assemblyIndex(assembly)))
            names.push_back(model_.workingProgram().subs[s].name);
        return names;
    }
    // Tree and model show the subs of the item in this order, the nodes' tags still name the
    // subs, and what is set apart was never touched.
    void expectSubs(const Text& item, ObjectId id, const Texts& order) const {
        EXPECT_EQ(wintest::childTexts(tree_, top(item)), order) << item;
        EXPECT_EQ(shownNames(id), order) << item;
        EXPECT_TRUE(showsList(tree_, top(item), model_,
                              {OrderScope::Kind::kSubsOfAssembly, assemblyIndex(id)}))
            << item;
        EXPECT_EQ(model_.setApartProgram(), setApart_);
    }
    Texts topOrder() const {
        Texts texts = wintest::childTexts(tree_, root_);
        texts.resize(model_.workingProgram().assemblies.size());
        return texts;
    }
    // Shows a step just taken back or made again, as the window does.
    bool show(const EditStep& step, StepDirection direction) {
        return showStep(tree_, model_, step, direction);
    }

    ProjectModel model_ = subModel();
    EditHistory history_;
    std::optional<TreeMoves> moves_;
    int recorded_ = 0;
    ProgramSection setApart_;
};

TEST_F(sub_editing_win_test, sub_drags_follow_the_rules_of_a_top_level_move_one_level_down) {
    struct Row {
        const char* what;
        Text dragged;  // a sub of C2, or of A1 when it starts with "u"
        std::function<HTREEITEM()> target;
        Half half;
        Texts order;  // C2's subs afterwards
        Text tip;     // none for a drop that changes nothing
    };
    const auto c2 = [this](const Text& text) { return [this, text] { return sub("C2", text); }; };
    const Row rows[] = {
        {"down, onto the lower half",
         "ccc",
         c2("dddd"),
         Half::kLower,
         {"a", "dddd", "ccc", "bb"},
         report("ccc", "dddd")},
        {"down, onto the upper half: after the sub above",
         "ccc",
         c2("bb"),
         Half::kUpper,
         {"a", "dddd", "ccc", "bb"},
         report("ccc", "dddd")},
        {"up, onto the upper half",
         "bb",
         c2("a"),
         Half::kUpper,
         {"ccc", "bb", "a", "dddd"},
         report("bb", "a")},
        {"up, onto the lower half",
         "bb",
         c2("ccc"),
         Half::kLower,
         {"ccc", "bb", "a", "dddd"},
         report("bb", "ccc")},
        {"onto its assembly's node: first",
         "dddd",
         [this] { return top("C2"); },
         Half::kLower,
         {"dddd", "ccc", "a", "bb"},
         report("dddd", "ccc")},
        {"onto its assembly's node while first",
         "ccc",
         [this] { return top("C2"); },
         Half::kUpper,
         kC2Start,
         {}},
        {"onto the upper half of the next sub", "ccc", c2("a"), Half::kUpper, kC2Start, {}},
        {"onto the lower half of the sub above", "dddd", c2("a"), Half::kLower, kC2Start, {}},
        {"onto another assembly's sub", "a", [this] { return sub("W3", "w1"); }, Half::kUpper,
         kC2Start, movetext::kCrossLevel},
        {"onto another program item", "a", [this] { return top("W3"); }, Half::kLower, kC2Start,
         movetext::kCrossLevel},
        {"onto the root", "bb", [this] { return root_; }, Half::kLower, kC2Start,
         movetext::kCrossLevel},
        {"onto the globals", "a", [this] { return top(nodetext::kGlobals); }, Half::kUpper,
         kC2Start, movetext::kCrossLevel},
        {"onto a global variable", "a", [this] { return sub(nodetext::kGlobals, "g1"); },
         Half::kLower, kC2Start, movetext::kCrossLevel},
        {"a sub its idList does not name", "u1", [this] { return sub("A1", "u2"); }, Half::kLower,
         kC2Start, submovetext::kSubNotListed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        reload();
        const Text item = row.dragged[0] == 'u' ? "A1" : "C2";
        const HTREEITEM dragged = sub(item, row.dragged);
        const TreeNodeTag tag = tree_.itemTag(dragged);
        const Texts topBefore = topOrder();
        wintest::dragItem(tree_, dragged, row.target(), row.half);

        EXPECT_FALSE(drag_.dragging);
        expectSubs("C2", kC2, row.order);
        expectSubs("A1", kA1, {"u1", "u2"});
        expectSubs("W3", kW3, {"w1", "w2"});
        EXPECT_EQ(topOrder(), topBefore);
        const bool moved = row.order != kC2Start;
        EXPECT_EQ(tips_, row.tip.empty() ? std::vector<Text>{} : std::vector<Text>{row.tip});
        EXPECT_EQ(recorded_, moved ? 1 : 0);
        EXPECT_EQ(history_.modified(), moved);
        if (moved) {
            // The moved node is the selected copy and keeps its tag; the step says the same.
            EXPECT_EQ(tree_.selectedItem(), sub(item, row.dragged));
            EXPECT_EQ(tree_.itemTag(tree_.selectedItem()), tag);
            const EditStep* step = history_.undo(model_);
            ASSERT_NE(step, nullptr);
            EXPECT_EQ(step->report, row.tip);
            EXPECT_EQ(step->scope, (OrderScope{OrderScope::Kind::kSubsOfAssembly, 1}));
            EXPECT_EQ(shownNames(kC2), kC2Start);
        }
    }
}

TEST_F(sub_editing_win_test, keyboard_moves_of_a_sub_stay_in_its_assembly) {
    const auto c2 = [this](const Text& text) { return [this, text] { return sub("C2", text); }; };
    const struct {
        const char* what;
        std::function<HTREEITEM()> item;
        KeyMove direction;
        Texts order;
        Text tip;
    } rows[] = {
        {"the first up", c2("ccc"), KeyMove::kUp, kC2Start, submovetext::kFirstSub},
        {"the last down", c2("bb"), KeyMove::kDown, kC2Start, submovetext::kLastSub},
        {"a middle one up", c2("a"), KeyMove::kUp, {"a", "ccc", "dddd", "bb"}, report("a", "ccc")},
        {"a middle one down",
         c2("ccc"),
         KeyMove::kDown,
         {"a", "dddd", "ccc", "bb"},
         report("ccc", "dddd")},
        {"down to the end",
         c2("ccc"),
         KeyMove::kDown,
         {"a", "dddd", "bb", "ccc"},
         report("ccc", "bb")},
        {"the last down again",
         c2("ccc"),
         KeyMove::kDown,
         {"a", "dddd", "bb", "ccc"},
         submovetext::kLastSub},
        {"a sub its idList does not name",
         [this] { return sub("A1", "u1"); },
         KeyMove::kDown,
         {"a", "dddd", "bb", "ccc"},
         submovetext::kSubNotListed},
    };
    int moves = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        tips_.clear();
        const HTREEITEM item = row.item();
        const Text text = tree_.itemText(item);
        ASSERT_TRUE(tree_.selectItem(item));
        const bool moving = row.tip.front() == '[';
        // The context menu's entry is enabled exactly where the move is made.
        EXPECT_EQ(moves_->canMoveSelected(row.direction), moving);
        EXPECT_EQ(moves_->moveSelected(row.direction), moving);
        EXPECT_EQ(tips_, std::vector<Text>{row.tip});
        expectSubs("C2", kC2, row.order);
        expectSubs("A1", kA1, {"u1", "u2"});
        moves += moving ? 1 : 0;
        EXPECT_EQ(recorded_, moves);
        if (moving) {
            EXPECT_EQ(tree_.itemText(tree_.selectedItem()), text);
        }
    }
    EXPECT_EQ(topOrder(), (Texts{"A1", "C2", "W3"}));

    // Alt+Down is the drop of a drag onto the lower half of the sub below.
    reload();
    ASSERT_TRUE(tree_.selectItem(sub("C2", "a")));
    ASSERT_TRUE(moves_->moveSelected(KeyMove::kDown));
    const ProgramSection byKey = model_.workingProgram();
    const std::vector<Text> keyTips = tips_;
    reload();
    wintest::dragItem(tree_, sub("C2", "a"), sub("C2", "dddd"), Half::kLower);
    EXPECT_EQ(model_.workingProgram(), byKey);
    EXPECT_EQ(tips_, keyTips);
}

TEST_F(sub_editing_win_test, undo_and_redo_of_sub_steps_reorder_nodes_in_place) {
    // A sub drag, a sub keyboard move, the sort of C2's subs, a drag that puts C2 first (the
    // assembly's place changes under the earlier steps), and a drag in W3.
    struct State {
        Texts top, c2, w3;
        Text selected;
    };
    const auto state = [this](const Text& selected) {
        return State{topOrder(), shownNames(kC2), shownNames(kW3), selected};
    };
    std::vector<State> states{state("")};
    wintest::dragItem(tree_, sub("C2", "ccc"), sub("C2", "dddd"), Half::kLower);
    states.push_back(state("ccc"));
    ASSERT_TRUE(tree_.selectItem(sub("C2", "bb")));
    ASSERT_TRUE(moves_->moveSelected(KeyMove::kUp));
    states.push_back(state("bb"));
    ASSERT_TRUE(tree_.selectItem(top("C2")));
    ASSERT_TRUE(moves_->sortList(tree_.selectedItem(), SortKey::kNameLength));
    EXPECT_EQ(tips_.back(), history_.stepsInEffect().back().report);
    states.push_back(state("C2"));
    wintest::dragItem(tree_, top("C2"), root_, Half::kLower);
    states.push_back(state("C2"));
    wintest::dragItem(tree_, sub("W3", "w2"), top("W3"), Half::kLower);
    states.push_back(state("w2"));
    ASSERT_EQ(states[3].c2, (Texts{"a", "bb", "ccc", "dddd"}));
    ASSERT_EQ(states.back().top, (Texts{"C2", "A1", "W3"}));
    ASSERT_EQ(states.back().w3, (Texts{"w2", "w1"}));
    ASSERT_EQ(history_.undoCount(), 5u);
    EXPECT_EQ(recorded_, 5);  // every change recorded says so, the sort included

    // From here on no node is made or deleted: every step is shown by reordering.
    const std::vector<HTREEITEM> nodesBefore = tree_.listDescendants(root_);
    const std::set<HTREEITEM> nodes(nodesBefore.begin(), nodesBefore.end());
    const auto expectState = [&](const State& s) {
        EXPECT_EQ(topOrder(), s.top);
        expectSubs("C2", kC2, s.c2);
        expectSubs("W3", kW3, s.w3);
        EXPECT_TRUE(tree_.isExpanded(root_));
        if (!s.selected.empty()) {
            EXPECT_EQ(tree_.itemText(tree_.selectedItem()), s.selected);
        }
        const std::vector<HTREEITEM> now = tree_.listDescendants(root_);
        EXPECT_EQ(std::set<HTREEITEM>(now.begin(), now.end()), nodes);
    };
    tree_.collapse(top("C2"));
    tree_.collapse(root_);
    for (size_t k = states.size() - 1; k-- > 0;) {
        SCOPED_TRACE(testing::Message() << "undo to " << k);
        const EditStep* step = history_.undo(model_);
        ASSERT_NE(step, nullptr);
        ASSERT_TRUE(show(*step, StepDirection::kBack));
        State expected = states[k];
        expected.selected = states[k + 1].selected;  // the item the step is about
        expectState(expected);
    }
    EXPECT_FALSE(history_.modified());
    EXPECT_EQ(model_.workingProgram(), subModel().workingProgram());
    for (size_t k = 1; k < states.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "redo to " << k);
        tree_.collapse(top("C2"));
        const EditStep* step = history_.redo(model_);
        ASSERT_NE(step, nullptr);
        ASSERT_TRUE(show(*step, StepDirection::kForward));
        expectState(states[k]);
        // A sub moved is scrolled into view, a sort opens its assembly.
        if (k <= 3) {
            EXPECT_TRUE(tree_.isExpanded(top("C2")));
        }
    }

    // A tree that no longer shows the model's subs is not reordered: the caller rebuilds.
    const EditStep* step = history_.undo(model_);
    ASSERT_NE(step, nullptr);
    tree_.deleteItem(sub("W3", "w1"));
    EXPECT_FALSE(show(*step, StepDirection::kBack));
}

TEST_F(sub_editing_win_test, the_sub_sort_applies_to_a_program_item_and_says_what_it_did) {
    const struct {
        const char* what;
        std::function<HTREEITEM()> item;
        bool applies;
    } rows[] = {
        {"a class with four subs", [this] { return top("C2"); }, true},
        {"a window assembly with two", [this] { return top("W3"); }, true},
        {"an assembly whose subs its idList does not name", [this] { return top("A1"); }, true},
        {"a sub", [this] { return sub("C2", "a"); }, false},
        {"the globals, one of them", [this] { return top(nodetext::kGlobals); }, false},
        {"the root, whose program items sort too", [this] { return root_; }, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(tree_.selectItem(row.item()));
        EXPECT_EQ(moves_->canSortList(tree_.selectedItem()), row.applies);
    }
    TreeView_SelectItem(window_.tree(), nullptr);
    EXPECT_FALSE(moves_->canSortList(tree_.selectedItem()));

    // Refused: the model and the history stay as they were.
    const auto sortSelected = [&](const Text& item) {
        tips_.clear();
        EXPECT_TRUE(tree_.selectItem(top(item)));
        return moves_->sortList(tree_.selectedItem(), SortKey::kNameLength);
    };
    EXPECT_FALSE(sortSelected("A1"));
    EXPECT_EQ(tips_, std::vector<Text>{submovetext::kSortNotListed});
    // The one global variable is a list in order already.
    EXPECT_FALSE(sortSelected(nodetext::kGlobals));
    EXPECT_EQ(tips_, std::vector<Text>{gbk("全局变量已按名称长度排序，顺序没有变化。")});
    EXPECT_EQ(model_.workingProgram(), subModel().workingProgram());
    EXPECT_FALSE(history_.canUndo());

    // Sorted once, one step, shown by the tree at once; a second time, nothing changes and the
    // tip says so.
    ASSERT_TRUE(sortSelected("C2"));
    const Text sortedText = gbk("子程序已按名称长度排序：[类]“C2”");
    EXPECT_EQ(tips_, std::vector<Text>{sortedText});
    EXPECT_EQ(shownNames(kC2), (Texts{"a", "bb", "ccc", "dddd"}));
    expectSubs("C2", kC2, {"a", "bb", "ccc", "dddd"});
    EXPECT_EQ(tree_.selectedItem(), top("C2"));
    EXPECT_FALSE(sortSelected("C2"));
    EXPECT_EQ(tips_, std::vector<Text>{sortedText + gbk("，顺序没有变化。")});
    EXPECT_EQ(history_.undoCount(), 1u);
}

}  // namespace
}  // namespace ramulet
