// The order engine: moves and sorts of every list, the drag rule over the tree's nodes, the name
// order, the meaning a step keeps, and making steps again on a changed file by that meaning.
#include "tree/order/order_engine.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <set>

#include "fixtures/gbk_text.h"
#include "fixtures/program_records.h"
#include "fixtures/sample_project.h"
#include "tests/order_test_support.h"
#include "tree/history/edit_history.h"
#include "tree/history/edit_texts.h"
#include "tree/item_kinds.h"
#include "tree/open_project.h"
#include "tree/order/list_kinds.h"
#include "tree/order/list_sort.h"
#include "tree/order/list_source.h"
#include "tree/order/move_refusal.h"
#include "tree/order/move_texts.h"
#include "tree/order/node_lists.h"
#include "tree/order/order_file.h"
#include "tree/order/order_texts.h"
#include "tree/order/replay_texts.h"
#include "tree/order/step_replay.h"
#include "tree/order/sub_move_texts.h"

namespace ramulet {
namespace {

using ordertest::at;
using ordertest::dropAt;
using ordertest::modelOf;
using ordertest::siblingsAt;
using Kind = OrderScope::Kind;
using Result = OrderOutcome::Result;
using Target = ListDrop::Target;
constexpr OrderScope kGlobals{Kind::kGlobals, 0};
constexpr OrderScope kDataTypes{Kind::kDataTypes, 0};
constexpr OrderScope kDllCommands{Kind::kDllCommands, 0};

// Globals g<id> named as given, ids 0x05000001 on; data types and DLL commands likewise.
ProgramSection groupsSection(std::initializer_list<const char*> names) {
    ProgramSection p;
    ObjectId id = 0x05000001;
    for (const char* name : names)
        p.globals.push_back(fixtureVariable(id++, 0x80000002, name));
    ObjectId typeId = 0x41000001;
    ObjectId dllId = 0x0A000001;
    for (const char* name : names) {
        DataTypeRecord d;
        d.key.id = typeId++;
        d.name = name;
        p.dataTypes.push_back(d);
        DllCommandRecord c;
        c.key.id = dllId++;
        c.name = name;
        p.dllCommands.push_back(c);
    }
    return p;
}

ProjectModel groups(std::initializer_list<const char*> names) {
    return modelOf(groupsSection(names));
}

template <class Records>
Text namesOf(const Records& records) {
    Text out;
    for (const auto& r : records)
        out += (out.empty() ? "" : " ") + r.name;
    return out;
}

Text namesIn(const ProjectModel& model, const OrderScope& scope) {
    const ProgramSection& p = model.workingProgram();
    switch (scope.kind) {
        case Kind::kGlobals:
            return namesOf(p.globals);
        case Kind::kDataTypes:
            return namesOf(p.dataTypes);
        case Kind::kDllCommands:
            return namesOf(p.dllCommands);
        default:
            return namesOf(p.assemblies);
    }
}

// Every group list takes the drop rule of the subs: before or after a sibling, onto the group
// node for first, anything else refused; the step goes forward and back exactly.
TEST(order_engine_test, group_items_move_within_their_group) {
    struct Case {
        ListDrop drop;
        Result result;
        const char* order;
    };
    const Case cases[] = {
        {{1, Target::Sibling, 3, true}, Result::kChanged, "b c a d"},
        {{1, Target::Sibling, 3, false}, Result::kChanged, "b a c d"},
        {{4, Target::Sibling, 2, false}, Result::kChanged, "a d b c"},
        {{3, Target::Parent, 0, true}, Result::kChanged, "c a b d"},
        {{2, Target::Sibling, 4, true}, Result::kChanged, "a c d b"},
        {{1, Target::Sibling, 2, false}, Result::kUnchanged, "a b c d"},
        {{2, Target::Sibling, 1, true}, Result::kUnchanged, "a b c d"},
        {{1, Target::Parent, 0, false}, Result::kUnchanged, "a b c d"},
        {{2, Target::Elsewhere, 0, false}, Result::kRefused, "a b c d"},
        {{2, Target::Sibling, 5, false}, Result::kRefused, "a b c d"},
        {{0, Target::Sibling, 1, false}, Result::kRefused, "a b c d"},
    };
    for (const OrderScope& scope : {kGlobals, kDataTypes, kDllCommands}) {
        for (const Case& c : cases) {
            const ProjectModel original = groups({"a", "b", "c", "d"});
            ProjectModel p = original;
            const OrderOutcome outcome = decideMove(p, scope, c.drop);
            const auto label = std::to_string(static_cast<int>(scope.kind)) + ": " +
                               std::to_string(c.drop.from) + "->" + std::to_string(c.drop.to);
            ASSERT_EQ(outcome.result, c.result) << label;
            if (c.drop.target == Target::Elsewhere) {
                EXPECT_EQ(outcome.report, movetext::kCrossLevel) << label;
            }
            if (!outcome.step)
                continue;
            ASSERT_TRUE(applyStep(p, *outcome.step, StepDirection::kForward)) << label;
            EXPECT_EQ(namesIn(p, scope), c.order) << label;
            // Only that list changed.
            ProjectModel others = p;
            takeStoredList(others, original, scope);
            EXPECT_EQ(others, original) << label;
            ASSERT_TRUE(applyStep(p, *outcome.step, StepDirection::kBack)) << label;
            EXPECT_EQ(p, original) << label;
        }
    }
}

// The same drop table for blocks of several items: the block lands together at the drop place in
// its present order, whatever the gaps between its items; a drop inside it moves nothing; the
// keys move it by places keeping the gaps, or gather it at an end; each step goes back exactly,
// also by its meaning.
TEST(order_engine_test, a_block_moves_as_one_by_drop_and_by_key) {
    struct Case {
        const char* what;
        std::vector<int> block;
        std::optional<ListDrop> drop;  // else the key
        KeyMove key;
        int places;
        Result result;
        const char* order;
    };
    const auto drop = [](Target target, int to, bool after) {
        return std::optional<ListDrop>{ListDrop{0, target, to, after}};
    };
    const Case cases[] = {
        {"gaps, before an item",
         {1, 3},
         drop(Target::Sibling, 5, false),
         {},
         1,
         Result::kChanged,
         "b d a c e f"},
        {"gaps, after the last",
         {2, 4},
         drop(Target::Sibling, 6, true),
         {},
         1,
         Result::kChanged,
         "a c e f b d"},
        {"onto the list's node",
         {2, 4},
         drop(Target::Parent, 0, false),
         {},
         1,
         Result::kChanged,
         "b d a c e f"},
        {"in any order, each once",
         {3, 1, 3},
         drop(Target::Sibling, 6, false),
         {},
         1,
         Result::kChanged,
         "b d e a c f"},
        {"upward, after an item",
         {4, 6},
         drop(Target::Sibling, 1, true),
         {},
         1,
         Result::kChanged,
         "a d f b c e"},
        {"first already",
         {1, 2},
         drop(Target::Parent, 0, false),
         {},
         1,
         Result::kUnchanged,
         "a b c d e f"},
        {"onto an item of the block",
         {2, 5},
         drop(Target::Sibling, 5, false),
         {},
         1,
         Result::kUnchanged,
         "a b c d e f"},
        {"together where it stands",
         {2, 3},
         drop(Target::Sibling, 4, false),
         {},
         1,
         Result::kUnchanged,
         "a b c d e f"},
        {"another level",
         {2, 4},
         drop(Target::Elsewhere, 0, false),
         {},
         1,
         Result::kRefused,
         "a b c d e f"},
        {"past the list",
         {2, 9},
         drop(Target::Sibling, 1, false),
         {},
         1,
         Result::kRefused,
         "a b c d e f"},
        {"up, keeping the gap",
         {2, 4},
         std::nullopt,
         KeyMove::kUp,
         1,
         Result::kChanged,
         "b a d c e f"},
        {"up as far as the first can",
         {2, 4},
         std::nullopt,
         KeyMove::kUp,
         5,
         Result::kChanged,
         "b a d c e f"},
        {"down, keeping the gap",
         {2, 4},
         std::nullopt,
         KeyMove::kDown,
         1,
         Result::kChanged,
         "a c b e d f"},
        {"up with the first at the start",
         {1, 3},
         std::nullopt,
         KeyMove::kUp,
         1,
         Result::kRefused,
         "a b c d e f"},
        {"down with the last at the end",
         {3, 6},
         std::nullopt,
         KeyMove::kDown,
         1,
         Result::kRefused,
         "a b c d e f"},
        {"gathered last", {1, 3}, std::nullopt, KeyMove::kLast, 1, Result::kChanged, "b d e f a c"},
        {"gathered first",
         {2, 5},
         std::nullopt,
         KeyMove::kFirst,
         1,
         Result::kChanged,
         "b e a c d f"},
        {"gathered at the end already",
         {5, 6},
         std::nullopt,
         KeyMove::kLast,
         1,
         Result::kRefused,
         "a b c d e f"},
        {"a block of one is a move",
         {5},
         drop(Target::Parent, 0, false),
         {},
         1,
         Result::kChanged,
         "e a b c d f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProjectModel original = groups({"a", "b", "c", "d", "e", "f"});
        ProjectModel p = original;
        const std::optional<OrderList> list = orderList(p, kGlobals);
        ASSERT_TRUE(list);
        const OrderOutcome outcome = c.drop ? decideBlockMove(*list, c.block, *c.drop)
                                            : decideBlockKeyMove(*list, c.block, c.key, c.places);
        ASSERT_EQ(outcome.result, c.result) << outcome.report;
        if (c.result == Result::kRefused) {
            EXPECT_FALSE(outcome.report.empty());
        }
        if (!outcome.step)
            continue;
        ASSERT_TRUE(applyStep(p, *outcome.step, StepDirection::kForward));
        EXPECT_EQ(namesIn(p, kGlobals), c.order);
        const ProjectModel after = p;
        ASSERT_TRUE(applyStep(p, *outcome.step, StepDirection::kBack));
        EXPECT_EQ(p, original);
        // By meaning: made again on the order before, and taken back on the order after.
        ReplayedSteps again = replaySteps(p, {*outcome.step});
        ASSERT_EQ(again.made.size(), 1u);
        EXPECT_EQ(p, after);
        ReplayedSteps back = replaySteps(p, {inverseStep(*outcome.step)});
        ASSERT_EQ(back.made.size(), 1u);
        EXPECT_EQ(p, original);
    }
    // The ends say so with the list's own texts; the report counts the items and names the first.
    const std::optional<OrderList> list = orderList(groups({"a", "b", "c", "d"}), kGlobals);
    EXPECT_EQ(decideBlockKeyMove(*list, std::vector<int>{1, 3}, KeyMove::kUp).report,
              ordertext::kFirstGlobal);
    EXPECT_EQ(decideBlockKeyMove(*list, std::vector<int>{3, 4}, KeyMove::kLast).report,
              ordertext::kLastGlobal);
    EXPECT_EQ(
        decideBlockMove(*list, std::vector<int>{1, 2, 3}, {0, Target::Sibling, 4, true}).report,
        gbk("移动3项：[全局变量]“a”、“b”、“c”  > >  [全局变量]“d”"));
    EXPECT_EQ(
        decideBlockMove(*list, std::vector<int>{1, 2, 3, 4}, {0, Target::Parent, 0, false}).result,
        Result::kUnchanged);
}

// A1 (an assembly with the sub s1), C (a class), W (a record of no program item's kind with the
// sub w1), a global, a data type, a DLL command, two windows, a constant, a picture, a module and
// an external file: the tree shows
//   1 A1, 2 C, 3 W, 4 全局变量, 5 自定义数据类型, 6 Dll命令, 7 窗口, 8 常量表..., 9 资源表,
//   10 模块引用表, 11 外部文件记录表.
ProjectModel everyKindOfNode() {
    ProgramSection p = groupsSection({"g"});
    p.assemblies = {fixtureAssembly(0x09000001, "A1", {0x04000001}),
                    fixtureAssembly(0x49000002, "C"),
                    fixtureAssembly(0x05000009, "W", {0x04000002})};
    p.subs = {fixtureSub(0x04000001, 0x09000001, "s1"), fixtureSub(0x04000002, 0x05000009, "w1")};
    ProjectModel model = modelOf(p);
    WindowRecord window;
    window.key.id = 0x52000001;
    window.name = "w1";
    WindowRecord second = window;
    second.key.id = 0x52000002;
    second.name = "w2";
    ConstantRecord constant;
    constant.key.id = 0x18000001;
    constant.name = "k";
    ConstantRecord picture;
    picture.key.id = 0x28000001;
    picture.name = "p";
    model.workingResources().windows = {window, second};
    model.workingResources().constants = {constant, picture};
    ModuleReference module;
    module.name = "m";
    model.moduleReferences = {module};
    model.externalFiles.entries = {"x"};
    return model;
}

TEST(order_engine_test, drags_start_on_the_items_of_every_list_and_nowhere_else) {
    const ProjectModel model = everyKindOfNode();
    ASSERT_EQ(buildProgramTree(model).root.children.size(), 11u);
    const struct {
        const char* what;
        std::initializer_list<int> path;
        std::optional<MoveRefusal> refusal;
    } rows[] = {
        {"the root", {}, MoveRefusal::kRootFixed},
        {"an assembly", {1}, std::nullopt},
        {"a class", {2}, std::nullopt},
        {"a record of no program item's kind", {3}, MoveRefusal::kNotProgramItem},
        {"a group node", {4}, MoveRefusal::kNotProgramItem},
        {"the last group node", {11}, MoveRefusal::kNotProgramItem},
        {"a sub of an assembly", {1, 1}, std::nullopt},
        {"a sub under a node of no program item", {3, 1}, MoveRefusal::kSubCannotMove},
        {"a global variable", {4, 1}, std::nullopt},
        {"a data type", {5, 1}, std::nullopt},
        {"a DLL command", {6, 1}, std::nullopt},
        {"the start-up window", {7, 1}, MoveRefusal::kStartupWindowFirst},
        {"another window", {7, 2}, std::nullopt},
        {"a constant", {8, 1}, std::nullopt},
        {"the sounds' group", {9, 1}, MoveRefusal::kCannotMove},
        {"a picture", {9, 2, 1}, std::nullopt},
        {"a module", {10, 1}, MoveRefusal::kModulesKeepOrder},
        {"an external file", {11, 1}, MoveRefusal::kExternalFilesKeepOrder},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const NodeAddress node = at(model, row.path);
        ASSERT_EQ(node.size(), row.path.size());
        const int siblings = row.path.size() == 0 ? 1 : siblingsAt(model, row.path);
        EXPECT_EQ(dragRefusal(model, node, siblings), row.refusal);
        // A key move of a node that may not start a drag is refused the same way.
        if (row.refusal) {
            EXPECT_EQ(decideKeyMoveAt(model, node, siblings, KeyMove::kDown).refusal, row.refusal);
        }
    }
}

// Blocks in lists whose stored list holds what the tree does not show: an assembly's idList with
// ids of no sub between the block's subs (they keep their places, the block goes next to its
// anchor), the constant table with a picture between constants; and blocks with a member that may
// not move, refused with that member's refusal.
TEST(order_engine_test, a_block_keeps_hidden_entries_and_is_refused_for_any_member) {
    ProgramSection section = groupsSection({"g"});
    constexpr int32_t kHiddenX = 0x04000077, kHiddenY = 0x04000078;
    section.assemblies = {fixtureAssembly(
        0x09000001, "A", {0x04000001, kHiddenX, 0x04000002, 0x04000003, kHiddenY, 0x04000004})};
    section.subs = {
        fixtureSub(0x04000001, 0x09000001, "s1"), fixtureSub(0x04000002, 0x09000001, "s2"),
        fixtureSub(0x04000003, 0x09000001, "s3"), fixtureSub(0x04000004, 0x09000001, "s4"),
        fixtureSub(0x04000005, 0x09000001, "s5")};  // not listed: shown last
    ProjectModel p = modelOf(section);
    const OrderScope subs{Kind::kSubsOfAssembly, 0};
    const std::vector<int32_t> idList = section.assemblies[0].idList;
    const auto idListAfter = [&](const OrderOutcome& outcome) {
        ProjectModel moved = p;
        EXPECT_TRUE(outcome.step && applyStep(moved, *outcome.step, StepDirection::kForward));
        return moved.workingProgram().assemblies[0].idList;
    };
    // Down by a place each: s3 goes after s4, s1 after s2.
    EXPECT_EQ(
        idListAfter(decideBlockKeyMove(p, subs, std::vector<int>{1, 3}, KeyMove::kDown)),
        (std::vector<int32_t>{kHiddenX, 0x04000002, 0x04000001, kHiddenY, 0x04000004, 0x04000003}));
    // Further down s3 would pass s5, which the idList cannot place.
    EXPECT_EQ(decideBlockKeyMove(p, subs, std::vector<int>{1, 3}, KeyMove::kDown, 2).refusal,
              MoveRefusal::kTargetNotListed);
    EXPECT_EQ(
        idListAfter(
            decideBlockMove(p, subs, std::vector<int>{1, 3}, {0, Target::Sibling, 4, true})),
        (std::vector<int32_t>{kHiddenX, 0x04000002, kHiddenY, 0x04000004, 0x04000001, 0x04000003}));
    EXPECT_EQ(
        idListAfter(
            decideBlockMove(p, subs, std::vector<int>{2, 4}, {0, Target::Parent, 0, false})),
        (std::vector<int32_t>{0x04000002, 0x04000004, 0x04000001, kHiddenX, 0x04000003, kHiddenY}));
    EXPECT_EQ(
        decideBlockMove(p, subs, std::vector<int>{1, 5}, {0, Target::Sibling, 3, false}).refusal,
        MoveRefusal::kSubNotListed);

    // Constants with a picture between them: the picture keeps its place.
    ProjectModel r = everyKindOfNode();
    ConstantRecord k2 = r.workingResources().constants[0];
    k2.key.id = 0x18000002;
    k2.name = "k2";
    ConstantRecord k3 = k2;
    k3.key.id = 0x18000003;
    k3.name = "k3";
    r.workingResources().constants.push_back(k2);
    r.workingResources().constants.push_back(k3);  // k p k2 k3
    const OrderOutcome last = decideBlockKeyMove(r, OrderScope{Kind::kConstants, 0},
                                                 std::vector<int>{1, 2}, KeyMove::kLast);
    ASSERT_TRUE(last.step);
    ASSERT_TRUE(applyStep(r, *last.step, StepDirection::kForward));
    EXPECT_EQ(namesOf(r.workingResources().constants), "k3 p k k2");

    // A member that may not move: the start-up window, an item of no program item's kind.
    // The status text names the member, then why.
    const ProjectModel model = everyKindOfNode();
    const OrderOutcome startup =
        decideBlockMove(model, OrderScope{Kind::kWindows, 0}, std::vector<int>{1, 2},
                        {0, Target::Parent, 0, false});
    EXPECT_EQ(startup.refusal, MoveRefusal::kStartupWindowFirst);
    const std::optional<OrderList> windows = orderList(model, OrderScope{Kind::kWindows, 0});
    ASSERT_TRUE(windows);
    EXPECT_EQ(startup.report, memberRefusalText(windows->ids[0], windows->names[0],
                                                refusalText(MoveRefusal::kStartupWindowFirst)));
    EXPECT_EQ(
        decideBlockMove(model, OrderScope{}, std::vector<int>{1, 3}, {0, Target::Sibling, 2, true})
            .refusal,
        MoveRefusal::kNotProgramItem);
    EXPECT_EQ(
        decideBlockDrop(model, NodeAddress{}, std::vector<int>{1, 2}, 11, at(model, {4}), false)
            .refusal,
        MoveRefusal::kNotProgramItem);
    // A block whose item is gone is left out when made again, and named.
    const OrderOutcome block =
        decideBlockMove(groups({"a", "b", "c", "d"}), kGlobals, std::vector<int>{2, 4},
                        {0, Target::Parent, 0, false});
    ASSERT_TRUE(block.step);
    ProjectModel shorter = groups({"a", "b", "c"});
    const ReplayedSteps replayed = replaySteps(shorter, {*block.step});
    ASSERT_EQ(replayed.leftOut.size(), 1u);
    EXPECT_EQ(replayed.leftOut[0].reason, LeftOutReason::kItemGone);
    EXPECT_EQ(shorter, groups({"a", "b", "c"}));
}

// Every kind of list of the table: exactly one node of the tree shows it, the order file names it
// by its heading, and a key move past either of its ends is refused with the kind's own text.
TEST(order_engine_test, every_kind_of_list_is_one_node_one_heading_and_its_own_ends) {
    ProjectModel model = everyKindOfNode();
    model.workingProgram().assemblies.pop_back();  // no record of another kind at the root
    ConstantRecord sound = model.workingResources().constants[0];
    sound.key.id = 0x38000001;
    sound.name = "s";
    model.workingResources().constants.push_back(sound);
    const TreeNode root = buildProgramTree(model).root;
    const std::string orderFile = writeOrderFile(model);
    std::set<Text> endTexts;
    ASSERT_EQ(listKinds().size(), static_cast<size_t>(kListKindCount));
    for (const ListKind& row : listKinds()) {
        SCOPED_TRACE(std::string(row.heading.utf8().begin(), row.heading.utf8().end()));
        ASSERT_EQ(&listKindOf(row.kind), &row);
        const OrderScope scope{row.kind, 0};
        // Every node of the tree, by its address.
        int nodes = 0;
        std::vector<std::pair<NodeAddress, const TreeNode*>> todo{{NodeAddress{}, &root}};
        while (!todo.empty()) {
            auto [address, node] = todo.back();
            todo.pop_back();
            if (listUnder(model, address) == NodeList{scope}) {
                ++nodes;
                // A group node carries the row's tag, text and group; the root and an item their
                // own.
                EXPECT_EQ(node->group, row.group);
                if (row.groupText != nullptr) {
                    EXPECT_EQ(node->tag, row.groupTag);
                    EXPECT_EQ(node->text, row.groupText->gbk());
                }
            }
            for (size_t i = 0; i < node->children.size(); ++i) {
                NodeAddress child = address;
                const TreeNode& c = node->children[i];
                child.push_back({static_cast<int>(i) + 1, c.tag, c.text, c.group});
                todo.push_back({child, &c});
            }
        }
        EXPECT_EQ(nodes, 1);
        const std::u8string_view heading = row.heading.utf8();
        EXPECT_NE(orderFile.find("[" + std::string(heading.begin(), heading.end())),
                  std::string::npos);
        const std::optional<OrderList> list = orderList(model, scope);
        ASSERT_TRUE(list && list->size() >= 1);
        const int last = static_cast<int>(list->size());
        // The start-up window stays first: its own rule speaks before the list's end.
        const OrderOutcome up = decideKeyMove(*list, 1, KeyMove::kUp);
        EXPECT_EQ(up.refusal, list->firstPinned ? std::optional{MoveRefusal::kStartupWindowFirst}
                                                : std::optional{MoveRefusal::kAtFirst});
        EXPECT_EQ(up.report, row.atFirst.gbk());
        const OrderOutcome down = decideKeyMove(*list, last, KeyMove::kDown);
        EXPECT_EQ(down.refusal, MoveRefusal::kAtLast);
        EXPECT_EQ(down.report, row.atLast.gbk());
        EXPECT_TRUE(endTexts.insert(row.atFirst.gbk()).second);
        EXPECT_TRUE(endTexts.insert(row.atLast.gbk()).second);
    }
}

// Every refusal of the engine and the drag rule carries its kind, and the kind gives exactly the
// status text the window and the command line show.
TEST(order_engine_test, each_refusal_carries_its_kind_beside_its_exact_text) {
    ProgramSection section = groupsSection({"a", "b", "c"});
    // A: its third sub is missing from the idList. B: its first sub's id stands there twice.
    // C: an item of no program item kind, with one sub.
    section.assemblies = {fixtureAssembly(0x09000001, "A", {0x04000001, 0x04000002}),
                          fixtureAssembly(0x09000002, "B", {0x04000004, 0x04000004, 0x04000005}),
                          fixtureAssembly(0x05000009, "C", {0x04000006})};
    section.subs = {
        fixtureSub(0x04000001, 0x09000001, "s1"), fixtureSub(0x04000002, 0x09000001, "s2"),
        fixtureSub(0x04000003, 0x09000001, "s3"), fixtureSub(0x04000004, 0x09000002, "s4"),
        fixtureSub(0x04000005, 0x09000002, "s5"), fixtureSub(0x04000006, 0x05000009, "s6")};
    const ProjectModel p = modelOf(section);
    ProgramSection first = section;
    first.assemblies.pop_back();
    const ProjectModel twoItems = modelOf(first);
    const OrderScope top{};
    const OrderScope subsOfA{Kind::kSubsOfAssembly, 0};
    const OrderScope subsOfB{Kind::kSubsOfAssembly, 1};
    const OrderScope subsOfC{Kind::kSubsOfAssembly, 2};
    const OrderScope noAssembly{Kind::kSubsOfAssembly, 7};
    using R = MoveRefusal;
    struct Row {
        const char* what;
        OrderOutcome outcome;
        MoveRefusal kind;
        const char8_t* text;
    };
    const Row rows[] = {
        {"a drop on another level", decideMove(p, kGlobals, {2, Target::Elsewhere, 0, false}),
         R::kCrossLevel, u8"暂不支持节点跨越式移动。"},
        {"a drop past the list", decideMove(p, kGlobals, {2, Target::Sibling, 4, false}),
         R::kNoSuchPosition, u8"移动出错了，获取不到同级节点？。"},
        {"a key move from past the list", decideKeyMove(p, kDataTypes, 4, KeyMove::kUp),
         R::kNoSuchPosition, u8"移动出错了，获取不到同级节点？。"},
        {"a list that does not exist", decideMove(p, noAssembly, {1, Target::Sibling, 2, true}),
         R::kCannotMove, u8"暂不支持移动"},
        {"the subs of no assembly sorted", decideSort(p, noAssembly, SortKey::kName), R::kNoSort,
         u8"该节点下没有可以排序的列表。"},
        {"a leaf's children sorted", decideSortUnder(p, at(p, {1, 1}), SortKey::kName), R::kNoSort,
         u8"该节点下没有可以排序的列表。"},
        {"a node out of step with the model",
         decideDrop(p, NodeAddress{{1, 0x09000009, "A"}, {1, 0x04000001, "s1"}}, 3,
                    NodeAddress{{1, 0x09000009, "A"}}, false),
         R::kOutOfStep, u8"啊哦~，移动出错了？"},
        {"the root dragged", dropAt(p, {}, {1}, false), R::kRootFixed, u8"根节点不能移动"},
        {"a group node dropped", dropAt(p, {4}, {1}, false), R::kNotProgramItem,
         u8"非程序集的项目移动并没有意义。"},
        {"after a group node", dropAt(p, {2}, {4}, true), R::kNotProgramItem,
         u8"非程序集的项目移动并没有意义。"},
        {"no program item moved", decideMove(p, top, {3, Target::Sibling, 1, false}),
         R::kNotProgramItem, u8"非程序集的项目移动并没有意义。"},
        {"a program item dropped on none", decideMove(p, top, {1, Target::Sibling, 3, true}),
         R::kNotProgramItem, u8"非程序集的项目移动并没有意义。"},
        {"a sub of no program item", decideMove(p, subsOfC, {1, Target::Parent, 0, false}),
         R::kSubCannotMove, u8"暂不支持移动子程序"},
        {"the subs of no program item sorted", decideSort(p, subsOfC, SortKey::kNameLength),
         R::kNoSort, u8"该节点下没有可以排序的列表。"},
        {"a sub missing from the idList", decideMove(p, subsOfA, {3, Target::Sibling, 1, false}),
         R::kSubNotListed, u8"该子程序不在所属程序集的子程序顺序表中，暂不支持移动。"},
        {"onto a sub missing from it", decideMove(p, subsOfA, {1, Target::Sibling, 3, true}),
         R::kTargetNotListed, u8"目标子程序不在所属程序集的子程序顺序表中，暂不支持移动。"},
        {"a sub whose id stands twice", decideMove(p, subsOfB, {1, Target::Sibling, 2, true}),
         R::kSubIdShared, u8"子程序标识重复，无法确定其位置，暂不支持移动。"},
        {"subs sorted with one missing", decideSort(p, subsOfA, SortKey::kNameLength),
         R::kSortNotListed, u8"有子程序不在该程序集的子程序顺序表中，暂不支持排序。"},
        {"subs sorted with an id twice", decideSort(p, subsOfB, SortKey::kName), R::kSortIdShared,
         u8"子程序标识重复，无法确定其位置，暂不支持排序。"},
        {"the first program item up", decideKeyMove(p, top, 1, KeyMove::kUp), R::kAtFirst,
         u8"已是第一个程序集，不能再上移。"},
        {"a program item put after no program item", decideKeyMove(p, top, 2, KeyMove::kLast),
         R::kNotProgramItem, u8"非程序集的项目移动并没有意义。"},
        {"the last program item down", decideKeyMove(twoItems, top, 2, KeyMove::kLast), R::kAtLast,
         u8"已是最后一个程序集，不能再下移。"},
        {"no program item moved by key", decideKeyMove(p, top, 3, KeyMove::kLast),
         R::kNotProgramItem, u8"非程序集的项目移动并没有意义。"},
        {"the first sub first", decideKeyMove(p, subsOfA, 1, KeyMove::kFirst), R::kAtFirst,
         u8"已是第一个子程序，不能再上移。"},
        {"the last sub down", decideKeyMove(p, subsOfA, 3, KeyMove::kDown), R::kAtLast,
         u8"已是最后一个子程序，不能再下移。"},
        {"the first global up", decideKeyMove(p, kGlobals, 1, KeyMove::kUp), R::kAtFirst,
         u8"已是第一个全局变量，不能再上移。"},
        {"the last global down", decideKeyMove(p, kGlobals, 3, KeyMove::kDown), R::kAtLast,
         u8"已是最后一个全局变量，不能再下移。"},
        {"the first data type first", decideKeyMove(p, kDataTypes, 1, KeyMove::kFirst), R::kAtFirst,
         u8"已是第一个自定义数据类型，不能再上移。"},
        {"the last data type last", decideKeyMove(p, kDataTypes, 3, KeyMove::kLast), R::kAtLast,
         u8"已是最后一个自定义数据类型，不能再下移。"},
        {"the first DLL command up", decideKeyMove(p, kDllCommands, 1, KeyMove::kUp, 2),
         R::kAtFirst, u8"已是第一个Dll命令，不能再上移。"},
        {"the last DLL command down", decideKeyMove(p, kDllCommands, 3, KeyMove::kDown), R::kAtLast,
         u8"已是最后一个Dll命令，不能再下移。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Text text = gbk(reinterpret_cast<const char*>(row.text));
        EXPECT_EQ(row.outcome.result, Result::kRefused);
        EXPECT_EQ(row.outcome.refusal, row.kind);
        EXPECT_EQ(row.outcome.report, text);
        // At a list's end the list says it in its own words (its row of the table of list kinds).
        if (!atListEnd(row.kind)) {
            EXPECT_EQ(refusalText(row.kind).gbk(), text);
        }
        EXPECT_FALSE(row.outcome.step);
        const std::string_view what = row.what;
        EXPECT_EQ(atListEnd(row.kind),
                  what.starts_with("the first") || what.starts_with("the last"));
    }
    // Not refused: no kind.
    EXPECT_EQ(decideMove(p, kGlobals, {1, Target::Sibling, 3, true}).refusal, std::nullopt);
    EXPECT_EQ(decideSort(p, kGlobals, SortKey::kName).refusal, std::nullopt);

    EXPECT_EQ(refusalText(R::kNothingSelected).gbk(),
              gbk(reinterpret_cast<const char*>(u8"请先选中要移动的项目。")));

    // One text per kind: no two kinds read alike.
    for (int a = 0; a < kRefusalKindCount; ++a) {
        for (int b = a + 1; b < kRefusalKindCount; ++b) {
            EXPECT_NE(refusalText(static_cast<R>(a)).gbk(), refusalText(static_cast<R>(b)).gbk())
                << a << " " << b;
        }
    }
}

TEST(order_engine_test, a_step_keeps_what_the_move_meant) {
    const ProjectModel p = groups({"a", "b", "c", "d"});
    using Place = StepMeaning::Place;
    struct Case {
        OrderOutcome outcome;
        ObjectId moved;
        Place place;
        ObjectId anchor;
        Place formerPlace;
        ObjectId formerAnchor;
    };
    const Case cases[] = {
        // A drop before an item further down is a drop after the item above it.
        {decideMove(p, kGlobals, {1, Target::Sibling, 3, false}), 0x05000001, Place::kAfter,
         0x05000002, Place::kFirst, 0},
        {decideMove(p, kGlobals, {4, Target::Parent, 0, false}), 0x05000004, Place::kFirst,
         0x05000001, Place::kAfter, 0x05000003},
        // Keys: up passes the item above (before it), down the one below (after it).
        {decideKeyMove(p, kGlobals, 3, KeyMove::kUp), 0x05000003, Place::kBefore, 0x05000002,
         Place::kAfter, 0x05000002},
        {decideKeyMove(p, kGlobals, 2, KeyMove::kDown), 0x05000002, Place::kAfter, 0x05000003,
         Place::kAfter, 0x05000001},
        {decideKeyMove(p, kGlobals, 4, KeyMove::kUp, 9), 0x05000004, Place::kBefore, 0x05000001,
         Place::kAfter, 0x05000003},
        {decideKeyMove(p, kGlobals, 1, KeyMove::kDown, std::numeric_limits<int>::max()), 0x05000001,
         Place::kAfter, 0x05000004, Place::kFirst, 0},
        {decideKeyMove(p, kGlobals, 2, KeyMove::kLast), 0x05000002, Place::kLast, 0x05000004,
         Place::kAfter, 0x05000001},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.outcome.step) << c.moved;
        const StepMeaning& m = c.outcome.step->meaning;
        EXPECT_EQ(m.action, StepMeaning::Action::kMove);
        EXPECT_EQ(m.moved, std::vector<ObjectId>{c.moved});
        EXPECT_EQ(m.place, c.place) << c.moved;
        EXPECT_EQ(m.anchor, c.anchor) << c.moved;
        EXPECT_EQ(m.formerPlace, c.formerPlace) << c.moved;
        if (c.formerPlace != Place::kFirst) {
            EXPECT_EQ(m.formerAnchor, c.formerAnchor) << c.moved;
        }
    }
    EXPECT_EQ(decideKeyMove(p, kGlobals, 1, KeyMove::kUp).report, ordertext::kFirstGlobal);
    EXPECT_EQ(decideKeyMove(p, kDllCommands, 4, KeyMove::kDown).report, ordertext::kLastDllCommand);
    EXPECT_EQ(decideKeyMove(p, kDataTypes, 1, KeyMove::kFirst).result, Result::kRefused);
}

TEST(order_engine_test, name_order_folds_single_byte_capitals_only) {
    struct Case {
        Text a, b;
        bool before;
    };
    const Case cases[] = {
        {"apple", "Banana", true},
        {"Banana", "apple", false},
        {"B", "b", true},  // equal but for case: by raw bytes
        {"b", "B", false},
        {"ab", "abc", true},  // a name before any longer name it begins
        {"ABC", "ab", false},
        {"z", gbk("阿"), true},        // bytes compare unsigned
        {gbk("阿"), gbk("八"), true},  // GB2312 level 1: pinyin order
        {gbk("中文"), gbk("安装"), false},
        // The second byte of a double-byte character is never folded: 81 5A before 81 61.
        {"\x81\x5A", "\x81\x61", true},
        {"same", "same", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nameBefore(c.a, c.b), c.before) << c.a << " / " << c.b;

    // Stable: names equal after all keep their order.
    const std::vector<Text> names = {"b", "a", "B", "a", "A"};
    EXPECT_EQ(sortOrder(names, SortKey::kName), (std::vector<size_t>{4, 1, 3, 2, 0}));
    // The length sort is the automatic sort's exchange sort: 2, 2, 1 ends third, second, first.
    EXPECT_EQ(sortOrder({"aa", "bb", "c"}, SortKey::kNameLength), (std::vector<size_t>{2, 1, 0}));
}

TEST(order_engine_test, every_list_sorts_by_name_and_by_length) {
    for (const OrderScope& scope : {kGlobals, kDataTypes, kDllCommands}) {
        ProjectModel p = groups({"ccc", "B", "a", "dd"});
        const ProjectModel original = p;
        const OrderOutcome byName = decideSort(p, scope, SortKey::kName);
        ASSERT_EQ(byName.result, Result::kChanged);
        EXPECT_EQ(byName.step->meaning.action, StepMeaning::Action::kSort);
        EXPECT_EQ(byName.step->meaning.key, SortKey::kName);
        ASSERT_TRUE(applyStep(p, *byName.step, StepDirection::kForward));
        EXPECT_EQ(namesIn(p, scope), "a B ccc dd");
        const OrderOutcome again = decideSort(p, scope, SortKey::kName);
        EXPECT_EQ(again.result, Result::kUnchanged);
        EXPECT_NE(sortStatusText(again, scope).find(submovetext::kSortUnchanged.gbk()), Text::npos);
        const OrderOutcome byLength = decideSort(p, scope, SortKey::kNameLength);
        ASSERT_EQ(byLength.result, Result::kChanged);
        ASSERT_TRUE(applyStep(p, *byLength.step, StepDirection::kForward));
        EXPECT_EQ(namesIn(p, scope), "a B dd ccc");
        ASSERT_TRUE(applyStep(p, *byLength.step, StepDirection::kBack));
        ASSERT_TRUE(applyStep(p, *byName.step, StepDirection::kBack));
        EXPECT_EQ(p, original);
    }
    // The root's program items, and one assembly's subs (only the idList places of its subs).
    ProgramSection section;
    section.assemblies = {fixtureAssembly(0x09000001, "zeta", {0x04000002, 0x7, 0x04000001}),
                          fixtureAssembly(0x09000002, "Alpha")};
    section.subs = {fixtureSub(0x04000001, 0x09000001, "a"),
                    fixtureSub(0x04000002, 0x09000001, "b")};
    ProjectModel p = modelOf(section);
    const OrderOutcome root = decideSort(p, {}, SortKey::kName);
    ASSERT_EQ(root.result, Result::kChanged);
    const OrderOutcome subs = decideSort(p, {Kind::kSubsOfAssembly, 0}, SortKey::kName);
    ASSERT_EQ(subs.result, Result::kChanged);
    EXPECT_EQ(subs.report.rfind(ordertext::kSubsSortedByName.gbk(), 0), 0u);
    ASSERT_TRUE(applyStep(p, *subs.step, StepDirection::kForward));
    EXPECT_EQ(p.workingProgram().assemblies[0].idList,
              (std::vector<int32_t>{0x04000001, 0x7, 0x04000002}));
    ASSERT_TRUE(applyStep(p, *root.step, StepDirection::kForward));
    EXPECT_EQ(namesOf(p.workingProgram().assemblies), "Alpha zeta");
}

// A whole new order at once, as an order file asks for it: the shown items take the new order,
// what may not move keeps its place, and the step goes back exactly.
TEST(order_engine_test, an_arrangement_puts_a_list_into_a_whole_new_order) {
    ProgramSection section = groupsSection({"a", "b", "c", "d"});
    // X: a record of no program item's kind among the program items; S: its third sub is missing
    // from its idList.
    section.assemblies = {fixtureAssembly(0x09000001, "A"), fixtureAssembly(0x05000009, "X"),
                          fixtureAssembly(0x09000003, "C"), fixtureAssembly(0x09000004, "D"),
                          fixtureAssembly(0x09000005, "S", {0x04000001, 0x04000002})};
    section.subs = {fixtureSub(0x04000001, 0x09000005, "s1"),
                    fixtureSub(0x04000002, 0x09000005, "s2"),
                    fixtureSub(0x04000003, 0x09000005, "s3")};
    const ProjectModel original = modelOf(section);
    const OrderScope top{};
    const OrderScope subs{Kind::kSubsOfAssembly, 4};
    struct Case {
        const char* what;
        OrderScope scope;
        std::vector<size_t> order;
        Result result;
        const char* names;  // the list afterwards
        std::optional<MoveRefusal> refusal;
    };
    const Case cases[] = {
        {"reversed", kGlobals, {3, 2, 1, 0}, Result::kChanged, "d c b a", std::nullopt},
        {"one item moved", kDllCommands, {1, 2, 0, 3}, Result::kChanged, "b c a d", std::nullopt},
        {"as it is", kDataTypes, {0, 1, 2, 3}, Result::kUnchanged, "a b c d", std::nullopt},
        {"a place twice",
         kGlobals,
         {0, 0, 1, 2},
         Result::kRefused,
         "a b c d",
         MoveRefusal::kNoSuchPosition},
        {"too short", kGlobals, {1, 0}, Result::kRefused, "a b c d", MoveRefusal::kNoSuchPosition},
        {"around an item that stays",
         top,
         {3, 1, 2, 0, 4},
         Result::kChanged,
         "D X C A S",
         std::nullopt},
        {"an item that may not move",
         top,
         {1, 0, 2, 3, 4},
         Result::kRefused,
         "A X C D S",
         MoveRefusal::kNotProgramItem},
        {"subs whose places cannot be told",
         subs,
         {1, 0, 2},
         Result::kRefused,
         "A X C D S",
         MoveRefusal::kSortNotListed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectModel model = original;
        const OrderOutcome outcome =
            decideArrange(*orderList(model, c.scope), c.order, Text("arranged"));
        ASSERT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.refusal, c.refusal);
        if (outcome.step) {
            EXPECT_EQ(outcome.step->meaning.action, StepMeaning::Action::kArrange);
            EXPECT_EQ(outcome.step->report, "arranged");
            ASSERT_TRUE(applyStep(model, *outcome.step, StepDirection::kForward));
        }
        const OrderScope shown = c.scope.kind == Kind::kSubsOfAssembly ? top : c.scope;
        EXPECT_EQ(namesIn(model, shown), c.names);
        ProjectModel back = model;
        takeStoredList(back, original, c.scope);
        EXPECT_EQ(back, original);
        if (outcome.step) {
            // Made again by its meaning on the list as it was, it gives the same order.
            ProjectModel again = original;
            const ReplayedSteps replayed = replaySteps(again, {*outcome.step});
            EXPECT_EQ(replayed.made.size(), 1u);
            EXPECT_EQ(again, model);
            ASSERT_TRUE(applyStep(model, *outcome.step, StepDirection::kBack));
            EXPECT_EQ(model, original);
        }
    }
}

// A project file whose DLL commands and globals move and sort: only that table's records change
// places, the items set apart stay after the working ones, and undo gives the bytes back.
TEST(order_engine_test, group_moves_change_only_their_table_in_the_saved_file) {
    ProjectModel model = sampleProjectModel();
    ProgramSection& program = model.programSections[0];
    DllCommandRecord apart = program.dllCommands[0];
    apart.key.id = 0x0A000009;
    apart.name = "apart";
    apart.flags = 4;
    program.dllCommands.insert(program.dllCommands.begin(), apart);
    program.globals.push_back(fixtureVariable(0x05000009, 0x80000002, "zz", 0x0200));
    program.globals.push_back(fixtureVariable(0x05000003, 0x80000002, "aa"));
    OpenedProject opened = openProjectBytes(writeProjectFile(model));
    ASSERT_TRUE(opened.error.empty());
    const Bytes before = buildSavedFile(opened.container, opened.model);
    ProgramSection& working = opened.model.workingProgram();
    ASSERT_EQ(namesOf(working.dllCommands), gbk("信息框 Sleep"));

    const OrderOutcome move = decideMove(opened.model, kDllCommands, {2, Target::Parent, 0, false});
    const OrderOutcome sort = decideSort(opened.model, kGlobals, SortKey::kName);
    ASSERT_TRUE(move.step && sort.step);
    ASSERT_TRUE(applyStep(opened.model, *move.step, StepDirection::kForward));
    ASSERT_TRUE(applyStep(opened.model, *sort.step, StepDirection::kForward));
    const Bytes after = buildSavedFile(opened.container, opened.model);
    OpenedProject again = openProjectBytes(after);
    ASSERT_TRUE(again.error.empty());
    EXPECT_EQ(again.model.workingProgram().dllCommands, working.dllCommands);
    // A global's second id value is its offset in the list, which the writer computes anew.
    EXPECT_EQ(namesOf(again.model.workingProgram().globals), namesOf(working.globals));
    EXPECT_EQ(namesOf(again.model.workingProgram().globals), gbk("aa 全局_计数 全局_配置路径"));
    EXPECT_EQ(namesOf(again.model.setApartProgram().dllCommands), "apart");
    EXPECT_EQ(namesOf(again.model.setApartProgram().globals), "zz");
    EXPECT_EQ(buildSavedFile(again.container, again.model), after);

    ASSERT_TRUE(applyStep(opened.model, *sort.step, StepDirection::kBack));
    ASSERT_TRUE(applyStep(opened.model, *move.step, StepDirection::kBack));
    EXPECT_EQ(buildSavedFile(opened.container, opened.model), before);
}

// Steps made again by ids on a list that changed: items added in front and removed.
TEST(order_engine_test, replay_makes_steps_again_by_their_ids) {
    ProjectModel p = groups({"a", "b", "c", "d"});
    std::vector<EditStep> steps;
    const auto make = [&](const OrderOutcome& outcome) {
        ASSERT_TRUE(outcome.step);
        ASSERT_TRUE(applyStep(p, *outcome.step, StepDirection::kForward));
        steps.push_back(*outcome.step);
    };
    make(decideMove(p, kGlobals, {4, Target::Sibling, 1, true}));     // a d b c
    make(decideMove(p, kDataTypes, {3, Target::Sibling, 1, false}));  // c a b d
    make(decideKeyMove(p, kDllCommands, 1, KeyMove::kLast));          // b c d a
    make(decideMove(p, kGlobals, {1, Target::Sibling, 4, true}));     // d b c a

    // On disk meanwhile: a new global in front, data type "c" gone.
    ProjectModel changed = groups({"a", "b", "c", "d"});
    ProgramSection& changedSection = changed.workingProgram();
    changedSection.globals.insert(changedSection.globals.begin(),
                                  fixtureVariable(0x05000009, 0x80000002, "new"));
    changedSection.dataTypes.erase(changedSection.dataTypes.begin() + 2);
    const ReplayedSteps replayed = replaySteps(changed, steps);
    EXPECT_EQ(namesOf(changed.workingProgram().globals), "new d b c a");
    EXPECT_EQ(namesOf(changed.workingProgram().dataTypes), "a b d");
    EXPECT_EQ(namesOf(changed.workingProgram().dllCommands), "b c d a");
    ASSERT_EQ(replayed.made.size(), 3u);
    ASSERT_EQ(replayed.leftOut.size(), 1u);
    EXPECT_EQ(replayed.leftOut[0].step.scope, kDataTypes);
    EXPECT_EQ(replayed.leftOut[0].reason, LeftOutReason::kItemGone);
    EXPECT_NE(replayed.leftOut[0].text.find(replaytext::kItemGone.gbk()), Text::npos);
    // The steps as made again undo exactly.
    ProjectModel undone = changed;
    for (auto step = replayed.made.rbegin(); step != replayed.made.rend(); ++step)
        ASSERT_TRUE(applyStep(undone, *step, StepDirection::kBack));
    EXPECT_EQ(namesOf(undone.workingProgram().globals), "new a b c d");
    EXPECT_EQ(namesOf(undone.workingProgram().dllCommands), "a b c d");

    // A list now holding an id twice, a list gone, and a move that is no longer needed.
    ProjectModel odd = groups({"a", "b", "c", "d"});
    ProgramSection& oddSection = odd.workingProgram();
    oddSection.globals[1].key.id = 0x05000004;
    oddSection.globals[2].key.id = 0x05000001;
    oddSection.dataTypes.clear();
    oddSection.dllCommands = groupsSection({"b", "c", "d", "a"}).dllCommands;
    for (auto& c : oddSection.dllCommands)
        c.key.id = 0x0A000001 + static_cast<ObjectId>(c.name[0] - 'a');
    const ReplayedSteps none = replaySteps(odd, steps);
    EXPECT_TRUE(none.made.empty());
    ASSERT_EQ(none.leftOut.size(), 4u);
    EXPECT_EQ(none.leftOut[0].reason, LeftOutReason::kIdNotUnique);
    EXPECT_EQ(none.leftOut[1].reason, LeftOutReason::kItemGone);
    EXPECT_EQ(none.leftOut[2].reason, LeftOutReason::kNothingToDo);
    EXPECT_EQ(none.leftOut[3].reason, LeftOutReason::kIdNotUnique);
    EXPECT_NE(none.leftOut[0].text.find(replaytext::kIdNotUnique.gbk()), Text::npos);
    EXPECT_NE(none.leftOut[2].text.find(replaytext::kNothingToDo.gbk()), Text::npos);
    // What the rule refuses now: a sub whose id has left its assembly's idList.
    ProgramSection topSection;
    topSection.assemblies = {
        fixtureAssembly(0x09000001, "A", {0x04000001, 0x04000002, 0x04000003})};
    topSection.subs = {fixtureSub(0x04000001, 0x09000001, "s1"),
                       fixtureSub(0x04000002, 0x09000001, "s2"),
                       fixtureSub(0x04000003, 0x09000001, "s3")};
    ProjectModel top = modelOf(topSection);
    const OrderOutcome swap =
        decideMove(top, {Kind::kSubsOfAssembly, 0}, {1, Target::Sibling, 2, true});
    ASSERT_TRUE(swap.step);
    top.workingProgram().assemblies[0].idList = {0x04000002, 0x04000003};
    const ReplayedSteps refused = replaySteps(top, {*swap.step});
    ASSERT_EQ(refused.leftOut.size(), 1u);
    EXPECT_EQ(refused.leftOut[0].reason, LeftOutReason::kRefusedNow);
    EXPECT_EQ(refused.leftOut[0].refusal, MoveRefusal::kSubNotListed);
    EXPECT_EQ(refused.leftOut[0].text, swap.step->report + replaytext::kOpen +
                                           replaytext::kRefusedNow + submovetext::kSubNotListed +
                                           replaytext::kClose);
}

TEST(order_engine_test, replay_of_subs_finds_the_assembly_by_id) {
    ProgramSection p;
    p.assemblies = {fixtureAssembly(0x09000001, "A", {0x04000001, 0x04000002, 0x04000003})};
    p.subs = {fixtureSub(0x04000001, 0x09000001, "ccc"), fixtureSub(0x04000002, 0x09000001, "b"),
              fixtureSub(0x04000003, 0x09000001, "aa")};
    const OrderOutcome sort = decideSort(modelOf(p), {Kind::kSubsOfAssembly, 0}, SortKey::kName);
    ASSERT_TRUE(sort.step);
    // The assembly now stands second, with another sub in its idList.
    ProjectModel model = modelOf(p);
    ProgramSection& changed = model.workingProgram();
    changed.assemblies.insert(changed.assemblies.begin(), fixtureAssembly(0x09000002, "B"));
    changed.assemblies[1].idList.push_back(0x04000004);
    changed.subs.push_back(fixtureSub(0x04000004, 0x09000001, "a"));
    const ReplayedSteps replayed = replaySteps(model, {*sort.step});
    ASSERT_EQ(replayed.made.size(), 1u);
    EXPECT_EQ(replayed.made[0].scope, (OrderScope{Kind::kSubsOfAssembly, 1}));
    EXPECT_EQ(changed.assemblies[1].idList,
              (std::vector<int32_t>{0x04000004, 0x04000003, 0x04000002, 0x04000001}));
    changed.assemblies.erase(changed.assemblies.begin() + 1);
    const ReplayedSteps gone = replaySteps(model, {*sort.step});
    ASSERT_EQ(gone.leftOut.size(), 1u);
    EXPECT_EQ(gone.leftOut[0].reason, LeftOutReason::kListGone);
    EXPECT_NE(gone.leftOut[0].text.find(replaytext::kListGone.gbk()), Text::npos);
}

// The unsaved steps lead from the saved order to the order now, forward or back; made again
// on the saved file they give the order now, and a history started from them undoes to it.
TEST(order_engine_test, unsaved_steps_lead_from_the_saved_order_to_now) {
    const ProjectModel original = groups({"d", "a", "c", "b"});
    ProjectModel p = original;
    EditHistory history;
    const auto make = [&](const OrderOutcome& outcome) {
        ASSERT_TRUE(outcome.step);
        ASSERT_TRUE(applyStep(p, *outcome.step, StepDirection::kForward));
        history.record(*outcome.step);
    };
    make(decideSort(p, kGlobals, SortKey::kName));
    make(decideMove(p, kDllCommands, {1, Target::Sibling, 4, true}));
    history.markSaved();
    const ProjectModel saved = p;
    make(decideKeyMove(p, kDataTypes, 2, KeyMove::kUp));
    ASSERT_EQ(history.unsavedSteps()->size(), 1u);

    for (int undo = 0; undo <= 3; ++undo) {
        ProjectModel now = saved;
        EditHistory h = history;
        ProjectModel undoneHere = p;
        for (int i = 0; i < undo; ++i)
            ASSERT_TRUE(h.undo(undoneHere));
        const std::optional<std::vector<EditStep>> unsaved = h.unsavedSteps();
        ASSERT_TRUE(unsaved) << undo;
        EXPECT_EQ(unsaved->size(), static_cast<size_t>(undo == 0 ? 1 : undo - 1)) << undo;
        // By places, and by meaning on a fresh copy of the saved order.
        for (const EditStep& step : *unsaved)
            ASSERT_TRUE(applyStep(now, step, StepDirection::kForward)) << undo;
        EXPECT_EQ(now, undoneHere) << undo;
        ProjectModel replayedOn = saved;
        const ReplayedSteps replayed = replaySteps(replayedOn, *unsaved);
        EXPECT_TRUE(replayed.leftOut.empty()) << undo;
        EXPECT_EQ(replayedOn, undoneHere) << undo;

        EditHistory fresh;
        fresh.startFrom(replayed.made);
        EXPECT_EQ(fresh.modified(), !replayed.made.empty());
        while (fresh.canUndo())
            ASSERT_TRUE(fresh.undo(replayedOn));
        EXPECT_EQ(replayedOn, saved) << undo;
        EXPECT_FALSE(fresh.modified());
    }
    // A saved point no undo reaches any more.
    EditHistory h = history;
    ProjectModel q = p;
    h.undo(q);
    h.undo(q);
    h.record(*decideKeyMove(q, kGlobals, 2, KeyMove::kUp).step);
    EXPECT_FALSE(h.unsavedSteps());
}

}  // namespace
}  // namespace ramulet
