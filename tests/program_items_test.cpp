#include "tree/program_items.h"

#include <gtest/gtest.h>

#include "fixtures/gbk_text.h"
#include "tree/item_kinds.h"
#include "tree/move_texts.h"
#include "tree/top_level_drop.h"
#include "tree/top_level_move.h"
#include "tree/tree_builder.h"

namespace ramulet {
namespace {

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

std::vector<TreeNodeTag> tagsOf(const std::vector<AssemblyRecord>& list) {
    std::vector<TreeNodeTag> tags;
    for (const AssemblyRecord& a : list)
        tags.push_back(a.key.id);
    return tags;
}

TEST(program_items_test, move_record_before_or_after) {
    struct Case {
        int from, to;
        bool after;
        const char* result;
    };
    const Case cases[] = {
        {1, 3, true, "A2 A3 A1 A4"},  {1, 2, true, "A2 A1 A3 A4"},  {4, 2, false, "A1 A4 A2 A3"},
        {3, 1, false, "A3 A1 A2 A4"}, {2, 4, true, "A1 A3 A4 A2"},  {2, 2, false, "A1 A2 A3 A4"},
        {2, 3, false, "A1 A2 A3 A4"}, {4, 1, false, "A4 A1 A2 A3"}, {1, 3, false, "A2 A1 A3 A4"},
    };
    for (const Case& c : cases) {
        auto list = assemblies({"A1", "A2", "A3", "A4"});
        const TopLevelMove move = decideTopLevelMove(
            {c.from, TopLevelDrop::Target::Sibling, c.to, c.after}, tagsOf(list), list.size());
        EXPECT_EQ(move.refusal, std::nullopt);
        applyTopLevelMove(move, list);
        EXPECT_EQ(order(list), c.result) << c.from << "->" << c.to << " after " << c.after;
    }
}

TEST(program_items_test, move_beyond_the_list_is_refused_unchanged) {
    // The tree shows three program items, the list holds two.
    auto list = assemblies({"A1", "A2"});
    const std::vector<TreeNodeTag> tags = {0x09000001, 0x09000002, 0x09000003};
    const TopLevelMove move =
        decideTopLevelMove({1, TopLevelDrop::Target::Sibling, 3, true}, tags, list.size());
    EXPECT_EQ(move.refusal, movetext::kMoveFailed.gbk());
    applyTopLevelMove(move, list);
    EXPECT_EQ(order(list), "A1 A2");
}

// The rule on positions: how each drop is normalised or why it is refused. Siblings: A1..A4,
// then the group of global variables (tag 3).
TEST(program_items_test, the_move_rule_normalises_or_refuses) {
    using Target = TopLevelDrop::Target;
    struct Case {
        const char* what;
        TopLevelDrop drop;
        std::optional<ProgramText> refusal;
        int to;  // to, after and before count when the drop is accepted
        bool after;
        int before;
    };
    const Case cases[] = {
        {"onto the root: before the first item", {3, Target::Parent, 0, true}, {}, 1, false, 1},
        {"down before an item: after the one above",
         {1, Target::Sibling, 3, false},
         {},
         2,
         true,
         3},
        {"up after an item", {4, Target::Sibling, 1, true}, {}, 1, true, 2},
        {"down before the group: after the last item",
         {2, Target::Sibling, 5, false},
         {},
         4,
         true,
         5},
        {"after the group", {2, Target::Sibling, 5, true}, movetext::kNotProgramItem, 0, false, 0},
        {"another level", {2, Target::Elsewhere, 0, false}, movetext::kCrossLevel, 0, false, 0},
        {"no such sibling", {2, Target::Sibling, 6, false}, movetext::kNoSiblings, 0, false, 0},
        {"no dragged item", {0, Target::Sibling, 2, false}, movetext::kNoSiblings, 0, false, 0},
    };
    const std::vector<TreeNodeTag> tags = {0x09000001, 0x19000002, 0x49000003, 0x09000004,
                                           kGlobalGroupTag};
    for (const Case& c : cases) {
        const TopLevelMove move = decideTopLevelMove(c.drop, tags, 4);
        if (c.refusal) {
            EXPECT_EQ(move.refusal, c.refusal->gbk()) << c.what;
            continue;
        }
        EXPECT_EQ(move.refusal, std::nullopt) << c.what;
        EXPECT_EQ(move.to, c.to) << c.what;
        EXPECT_EQ(move.after, c.after) << c.what;
        EXPECT_EQ(move.from, c.drop.from) << c.what;
        EXPECT_EQ(move.before, c.before) << c.what;
    }
}

TEST(program_items_test, drags_start_only_on_program_items) {
    struct Case {
        int level;
        TreeNodeTag tag;
        std::optional<ProgramText> refusal;
    };
    const Case cases[] = {
        {1, 0, movetext::kRootFixed},
        {2, 0x09000001, {}},
        {2, 0x19000001, {}},
        {2, 0x49000001, {}},
        {2, kGlobalGroupTag, movetext::kNotProgramItem},
        {2, 0x04000001, movetext::kNotProgramItem},
        {3, 0x04000001, movetext::kNoSubMove},
        {3, 0x05000001, movetext::kNoMove},
        {4, 0x25000001, movetext::kNoMove},
    };
    for (const Case& c : cases) {
        const std::optional<Text> refusal = dragRefusal(c.level, c.tag);
        if (c.refusal) {
            EXPECT_EQ(refusal, c.refusal->gbk()) << c.level << " " << c.tag;
        } else {
            EXPECT_EQ(refusal, std::nullopt) << c.level << " " << c.tag;
        }
    }
}

TEST(program_items_test, sort_is_the_exchange_sort_by_byte_length) {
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
        std::vector<AssemblyRecord> list;
        for (const char* n : c.names)
            list.push_back(assemblies({gbk(n).c_str()})[0]);
        sortAssembliesByNameLength(list);
        EXPECT_EQ(order(list), gbk(c.result));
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

// The drop table of the tree, worked on the tree's content: A1..A4 followed by the group of
// global variables.
TEST(program_items_test, top_level_drops_match_the_tree) {
    struct Case {
        int from, to;
        bool after;
        DropOutcome::Result result;
        const char* order;
        const char* reportTarget;
    };
    using R = DropOutcome::Result;
    const Case cases[] = {
        {1, 3, true, R::Moved, "A2 A3 A1 A4", "A3"},
        {1, 3, false, R::Moved, "A2 A1 A3 A4", "A2"},
        {4, 2, false, R::Moved, "A1 A4 A2 A3", "A2"},
        {2, 5, false, R::Moved, "A1 A3 A4 A2", "A4"},
        {2, 5, true, R::Refused, "A1 A2 A3 A4", nullptr},
        {1, 2, false, R::NoMove, "A1 A2 A3 A4", nullptr},
        {2, 1, true, R::NoMove, "A1 A2 A3 A4", nullptr},
        {5, 1, false, R::Refused, "A1 A2 A3 A4", nullptr},
        {3, 0, false, R::Moved, "A3 A1 A2 A4", "A1"},  // onto the root
        {3, 0, true, R::Moved, "A3 A1 A2 A4", "A1"},
    };
    for (const Case& c : cases) {
        ProjectModel model = ProjectModel::initial();
        loadProject(model, SectionContainer{});
        model.workingProgram().assemblies = assemblies({"A1", "A2", "A3", "A4"});
        VariableRecord g;
        g.name = "g";
        model.workingProgram().globals = {g};
        ProgramTreeContent content = refreshProgramTree(model);
        const DropOutcome outcome = dropTopLevelItem(model, content.root, c.from, c.to, c.after);
        EXPECT_EQ(outcome.result, c.result) << c.from << "->" << c.to;
        EXPECT_EQ(order(model.workingProgram().assemblies), c.order) << c.from << "->" << c.to;
        // The tree and the model stay in step.
        EXPECT_EQ(refreshProgramTree(model).root, content.root) << c.from << "->" << c.to;
        if (c.reportTarget != nullptr) {
            EXPECT_NE(outcome.statusText.find(gbk("“") + c.reportTarget + gbk("”")), Text::npos);
        }
        if (c.result == R::Refused) {
            EXPECT_EQ(outcome.statusText, movetext::kNotProgramItem);
        }
    }
}

}  // namespace
}  // namespace ramulet
