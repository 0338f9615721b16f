// The order engine: moves and sorts of every list of the program section, the name order, the
// meaning a step keeps, and making steps again on a changed file by that meaning.
#include "tree/order_engine.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "fixtures/gbk_text.h"
#include "fixtures/program_records.h"
#include "fixtures/sample_project.h"
#include "tree/edit_texts.h"
#include "tree/item_kinds.h"
#include "tree/list_sort.h"
#include "tree/move_refusal.h"
#include "tree/move_texts.h"
#include "tree/node_scope.h"
#include "tree/open_project.h"
#include "tree/order_texts.h"
#include "tree/replay_texts.h"
#include "tree/step_replay.h"
#include "tree/sub_move_texts.h"
#include "tree/top_level_move.h"

namespace ramulet {
namespace {

using Kind = OrderScope::Kind;
using Result = OrderOutcome::Result;
using Target = ListDrop::Target;
constexpr OrderScope kGlobals{Kind::kGlobals, 0};
constexpr OrderScope kDataTypes{Kind::kDataTypes, 0};
constexpr OrderScope kDllCommands{Kind::kDllCommands, 0};

// Globals g<id> named as given, ids 0x05000001 on; data types and DLL commands likewise.
ProgramSection groups(std::initializer_list<const char*> names) {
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

template <class Records>
Text namesOf(const Records& records) {
    Text out;
    for (const auto& r : records)
        out += (out.empty() ? "" : " ") + r.name;
    return out;
}

Text namesIn(const ProgramSection& p, const OrderScope& scope) {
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
            const ProgramSection original = groups({"a", "b", "c", "d"});
            ProgramSection p = original;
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
            ProgramSection others = p;
            if (scope.kind == Kind::kGlobals)
                others.globals = original.globals;
            if (scope.kind == Kind::kDataTypes)
                others.dataTypes = original.dataTypes;
            if (scope.kind == Kind::kDllCommands)
                others.dllCommands = original.dllCommands;
            EXPECT_EQ(others, original) << label;
            ASSERT_TRUE(applyStep(p, *outcome.step, StepDirection::kBack)) << label;
            EXPECT_EQ(p, original) << label;
        }
    }
}

TEST(order_engine_test, drags_start_on_the_items_of_every_list_and_nowhere_else) {
    const struct {
        const char* what;
        int level;
        TreeNodeTag tag, parentTag;
        std::optional<Text> refusal;
    } rows[] = {
        {"the root", 1, 0, 0, movetext::kRootFixed},
        {"a class", 2, 0x49000001, 0, std::nullopt},
        {"a group node", 2, kGlobalGroupTag, 0, movetext::kNotProgramItem},
        {"a sub of an assembly", 3, 0x04000001, 0x09000001, std::nullopt},
        {"a global variable", 3, 0x05000001, kGlobalGroupTag, std::nullopt},
        {"a data type", 3, 0x41000001, kDataTypeGroupTag, std::nullopt},
        {"a DLL command", 3, 0x0A000001, kDllGroupTag, std::nullopt},
        {"a window", 3, 0x52000001, kWindowGroupTag, movetext::kNoMove},
        {"a constant", 3, 0x18000001, kResourceGroupTag, movetext::kNoMove},
        {"a sub under a node of no program item", 3, 0x04000001, 0x05000001, movetext::kNoSubMove},
        {"below a group's item", 4, 0x45000001, 0x0A000001, movetext::kNoMove},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(dragRefusalInLists(row.level, row.tag, row.parentTag), row.refusal);
    }
}

// Every refusal of the engine and the drag rule carries its kind, and the kind gives exactly the
// status text the window and the command line show.
TEST(order_engine_test, each_refusal_carries_its_kind_beside_its_exact_text) {
    ProgramSection p = groups({"a", "b", "c"});
    // A: its third sub is missing from the idList. B: its first sub's id stands there twice.
    // C: an item of no program item kind, with one sub.
    p.assemblies = {fixtureAssembly(0x09000001, "A", {0x04000001, 0x04000002}),
                    fixtureAssembly(0x09000002, "B", {0x04000004, 0x04000004, 0x04000005}),
                    fixtureAssembly(0x05000009, "C", {0x04000006})};
    p.subs = {fixtureSub(0x04000001, 0x09000001, "s1"), fixtureSub(0x04000002, 0x09000001, "s2"),
              fixtureSub(0x04000003, 0x09000001, "s3"), fixtureSub(0x04000004, 0x09000002, "s4"),
              fixtureSub(0x04000005, 0x09000002, "s5"), fixtureSub(0x04000006, 0x05000009, "s6")};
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
         R::kNoSuchPosition, u8"移动出错了，获取不到同级节点？"},
        {"a key move from past the list", decideKeyMove(p, kDataTypes, 4, KeyMove::kUp),
         R::kNoSuchPosition, u8"移动出错了，获取不到同级节点？"},
        {"a list that does not exist", decideMove(p, noAssembly, {1, Target::Sibling, 2, true}),
         R::kCannotMove, u8"暂不支持移动"},
        {"the subs of no assembly sorted", decideSort(p, noAssembly, SortKey::kName),
         R::kNotProgramItem, u8"非程序集的项目移动并没有意义。"},
        {"no program item moved", decideMove(p, top, {3, Target::Sibling, 1, false}),
         R::kNotProgramItem, u8"非程序集的项目移动并没有意义。"},
        {"a program item dropped on none", decideMove(p, top, {1, Target::Sibling, 3, true}),
         R::kNotProgramItem, u8"非程序集的项目移动并没有意义。"},
        {"a sub of no program item", decideMove(p, subsOfC, {1, Target::Parent, 0, false}),
         R::kSubCannotMove, u8"暂不支持移动子程序"},
        {"the subs of no program item sorted", decideSort(p, subsOfC, SortKey::kNameLength),
         R::kNotProgramItem, u8"非程序集的项目移动并没有意义。"},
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
        {"the first program item up", decideKeyMove(p, top, 1, KeyMove::kUp), R::kFirstItem,
         u8"已是第一个程序集，不能再上移。"},
        {"the last item down", decideKeyMove(p, top, 3, KeyMove::kLast), R::kLastItem,
         u8"已是最后一个程序集，不能再下移。"},
        {"the first sub first", decideKeyMove(p, subsOfA, 1, KeyMove::kFirst), R::kFirstSub,
         u8"已是第一个子程序，不能再上移。"},
        {"the last sub down", decideKeyMove(p, subsOfA, 3, KeyMove::kDown), R::kLastSub,
         u8"已是最后一个子程序，不能再下移。"},
        {"the first global up", decideKeyMove(p, kGlobals, 1, KeyMove::kUp), R::kFirstGlobal,
         u8"已是第一个全局变量，不能再上移。"},
        {"the last global down", decideKeyMove(p, kGlobals, 3, KeyMove::kDown), R::kLastGlobal,
         u8"已是最后一个全局变量，不能再下移。"},
        {"the first data type first", decideKeyMove(p, kDataTypes, 1, KeyMove::kFirst),
         R::kFirstDataType, u8"已是第一个自定义数据类型，不能再上移。"},
        {"the last data type last", decideKeyMove(p, kDataTypes, 3, KeyMove::kLast),
         R::kLastDataType, u8"已是最后一个自定义数据类型，不能再下移。"},
        {"the first DLL command up", decideKeyMove(p, kDllCommands, 1, KeyMove::kUp, 2),
         R::kFirstDllCommand, u8"已是第一个Dll命令，不能再上移。"},
        {"the last DLL command down", decideKeyMove(p, kDllCommands, 3, KeyMove::kDown),
         R::kLastDllCommand, u8"已是最后一个Dll命令，不能再下移。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Text text = gbk(reinterpret_cast<const char*>(row.text));
        EXPECT_EQ(row.outcome.result, Result::kRefused);
        EXPECT_EQ(row.outcome.refusal, row.kind);
        EXPECT_EQ(row.outcome.report, text);
        EXPECT_EQ(refusalText(row.kind).gbk(), text);
        EXPECT_FALSE(row.outcome.step);
        const std::string_view what = row.what;
        EXPECT_EQ(atListEnd(row.kind),
                  what.starts_with("the first") || what.starts_with("the last"));
    }
    // Not refused: no kind.
    EXPECT_EQ(decideMove(p, kGlobals, {1, Target::Sibling, 3, true}).refusal, std::nullopt);
    EXPECT_EQ(decideSort(p, kGlobals, SortKey::kName).refusal, std::nullopt);

