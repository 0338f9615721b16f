// The top-level program items as a list of the order engine: drops among the root's children
// (the group nodes after the items included), how a drop is normalised or why it is refused, the
// drag rule at the root, the automatic sort by name length, kinds and the move report.
#include <gtest/gtest.h>

#include "fixtures/gbk_text.h"
#include "tests/order_test_support.h"
#include "tree/history/edit_texts.h"
#include "tree/item_kinds.h"
#include "tree/order/list_kinds.h"
#include "tree/order/list_source.h"
#include "tree/order/move_texts.h"
#include "tree/order/node_lists.h"
#include "tree/order/order_engine.h"
#include "tree/tree_builder.h"

namespace ramulet {
namespace {

using ordertest::at;
using ordertest::dropAt;
using ordertest::modelOf;
using ordertest::siblingsAt;
using Result = OrderOutcome::Result;

std::vector<AssemblyRecord> assemblies(std::initializer_list<const char*> names) {
    std::vector<AssemblyRecord> list;
    ObjectId id = 0x09000001;
    for (const char* n : names) {
        AssemblyRecord a;
        a.key.id = id++;
        a.name = n;
        list.push_back(a);
    }
    return list;
}

Text order(const std::vector<AssemblyRecord>& list) {
    Text out;
    for (const AssemblyRecord& a : list)
        out += (out.empty() ? "" : " ") + a.name;
    return out;
}

// A1 (assembly), A2 (window assembly), A3 (class), A4 (assembly), then the group of global
// variables: the root's first five children.
ProjectModel fourItems() {
    ProgramSection p;
    p.assemblies = assemblies({"A1", "A2", "A3", "A4"});
    p.assemblies[1].key.id = 0x19000002;
    p.assemblies[2].key.id = 0x49000003;
    VariableRecord g;
    g.key.id = 0x05000001;
    g.name = "g";
    p.globals = {g};
    return modelOf(p);
}

// Every drop among the root's children, as the tree box and the command line ask it: where the
// node goes, how the model follows, which sibling the report names, or why it is refused.
TEST(program_items_test, top_level_drops_match_the_tree) {
    struct Case {
        const char* what;
        std::initializer_list<int> from, to;
        bool after;
        Result result;
        const char* order;
        const char* reportTarget;  // when moved
        int treeTo;                // where the tree puts the node, when moved
        bool treeAfter;
        std::optional<MoveRefusal> refusal;
    };
    const std::optional<MoveRefusal> none;
    // clang-format off
    const Case cases[] = {
        {"after a later item", {1}, {3}, true, Result::kChanged, "A2 A3 A1 A4", "A3", 3, true, none},
        {"down before an item: after the one above", {1}, {3}, false, Result::kChanged,
         "A2 A1 A3 A4", "A2", 2, true, none},
        {"up before an item", {4}, {2}, false, Result::kChanged, "A1 A4 A2 A3", "A2", 2, false, none},
        {"up after an item", {4}, {1}, true, Result::kChanged, "A1 A4 A2 A3", "A1", 1, true, none},
        {"down before the group: after the last item", {2}, {5}, false, Result::kChanged,
         "A1 A3 A4 A2", "A4", 4, true, none},
        {"onto the root: first", {3}, {}, false, Result::kChanged, "A3 A1 A2 A4", "A1", 1, false,
         none},
        {"onto the root, lower half", {3}, {}, true, Result::kChanged, "A3 A1 A2 A4", "A1", 1,
         false, none},
        {"after the last", {1}, {4}, true, Result::kChanged, "A2 A3 A4 A1", "A4", 4, true, none},
        {"after the next", {1}, {2}, true, Result::kChanged, "A2 A1 A3 A4", "A2", 2, true, none},
        {"up before the first", {3}, {1}, false, Result::kChanged, "A3 A1 A2 A4", "A1", 1, false,
         none},
        {"the last before the first", {4}, {1}, false, Result::kChanged, "A4 A1 A2 A3", "A1", 1,
         false, none},
        {"down after the last", {2}, {4}, true, Result::kChanged, "A1 A3 A4 A2", "A4", 4, true,
         none},
        {"before the item below, again", {2}, {3}, false, Result::kUnchanged, "A1 A2 A3 A4",
         nullptr, 0, false, none},
        {"after the group", {2}, {5}, true, Result::kRefused, "A1 A2 A3 A4", nullptr, 0, false,
         MoveRefusal::kNotProgramItem},
        {"the group dragged", {5}, {1}, false, Result::kRefused, "A1 A2 A3 A4", nullptr, 0, false,
         MoveRefusal::kNotProgramItem},
        {"onto the item itself", {2}, {2}, false, Result::kUnchanged, "A1 A2 A3 A4", nullptr, 0,
         false, none},
        {"before the next item", {1}, {2}, false, Result::kUnchanged, "A1 A2 A3 A4", nullptr, 0,
         false, none},
        {"after the item above", {2}, {1}, true, Result::kUnchanged, "A1 A2 A3 A4", nullptr, 0,
         false, none},
        {"the first onto the root", {1}, {}, false, Result::kUnchanged, "A1 A2 A3 A4", nullptr, 0,
         false, none},
        {"another level", {2}, {5, 1}, false, Result::kRefused, "A1 A2 A3 A4", nullptr, 0, false,
         MoveRefusal::kCrossLevel},
        {"the group's item", {5, 1}, {1}, false, Result::kRefused, "A1 A2 A3 A4", nullptr, 0,
         false, MoveRefusal::kCrossLevel},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectModel model = fourItems();
        const OrderOutcome outcome = dropAt(model, c.from, c.to, c.after);
        ASSERT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.refusal, c.refusal);
        if (c.refusal) {
            EXPECT_EQ(outcome.report, refusalText(*c.refusal).gbk());
        }
        if (outcome.step) {
            ASSERT_TRUE(applyStep(model, *outcome.step, StepDirection::kForward));
            EXPECT_EQ(outcome.to, c.treeTo);
            EXPECT_EQ(outcome.after, c.treeAfter);
            EXPECT_NE(outcome.report.find(gbk("“") + c.reportTarget + gbk("”")), Text::npos);
            EXPECT_EQ(outcome.step->report, outcome.report);
        }
        EXPECT_EQ(order(model.workingProgram().assemblies), c.order);
    }
    // Positions the tree does not have: refused as a drop without siblings.
    const ProjectModel model = fourItems();
    const std::optional<OrderList> list = orderList(model, {});
    ASSERT_TRUE(list);
    using Target = ListDrop::Target;
    for (const ListDrop drop :
         {ListDrop{2, Target::Sibling, 7, false, 6}, ListDrop{0, Target::Sibling, 2, false, 6},
          ListDrop{7, Target::Sibling, 2, false, 6}}) {
        EXPECT_EQ(decideMove(*list, drop).refusal, MoveRefusal::kNoSuchPosition) << drop.from;
    }
}

TEST(program_items_test, drags_start_only_on_program_items_at_the_root) {
    ProjectModel model = fourItems();
    model.workingProgram().assemblies.push_back(assemblies({"S"})[0]);
    model.workingProgram().assemblies.back().key.id = 0x04000009;  // a record of a sub's kind
    const struct {
        std::initializer_list<int> path;
        std::optional<MoveRefusal> refusal;
    } rows[] = {
        {{}, MoveRefusal::kRootFixed},
        {{1}, std::nullopt},
        {{2}, std::nullopt},
        {{3}, std::nullopt},
        {{5}, MoveRefusal::kNotProgramItem},  // the record of a sub's kind
        {{6}, MoveRefusal::kNotProgramItem},  // the group of global variables
    };
    for (const auto& row : rows) {
        const NodeAddress node = at(model, row.path);
        const int siblings = row.path.size() == 0 ? 1 : siblingsAt(model, row.path);
        EXPECT_EQ(dragRefusal(model, node, siblings), row.refusal) << node.size();
    }
}

TEST(program_items_test, the_automatic_sort_is_the_exchange_sort_by_byte_length) {
    struct Case {
        std::vector<const char*> names;
        const char* result;
    };
    // "中" is one Chinese character: two GBK bytes, the same key as two letters.
    const Case cases[] = {
        {{"abc", "a", "ab"}, "a ab abc"},
        {{"P1", "Q1", "R"}, "R Q1 P1"},  // keys 2, 2, 1: equal keys carried past each other
        {{"xyz", "中", "ab"}, "中 ab xyz"},
        {{}, ""},
        {{"only"}, "only"},
    };
    for (const Case& c : cases) {
        ProgramSection p;
        for (const char* n : c.names)
            p.assemblies.push_back(assemblies({gbk(n).c_str()})[0]);
        ProjectModel model = modelOf(p);
        const OrderOutcome outcome = decideSortUnder(model, {}, SortKey::kNameLength);
        if (outcome.step) {
            ASSERT_TRUE(applyStep(model, *outcome.step, StepDirection::kForward));
        }
        EXPECT_EQ(order(model.workingProgram().assemblies), gbk(c.result));
        // The button's own texts, and the first item selected after it.
        EXPECT_EQ(sortStatusText(outcome, {}),
                  Text(outcome.step ? edittext::kSorted : edittext::kSortUnchanged));
        if (outcome.step) {
            EXPECT_EQ(outcome.step->focusAfter, size_t{0});
        }
    }
}

TEST(program_items_test, kinds_and_names) {
    EXPECT_EQ(kindOf(0x19000005u), 25);
    EXPECT_EQ(kindName(25), gbk("窗口程序集"));
    EXPECT_EQ(kindOf(0xFF000000u), 255);
    EXPECT_EQ(kindName(255), gbk("未知"));
    EXPECT_EQ(kindOf(kGlobalGroupTag), 0);
    EXPECT_TRUE(isProgramItemKind(kindOf(0x49000001u)));
    EXPECT_FALSE(isProgramItemKind(kindOf(0x04000001u)));
}

TEST(program_items_test, report_names_both_items_in_full_width_quotes) {
    EXPECT_EQ(moveReportText(0x09000001, "Main", 0x49000002, "Cls"),
              gbk("[程序集]“Main”  > >  [类]“Cls”"));
}

}  // namespace
}  // namespace ramulet