    // The refusals of the drag rule and of the tree's own top-level drop.
    EXPECT_EQ(dragRefusalKind(1, 0), R::kRootFixed);
    EXPECT_EQ(dragRefusal(1, 0), gbk(reinterpret_cast<const char*>(u8"根节点不能移动")));
    EXPECT_EQ(dragRefusalKindInLists(3, 0x52000001, kWindowGroupTag), R::kCannotMove);
    const TreeNodeTag tags[] = {0x09000001, 0x09000002, 0x09000003};
    const TopLevelMove outOfStep =
        decideTopLevelMove({1, TopLevelDrop::Target::Sibling, 3, true}, tags, 2);
    EXPECT_EQ(outOfStep.refusalKind, R::kOutOfStep);
    EXPECT_EQ(outOfStep.refusal, gbk(reinterpret_cast<const char*>(u8"啊哦~，移动出错了？")));
    EXPECT_EQ(refusalText(R::kNothingSelected).gbk(),
              gbk(reinterpret_cast<const char*>(u8"请先选中要移动的项目。")));

    // One text per kind: no two kinds read alike.
    for (int a = 0; a <= static_cast<int>(R::kLastDllCommand); ++a) {
        for (int b = a + 1; b <= static_cast<int>(R::kLastDllCommand); ++b) {
            EXPECT_NE(refusalText(static_cast<R>(a)).gbk(), refusalText(static_cast<R>(b)).gbk())
                << a << " " << b;
        }
    }
}

TEST(order_engine_test, a_step_keeps_what_the_move_meant) {
    const ProgramSection p = groups({"a", "b", "c", "d"});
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
        EXPECT_EQ(m.moved, c.moved);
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
        ProgramSection p = groups({"ccc", "B", "a", "dd"});
        const ProgramSection original = p;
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
    ProgramSection p;
    p.assemblies = {fixtureAssembly(0x09000001, "zeta", {0x04000002, 0x7, 0x04000001}),
                    fixtureAssembly(0x09000002, "Alpha")};
    p.subs = {fixtureSub(0x04000001, 0x09000001, "a"), fixtureSub(0x04000002, 0x09000001, "b")};
    const OrderOutcome root = decideSort(p, {}, SortKey::kName);
    ASSERT_EQ(root.result, Result::kChanged);
    const OrderOutcome subs = decideSort(p, {Kind::kSubsOfAssembly, 0}, SortKey::kName);
    ASSERT_EQ(subs.result, Result::kChanged);
    EXPECT_EQ(subs.report.rfind(ordertext::kSubsSortedByName.gbk(), 0), 0u);
    ASSERT_TRUE(applyStep(p, *subs.step, StepDirection::kForward));
    EXPECT_EQ(p.assemblies[0].idList, (std::vector<int32_t>{0x04000001, 0x7, 0x04000002}));
    ASSERT_TRUE(applyStep(p, *root.step, StepDirection::kForward));
    EXPECT_EQ(namesOf(p.assemblies), "Alpha zeta");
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

    const OrderOutcome move = decideMove(working, kDllCommands, {2, Target::Parent, 0, false});
    const OrderOutcome sort = decideSort(working, kGlobals, SortKey::kName);
    ASSERT_TRUE(move.step && sort.step);
    ASSERT_TRUE(applyStep(working, *move.step, StepDirection::kForward));
    ASSERT_TRUE(applyStep(working, *sort.step, StepDirection::kForward));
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

    ASSERT_TRUE(applyStep(working, *sort.step, StepDirection::kBack));
    ASSERT_TRUE(applyStep(working, *move.step, StepDirection::kBack));
    EXPECT_EQ(buildSavedFile(opened.container, opened.model), before);
}

// Steps made again by ids on a list that changed: items added in front and removed.
TEST(order_engine_test, replay_makes_steps_again_by_their_ids) {
    ProgramSection p = groups({"a", "b", "c", "d"});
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
    ProgramSection changed = groups({"a", "b", "c", "d"});
    changed.globals.insert(changed.globals.begin(), fixtureVariable(0x05000009, 0x80000002, "new"));
    changed.dataTypes.erase(changed.dataTypes.begin() + 2);
    const ReplayedSteps replayed = replaySteps(changed, steps);
    EXPECT_EQ(namesOf(changed.globals), "new d b c a");
    EXPECT_EQ(namesOf(changed.dataTypes), "a b d");
    EXPECT_EQ(namesOf(changed.dllCommands), "b c d a");
    ASSERT_EQ(replayed.made.size(), 3u);
    ASSERT_EQ(replayed.leftOut.size(), 1u);
    EXPECT_EQ(replayed.leftOut[0].step.scope, kDataTypes);
    EXPECT_NE(replayed.leftOut[0].text.find(replaytext::kItemGone.gbk()), Text::npos);
    // The steps as made again undo exactly.
    ProgramSection undone = changed;
    for (auto step = replayed.made.rbegin(); step != replayed.made.rend(); ++step)
        ASSERT_TRUE(applyStep(undone, *step, StepDirection::kBack));
    EXPECT_EQ(namesOf(undone.globals), "new a b c d");
    EXPECT_EQ(namesOf(undone.dllCommands), "a b c d");

    // A list now holding an id twice, a list gone, and a move that is no longer needed.
    ProgramSection odd = groups({"a", "b", "c", "d"});
    odd.globals[1].key.id = 0x05000004;
    odd.globals[2].key.id = 0x05000001;
    odd.dataTypes.clear();
    odd.dllCommands = groups({"b", "c", "d", "a"}).dllCommands;
    for (auto& c : odd.dllCommands)
        c.key.id = 0x0A000001 + static_cast<ObjectId>(c.name[0] - 'a');
    const ReplayedSteps none = replaySteps(odd, steps);
    EXPECT_TRUE(none.made.empty());
    ASSERT_EQ(none.leftOut.size(), 4u);
    EXPECT_NE(none.leftOut[0].text.find(replaytext::kIdNotUnique.gbk()), Text::npos);
    EXPECT_NE(none.leftOut[1].text.find(replaytext::kItemGone.gbk()), Text::npos);
    EXPECT_NE(none.leftOut[2].text.find(replaytext::kNothingToDo.gbk()), Text::npos);
    EXPECT_NE(none.leftOut[3].text.find(replaytext::kIdNotUnique.gbk()), Text::npos);
    // What the rule refuses now: a sub whose id has left its assembly's idList.
    ProgramSection top;
    top.assemblies = {fixtureAssembly(0x09000001, "A", {0x04000001, 0x04000002, 0x04000003})};
    top.subs = {fixtureSub(0x04000001, 0x09000001, "s1"), fixtureSub(0x04000002, 0x09000001, "s2"),
                fixtureSub(0x04000003, 0x09000001, "s3")};
    const OrderOutcome swap =
        decideMove(top, {Kind::kSubsOfAssembly, 0}, {1, Target::Sibling, 2, true});
    ASSERT_TRUE(swap.step);
    top.assemblies[0].idList = {0x04000002, 0x04000003};
    const ReplayedSteps refused = replaySteps(top, {*swap.step});
    ASSERT_EQ(refused.leftOut.size(), 1u);
    EXPECT_EQ(refused.leftOut[0].text, swap.step->report + replaytext::kOpen +
                                           replaytext::kRefusedNow + submovetext::kSubNotListed +
                                           replaytext::kClose);
}

TEST(order_engine_test, replay_of_subs_finds_the_assembly_by_id) {
    ProgramSection p;
    p.assemblies = {fixtureAssembly(0x09000001, "A", {0x04000001, 0x04000002, 0x04000003})};
    p.subs = {fixtureSub(0x04000001, 0x09000001, "ccc"), fixtureSub(0x04000002, 0x09000001, "b"),
              fixtureSub(0x04000003, 0x09000001, "aa")};
    const OrderOutcome sort = decideSort(p, {Kind::kSubsOfAssembly, 0}, SortKey::kName);
    ASSERT_TRUE(sort.step);
    // The assembly now stands second, with another sub in its idList.
    ProgramSection changed = p;
    changed.assemblies.insert(changed.assemblies.begin(), fixtureAssembly(0x09000002, "B"));
    changed.assemblies[1].idList.push_back(0x04000004);
    changed.subs.push_back(fixtureSub(0x04000004, 0x09000001, "a"));
    const ReplayedSteps replayed = replaySteps(changed, {*sort.step});
    ASSERT_EQ(replayed.made.size(), 1u);
    EXPECT_EQ(replayed.made[0].scope, (OrderScope{Kind::kSubsOfAssembly, 1}));
    EXPECT_EQ(changed.assemblies[1].idList,
              (std::vector<int32_t>{0x04000004, 0x04000003, 0x04000002, 0x04000001}));
    changed.assemblies.erase(changed.assemblies.begin() + 1);
    const ReplayedSteps gone = replaySteps(changed, {*sort.step});
    ASSERT_EQ(gone.leftOut.size(), 1u);
    EXPECT_NE(gone.leftOut[0].text.find(replaytext::kListGone.gbk()), Text::npos);
}

// The unsaved steps lead from the saved order to the order now, forward or back; made again
// on the saved file they give the order now, and a history started from them undoes to it.
TEST(order_engine_test, unsaved_steps_lead_from_the_saved_order_to_now) {
    const ProgramSection original = groups({"d", "a", "c", "b"});
    ProgramSection p = original;
    EditHistory history;
    const auto make = [&](const OrderOutcome& outcome) {
        ASSERT_TRUE(outcome.step);
        ASSERT_TRUE(applyStep(p, *outcome.step, StepDirection::kForward));
        history.record(*outcome.step);
    };
    make(decideSort(p, kGlobals, SortKey::kName));
    make(decideMove(p, kDllCommands, {1, Target::Sibling, 4, true}));
    history.markSaved();
    const ProgramSection saved = p;
    make(decideKeyMove(p, kDataTypes, 2, KeyMove::kUp));
    ASSERT_EQ(history.unsavedSteps()->size(), 1u);

    for (int undo = 0; undo <= 3; ++undo) {
        ProgramSection now = saved;
        EditHistory h = history;
        ProgramSection undoneHere = p;
        for (int i = 0; i < undo; ++i)
            ASSERT_TRUE(h.undo(undoneHere));
        const std::optional<std::vector<EditStep>> unsaved = h.unsavedSteps();
        ASSERT_TRUE(unsaved) << undo;
        EXPECT_EQ(unsaved->size(), static_cast<size_t>(undo == 0 ? 1 : undo - 1)) << undo;
        // By places, and by meaning on a fresh copy of the saved order.
        for (const EditStep& step : *unsaved)
            ASSERT_TRUE(applyStep(now, step, StepDirection::kForward)) << undo;
        EXPECT_EQ(now, undoneHere) << undo;
        ProgramSection replayedOn = saved;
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
    ProgramSection q = p;
    h.undo(q);
    h.undo(q);
    h.record(*decideKeyMove(q, kGlobals, 2, KeyMove::kUp).step);
    EXPECT_FALSE(h.unsavedSteps());
}

}  // namespace
}  // namespace ramulet
