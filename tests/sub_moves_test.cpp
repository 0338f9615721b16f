// The order of an assembly's subs in the tree, moving a sub within its assembly and sorting one
// assembly's subs: the subs of an assembly as a list of the order engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "fixtures/program_records.h"
#include "fixtures/sample_project.h"
#include "tests/id_list_bytes.h"
#include "tests/order_test_support.h"
#include "tree/item_kinds.h"
#include "tree/open_project.h"
#include "tree/order/list_source.h"
#include "tree/order/move_texts.h"
#include "tree/order/order_engine.h"
#include "tree/order/order_texts.h"
#include "tree/order/sub_move_texts.h"
#include "tree/sub_order.h"
#include "tree/tree_builder.h"

namespace ramulet {
namespace {

using ordertest::at;
using ordertest::modelOf;
using ordertest::siblingsAt;
using Result = OrderOutcome::Result;
using Target = ListDrop::Target;

// A sub drop as the old tree sees it: the sub at `from` among those of the top-level node at
// `item`, dropped onto one of them, onto that node itself, or elsewhere.
struct SubDrop {
    int item = 0;
    int from = 0;
    Target target = Target::Sibling;
    int to = 0;
    bool after = false;
};

OrderScope subsOf(int item) {
    return {OrderScope::Kind::kSubsOfAssembly, static_cast<size_t>(item - 1)};
}

OrderOutcome decideSubMove(const ProjectModel& model, const SubDrop& d) {
    return decideMove(model, subsOf(d.item), ListDrop{d.from, d.target, d.to, d.after});
}

OrderOutcome decideSubSort(const ProjectModel& model, int item) {
    return decideSort(model, subsOf(item), SortKey::kNameLength);
}

// Sub ids named by their sub's name, so that orders and idLists read as names. "X" stands in
// idLists for an id that names no sub.
const std::map<Text, ObjectId> kIds = {
    {"a1", 0x04000011}, {"a2", 0x04000012}, {"a3", 0x04000013}, {"a4", 0x04000014},
    {"b1", 0x04000021}, {"b2", 0x04000022}, {"c1", 0x04000031}, {"c2", 0x04000032},
    {"c3", 0x04000033}, {"d1", 0x04000041}, {"d2", 0x04000042}, {"d3", 0x04000043},
    {"e1", 0x04000051}, {"e2", 0x04000051}, {"e3", 0x04000053}, {"w1", 0x04000071},
    {"w2", 0x04000072}, {"X", 0x04000099},
};

std::vector<int32_t> ids(std::initializer_list<const char*> names) {
    std::vector<int32_t> out;
    for (const char* n : names)
        out.push_back(static_cast<int32_t>(kIds.at(n)));
    return out;
}

Text idNames(const std::vector<int32_t>& list) {
    Text out;
    for (const int32_t id : list) {
        const auto named = std::find_if(kIds.begin(), kIds.end(), [&](const auto& entry) {
            return entry.second == static_cast<ObjectId>(id);
        });
        out += (out.empty() ? "" : " ") + (named == kIds.end() ? Text("?") : named->first);
    }
    return out;
}

// Item 1 A: listed in another order than the table, with an id that names no sub.
// Item 2 B: a window assembly. Item 3 C: c2 missing from the idList. Item 4 D: d1 twice in the
// idList. Item 5 E: e1 and e2 share an id. Item 6 F: no subs. Item 7 W: an assembly whose kind
// is no program item's. Item 8: the group of global variables.
ProgramSection fixtureProgram() {
    ProgramSection p;
    p.library.head = Bytes(8, 0);
    const ObjectId a = 0x09000001, b = 0x19000002, c = 0x49000003, d = 0x09000004, e = 0x09000005,
                   f = 0x09000006, w = 0x01000007;
    p.assemblies = {
        fixtureAssembly(a, "A", ids({"a1", "X", "a2", "a3", "a4"})),
        fixtureAssembly(b, "B", ids({"b1", "b2"}), 1),
        fixtureAssembly(c, "C", ids({"c1", "c3"})),
        fixtureAssembly(d, "D", ids({"d1", "d2", "d1", "d3"})),
        fixtureAssembly(e, "E", ids({"e3", "e1"})),
        fixtureAssembly(f, "F"),
        fixtureAssembly(w, "W", ids({"w1", "w2"})),
    };
    for (const auto& [name, owner] : std::vector<std::pair<Text, ObjectId>>{{"a3", a},
                                                                            {"b1", b},
                                                                            {"a1", a},
                                                                            {"c1", c},
                                                                            {"c2", c},
                                                                            {"a4", a},
                                                                            {"c3", c},
                                                                            {"d1", d},
                                                                            {"d2", d},
                                                                            {"d3", d},
                                                                            {"e1", e},
                                                                            {"e2", e},
                                                                            {"e3", e},
                                                                            {"b2", b},
                                                                            {"a2", a},
                                                                            {"w1", w},
                                                                            {"w2", w}}) {
        p.subs.push_back(fixtureSub(kIds.at(name), owner, name));
    }
    p.globals = {fixtureVariable(0x05000001, 0x80000002, "g")};
    return p;
}

// The names of the subs the node of top-level item `item` shows.
Text shownNames(const ProgramSection& p, int item) {
    Text out;
    for (const size_t s : shownSubsOf(p, static_cast<size_t>(item - 1)))
        out += (out.empty() ? "" : " ") + p.subs[s].name;
    return out;
}

Text quoted(const Text& name) {
    return "\xa1\xb0" + name + "\xa1\xb1";
}

TEST(sub_order_test, listed_subs_first_by_first_occurrence_then_the_rest_in_table_order) {
    struct Case {
        std::vector<const char*> table;  // sub names in table order; "e1" and "e2" share an id
        std::vector<const char*> idList;
        const char* shown;
    };
    const Case cases[] = {
        {{"a1", "a2", "a3"}, {"a1", "a2", "a3"}, "a1 a2 a3"},
        {{"a1", "a2", "a3"}, {"a3", "a2", "a1"}, "a3 a2 a1"},
        {{"a1", "a2", "a3", "a4"}, {"a4", "a2"}, "a4 a2 a1 a3"},
        {{"a1", "a2", "a3"}, {"X", "a3", "X", "a1", "a2"}, "a3 a1 a2"},
        {{"a1", "a2", "a3"}, {"a2", "a1", "a2", "a3"}, "a2 a1 a3"},
        {{"e1", "a1", "e2"}, {"a1", "e1"}, "a1 e1 e2"},
        {{"a1", "a2", "a3"}, {}, "a1 a2 a3"},
    };
    for (const Case& c : cases) {
        ProgramSection p;
        std::vector<int32_t> idList;
        for (const char* n : c.idList)
            idList.push_back(static_cast<int32_t>(kIds.at(n)));
        p.assemblies = {fixtureAssembly(0x09000001, "A", idList)};
        for (const char* n : c.table)
            p.subs.push_back(fixtureSub(kIds.at(n), 0x09000001, n));
        EXPECT_EQ(shownNames(p, 1), c.shown) << c.shown;
        EXPECT_EQ(shownSubs(p).at(0), shownSubsOf(p, 0)) << c.shown;
    }
}

TEST(sub_order_test, first_assembly_of_an_id_shows_its_subs_and_orphans_show_nowhere) {
    ProgramSection p;
    p.assemblies = {fixtureAssembly(0x09000001, "A", ids({"a2", "a1"})),
                    fixtureAssembly(0x09000002, "empty"),
                    fixtureAssembly(0x09000001, "twin", ids({"a1", "a2"}))};
    p.subs = {fixtureSub(kIds.at("a1"), 0x09000001, "a1"),
              fixtureSub(kIds.at("b1"), 0x09000077, "orphan"),
              fixtureSub(kIds.at("a2"), 0x09000001, "a2")};
    const auto shown = shownSubs(p);
    EXPECT_EQ(shown, (std::vector<std::vector<size_t>>{{2, 0}, {}, {}}));
    for (size_t a = 0; a < p.assemblies.size(); ++a)
        EXPECT_EQ(shownSubsOf(p, a), shown[a]);
    EXPECT_TRUE(shownSubsOf(p, 3).empty());

    // The tree shows the same, and showing it changes nothing.
    ProjectModel model = ProjectModel::initial();
    loadProject(model, SectionContainer{});
    model.workingProgram() = p;
    const ProgramTreeContent content = refreshProgramTree(model);
    ASSERT_GE(content.root.children.size(), 3u);
    ASSERT_EQ(content.root.children[0].children.size(), 2u);
    EXPECT_EQ(content.root.children[0].children[0].text, "a2");
    EXPECT_EQ(content.root.children[0].children[1].text, "a1");
    EXPECT_TRUE(content.root.children[2].children.empty());
    EXPECT_EQ(model.workingProgram(), p);
}

// Assembly and sub ids repeat, subs of one owner are scattered or bunched, idLists name subs
// twice, name ids of no sub of theirs, or are empty: every node shows what the rules say, read
// off the tables one rule at a time.
TEST(sub_order_test, random_tables_show_what_the_rules_say) {
    uint32_t seed = 7;
    const auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 16) % n;
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        ProgramSection p;
        const uint32_t assemblies = next(8), subs = next(40);
        for (uint32_t a = 0; a < assemblies; ++a) {
            std::vector<int32_t> idList;
            for (uint32_t i = next(12); i-- > 0;)
                idList.push_back(static_cast<int32_t>(0x04000000u + next(30)));
            p.assemblies.push_back(
                fixtureAssembly(0x09000000u + next(6), "a" + std::to_string(a), idList));
        }
        for (uint32_t i = 0; i < subs; ++i) {
            const ObjectId owner = 0x09000000u + (next(3) == 0 ? next(7) : i / 8);
            p.subs.push_back(fixtureSub(0x04000000u + next(30), owner, "s" + std::to_string(i)));
        }

        std::vector<std::vector<size_t>> expected(p.assemblies.size());
        for (size_t a = 0; a < p.assemblies.size(); ++a) {
            const AssemblyRecord& assembly = p.assemblies[a];
            const bool first = std::none_of(
                p.assemblies.begin(), p.assemblies.begin() + static_cast<std::ptrdiff_t>(a),
                [&](const AssemblyRecord& earlier) { return earlier.key.id == assembly.key.id; });
            for (size_t s = 0; first && s < p.subs.size(); ++s) {
                if (p.subs[s].ownerId == assembly.key.id)
                    expected[a].push_back(s);
            }
            const auto place = [&](size_t s) {
                const auto& ids = assembly.idList;
                return std::find(ids.begin(), ids.end(), static_cast<int32_t>(p.subs[s].key.id)) -
                       ids.begin();
            };
            std::stable_sort(expected[a].begin(), expected[a].end(),
                             [&](size_t x, size_t y) { return place(x) < place(y); });
        }
        EXPECT_EQ(shownSubs(p), expected);
        for (size_t a = 0; a < p.assemblies.size(); ++a)
            EXPECT_EQ(shownSubsOf(p, a), expected[a]) << a;
    }
}

TEST(sub_moves_test, which_nodes_may_start_a_drag) {
    // The fixture's tree: 1 A, 2 B (window assembly), 3 C (class), ... 7 W (no program item),
    // 8 the global variables.
    const ProjectModel model = modelOf(fixtureProgram());
    const struct {
        std::initializer_list<int> path;
        std::optional<Text> refusal;
    } cases[] = {
        {{1, 1}, std::nullopt},
        {{2, 1}, std::nullopt},
        {{3, 1}, std::nullopt},
        {{8, 1}, std::nullopt},  // a global variable moves within its group
        {{7, 1}, movetext::kNoSubMove},
        // c2 is missing from C's idList and d1 stands twice in D's: they may start a drag, and
        // the drop says why it cannot go through.
        {{3, 3}, std::nullopt},
        {{4, 1}, std::nullopt},
        // Above the subs, as for every drag.
        {{1}, std::nullopt},
        {{8}, movetext::kNotProgramItem},
        {{}, movetext::kRootFixed},
    };
    for (const auto& c : cases) {
        const NodeAddress node = at(model, c.path);
        ASSERT_EQ(node.size(), c.path.size());
        const int siblings = c.path.size() == 0 ? 1 : siblingsAt(model, c.path);
        const std::optional<MoveRefusal> refusal = dragRefusal(model, node, siblings);
        EXPECT_EQ(refusal ? std::optional<Text>(refusalText(*refusal)) : std::nullopt, c.refusal)
            << node.size() << " " << (node.empty() ? 0 : node.back().position);
    }
}

// The drop table one level down, on the fixture: every result, every refusal, and that a move
// changes nothing but one idList and can be undone exactly.
TEST(sub_moves_test, drops_within_an_assembly) {
    using R = Result;
    constexpr auto S = Target::Sibling;
    constexpr auto P = Target::Parent;
    constexpr auto E = Target::Elsewhere;
    struct Case {
        SubDrop drop;
        R result;
        const char* shown;             // the dragged sub's assembly afterwards
        Text text;                     // the refusal, or the report's target name
        const char* idList = nullptr;  // afterwards, when moved
    };
    const Text none;
    const Case cases[] = {
        {{1, 1, S, 3, true}, R::kChanged, "a2 a3 a1 a4", "a3", "X a2 a3 a1 a4"},
        {{1, 1, S, 3, false}, R::kChanged, "a2 a1 a3 a4", "a2", "X a2 a1 a3 a4"},
        {{1, 4, S, 2, false}, R::kChanged, "a1 a4 a2 a3", "a2", "a1 X a4 a2 a3"},
        {{1, 3, P, 0, true}, R::kChanged, "a3 a1 a2 a4", "a1", "a3 a1 X a2 a4"},
        {{1, 1, S, 4, true}, R::kChanged, "a2 a3 a4 a1", "a4", "X a2 a3 a4 a1"},
        {{1, 1, P, 0, false}, R::kUnchanged, "a1 a2 a3 a4", none},
        {{1, 1, S, 2, false}, R::kUnchanged, "a1 a2 a3 a4", none},
        {{1, 2, S, 1, true}, R::kUnchanged, "a1 a2 a3 a4", none},
        {{1, 2, S, 2, true}, R::kUnchanged, "a1 a2 a3 a4", none},
        // Anywhere outside the assembly: another assembly's sub or node, a group, the root.
        {{1, 1, E, 0, false}, R::kRefused, "a1 a2 a3 a4", movetext::kCrossLevel},
        {{1, 5, S, 1, false}, R::kRefused, "a1 a2 a3 a4", movetext::kNoSiblings},
        {{1, 1, S, 5, false}, R::kRefused, "a1 a2 a3 a4", movetext::kNoSiblings},
        {{6, 1, P, 0, false}, R::kRefused, "", movetext::kNoSiblings},
        // c2 is missing from C's idList: it can be neither dragged nor a target, but a drop
        // before it is a drop after the sub above it.
        {{3, 3, S, 1, false}, R::kRefused, "c1 c3 c2", submovetext::kSubNotListed},
        {{3, 1, S, 3, true}, R::kRefused, "c1 c3 c2", submovetext::kTargetNotListed},
        {{3, 1, S, 3, false}, R::kChanged, "c3 c1 c2", "c3", "c3 c1"},
        // d1 stands twice in D's idList; e1 and e2 share an id.
        {{4, 1, S, 3, true}, R::kRefused, "d1 d2 d3", submovetext::kSubIdShared},
        {{4, 3, S, 1, false}, R::kRefused, "d1 d2 d3", submovetext::kSubIdShared},
        {{4, 3, S, 2, false}, R::kChanged, "d1 d3 d2", "d2", "d1 d3 d2 d1"},
        {{5, 2, S, 1, false}, R::kRefused, "e3 e1 e2", submovetext::kSubIdShared},
        {{5, 1, S, 3, true}, R::kRefused, "e3 e1 e2", submovetext::kSubIdShared},
        // Under a node that is no program item nothing moves; past the assemblies there are no
        // subs.
        {{7, 1, S, 2, true}, R::kRefused, "w1 w2", movetext::kNoSubMove},
        {{8, 1, P, 0, false}, R::kRefused, "", movetext::kNoMove},
    };
    for (const Case& c : cases) {
        const SubDrop& d = c.drop;
        const std::string label = std::to_string(d.item) + "." + std::to_string(d.from) + " -> " +
                                  std::to_string(static_cast<int>(d.target)) + "." +
                                  std::to_string(d.to) + (d.after ? " after" : " before");
        const ProjectModel original = modelOf(fixtureProgram());
        const auto shownBefore =
            shownSubsOf(original.workingProgram(), static_cast<size_t>(d.item - 1));
        const OrderOutcome move = decideSubMove(original, d);
        EXPECT_EQ(move.result, c.result) << label;
        if (c.result != R::kChanged) {
            EXPECT_FALSE(move.step.has_value()) << label;
            if (c.result == R::kRefused) {
                EXPECT_EQ(move.report, c.text) << label;
            }
            continue;
        }
        ProjectModel model = original;
        ASSERT_TRUE(move.step.has_value()) << label;
        ASSERT_TRUE(applyStep(model, *move.step, StepDirection::kForward)) << label;
        const ProgramSection& p = model.workingProgram();
        EXPECT_EQ(shownNames(p, d.item), c.shown) << label;

        // The report names the dragged sub and the target as the rules leave it.
        const SubRecord& moved =
            original.workingProgram().subs[shownBefore[static_cast<size_t>(d.from - 1)]];
        EXPECT_EQ(move.report.rfind("[" + kindName(kKindSub) + "]" + quoted(moved.name), 0), 0u)
            << label;
        EXPECT_NE(move.report.find("> >  [" + kindName(kKindSub) + "]" + quoted(c.text)),
                  Text::npos)
            << label;
        // The tree moves its node to where the rules put it and then shows what a rebuild shows.
        std::vector<size_t> nodes = shownBefore;
        const size_t anchor = nodes[static_cast<size_t>(move.to - 1)];
        const size_t dragged = nodes[static_cast<size_t>(d.from - 1)];
        nodes.erase(std::find(nodes.begin(), nodes.end(), dragged));
        const auto at = std::find(nodes.begin(), nodes.end(), anchor);
        nodes.insert(move.after ? at + 1 : at, dragged);
        EXPECT_EQ(nodes, shownSubsOf(p, static_cast<size_t>(d.item - 1))) << label;

        // Only that assembly's idList changed, and only in the order of its values.
        const size_t index = static_cast<size_t>(d.item - 1);
        EXPECT_EQ(idNames(p.assemblies[index].idList), c.idList) << label;
        ProjectModel expected = original;
        expected.workingProgram().assemblies[index].idList = p.assemblies[index].idList;
        EXPECT_EQ(model, expected) << label;
        EXPECT_EQ(move.step->scope, (OrderScope{OrderScope::Kind::kSubsOfAssembly, index}))
            << label;
        EXPECT_EQ(move.step->report, move.report) << label;
        EXPECT_EQ(move.step->focusBefore, static_cast<size_t>(d.from - 1)) << label;
        const auto focus = std::find(nodes.begin(), nodes.end(), dragged) - nodes.begin();
        EXPECT_EQ(move.step->focusAfter, static_cast<size_t>(focus)) << label;

        // Taken back and made again, each list comes back exactly.
        EXPECT_TRUE(applyStep(model, *move.step, StepDirection::kBack)) << label;
        EXPECT_EQ(model, original) << label;
        EXPECT_TRUE(applyStep(model, *move.step, StepDirection::kForward)) << label;
        EXPECT_EQ(model, expected) << label;
    }
}

TEST(sub_moves_test, sort_is_the_exchange_sort_of_the_listed_places) {
    using R = Result;
    // The keys 2, 2, 1 end as the third, the second, the first; the id that names no sub
    // keeps its place in the idList.
    const std::map<Text, ObjectId> names = {
        {"P1", 0x04000001}, {"Q1", 0x04000002}, {"R", 0x04000003}, {"X", 0x04000099}};
    const auto list = [&](std::initializer_list<const char*> ns) {
        std::vector<int32_t> out;
        for (const char* n : ns)
            out.push_back(static_cast<int32_t>(names.at(n)));
        return out;
    };
    struct Case {
        std::vector<int32_t> idList;
        R result;
        const char* shown;
        std::vector<int32_t> idListAfter;
        Text text;
    };
    // 子程序已按名称长度排序：[程序集]“S”
    const Text report =
        "\xd7\xd3\xb3\xcc\xd0\xf2\xd2\xd1\xb0\xb4\xc3\xfb\xb3\xc6\xb3\xa4\xb6\xc8\xc5\xc5\xd0\xf2"
        "\xa3\xba[\xb3\xcc\xd0\xf2\xbc\xaf]\xa1\xb0S\xa1\xb1";
    const Case cases[] = {
        {list({"P1", "X", "Q1", "R"}), R::kChanged, "R Q1 P1", list({"R", "X", "Q1", "P1"}),
         report},
        {list({"R", "Q1", "P1"}), R::kUnchanged, "R Q1 P1", list({"R", "Q1", "P1"}), report},
        {list({"P1", "Q1"}), R::kRefused, "P1 Q1 R", list({"P1", "Q1"}),
         submovetext::kSortNotListed},
        {list({"P1", "Q1", "R", "Q1"}), R::kRefused, "P1 Q1 R", list({"P1", "Q1", "R", "Q1"}),
         submovetext::kSortIdShared},
    };
    for (const Case& c : cases) {
        ProgramSection section;
        section.assemblies = {fixtureAssembly(0x09000001, "S", c.idList),
                              fixtureAssembly(0x09000002, "T")};
        for (const char* n : {"P1", "Q1", "R"})
            section.subs.push_back(fixtureSub(names.at(n), 0x09000001, n));
        ProjectModel model = modelOf(section);
        const ProjectModel original = model;
        const OrderOutcome outcome = decideSubSort(model, 1);
        if (outcome.step) {
            EXPECT_TRUE(applyStep(model, *outcome.step, StepDirection::kForward));
        }
        const ProgramSection& p = model.workingProgram();
        EXPECT_EQ(outcome.result, c.result) << c.shown;
        EXPECT_EQ(outcome.report, c.text) << c.shown;
        EXPECT_EQ(shownNames(p, 1), c.shown);
        EXPECT_EQ(p.assemblies[0].idList, c.idListAfter) << c.shown;
        ProjectModel expected = original;
        expected.workingProgram().assemblies[0].idList = c.idListAfter;
        EXPECT_EQ(model, expected) << c.shown;
        EXPECT_EQ(outcome.step.has_value(), c.result == R::kChanged) << c.shown;
        if (outcome.step) {
            EXPECT_EQ(outcome.step->report, c.text);
            EXPECT_TRUE(applyStep(model, *outcome.step, StepDirection::kBack));
            EXPECT_EQ(model, original);
        }
        // An assembly without subs, a node that is no assembly: nothing to sort.
        EXPECT_EQ(decideSubSort(model, 2).result, R::kUnchanged);
        EXPECT_EQ(decideSubSort(model, 3).report, ordertext::kNoSort);
        EXPECT_EQ(decideSubSort(model, 0).result, R::kRefused);
    }
}

// Every place of the subs an undo, a redo or a sort reorders in the tree: the change over the
// node's children turns the order shown before into the order shown after, both ways, also
// where ids are missing from the idList, stand in it twice or are shared.
TEST(shown_sub_change_test, turns_the_shown_order_before_into_the_one_after_both_ways) {
    const ProjectModel original = modelOf(fixtureProgram());
    std::vector<std::pair<std::string, EditStep>> steps;
    for (int item = 1; item <= 5; ++item) {
        const int count = static_cast<int>(
            shownSubsOf(original.workingProgram(), static_cast<size_t>(item - 1)).size());
        for (int from = 1; from <= count; ++from) {
            for (int to = 1; to <= count; ++to) {
                for (const bool after : {false, true}) {
                    const OrderOutcome move =
                        decideSubMove(original, {item, from, Target::Sibling, to, after});
                    if (move.step)
                        steps.emplace_back(std::to_string(item) + "." + std::to_string(from) +
                                               " -> " + std::to_string(to) + (after ? "+" : ""),
                                           *move.step);
                }
            }
        }
    }
    ASSERT_GE(steps.size(), 20u);
    // A sort whose subs' places in the idList are spread out by an id that names no sub.
    ProjectModel sortable = original;
    sortable.workingProgram().subs[2].name = "a1 is long";  // a1
    const OrderOutcome sort = decideSubSort(sortable, 1);
    ASSERT_EQ(sort.result, Result::kChanged);
    steps.emplace_back("sort", *sort.step);

    for (const auto& [label, step] : steps) {
        ProjectModel p = label == "sort" ? sortable : original;
        const size_t assembly = step.scope.assembly;
        const std::vector<size_t> before = shownSubsOf(p.workingProgram(), assembly);
        ASSERT_TRUE(applyStep(p, step, StepDirection::kForward)) << label;
        const std::vector<size_t> after = shownSubsOf(p.workingProgram(), assembly);
        const std::optional<Reordering> forward = shownChange(p, step, StepDirection::kForward);
        ASSERT_TRUE(forward.has_value()) << label;
        std::vector<size_t> nodes = before;
        ASSERT_TRUE(forward->applyTo(nodes)) << label;
        EXPECT_EQ(nodes, after) << label;
        EXPECT_FALSE(forward->isIdentity()) << label;

        ASSERT_TRUE(applyStep(p, step, StepDirection::kBack)) << label;
        const std::optional<Reordering> back = shownChange(p, step, StepDirection::kBack);
        ASSERT_TRUE(back.has_value()) << label;
        ASSERT_TRUE(back->applyTo(nodes)) << label;
        EXPECT_EQ(nodes, before) << label;
    }

    // A step of a list shown as stored is shown as its change; a step of subs that no longer
    // fits the section cannot be shown.
    const EditStep& move = steps.front().second;
    const OrderOutcome top = decideMove(original, {}, {1, Target::Sibling, 3, true});
    ASSERT_TRUE(top.step);
    EXPECT_EQ(shownChange(original, *top.step, StepDirection::kForward), top.step->change);
    EditStep elsewhere = move;
    elsewhere.scope.assembly = original.workingProgram().assemblies.size();
    EXPECT_FALSE(shownChange(original, elsewhere, StepDirection::kBack));
    ProjectModel shorter = original;
    shorter.workingProgram().assemblies[move.scope.assembly].idList.pop_back();
    EXPECT_FALSE(shownChange(shorter, move, StepDirection::kBack));
}

// Through the file: the saved bytes differ from a plain save only in the one idList's values,
// the reload shows the new order, and saving the reloaded file gives the same bytes. Items set
// apart stay as they were.
TEST(sub_moves_test, a_saved_move_or_sort_differs_only_in_the_idlist_values) {
    ProjectModel source = sampleProjectModel();
    source.workingProgram() = fixtureProgram();
    const ObjectId hidden = 0x09000066;
    source.workingProgram().assemblies.insert(source.workingProgram().assemblies.begin() + 1,
                                              fixtureAssembly(hidden, "hidden", ids({"b2", "b1"})));
    source.workingProgram().subs.push_back(fixtureSub(0x04000061, hidden, "h1"));
    source.itemMarks = {{hidden, 2}};
    const Bytes file = writeProjectFile(source);

    const auto save = [](OpenedProject& opened) {
        return buildSavedFile(opened.container, opened.model);
    };
    OpenedProject plain = openProjectBytes(file);
    ASSERT_EQ(plain.error, "");
    const Bytes plainSave = save(plain);
    const ProgramSection setApart = plain.model.setApartProgram();

    // Moved: a1 after a3 under A.
    OpenedProject moved = openProjectBytes(file);
    const OrderOutcome outcome = decideSubMove(moved.model, {1, 1, Target::Sibling, 3, true});
    ASSERT_EQ(outcome.result, Result::kChanged);
    ASSERT_TRUE(applyStep(moved.model, *outcome.step, StepDirection::kForward));
    const Bytes movedSave = save(moved);
    EXPECT_EQ(moved.model.setApartProgram(), setApart);
    EXPECT_EQ(movedSave, withIdListReplaced(plainSave, ids({"a1", "X", "a2", "a3", "a4"}),
                                            ids({"X", "a2", "a3", "a1", "a4"})));
    OpenedProject reloaded = openProjectBytes(movedSave);
    EXPECT_EQ(shownNames(reloaded.model.workingProgram(), 1), "a2 a3 a1 a4");
    EXPECT_EQ(save(reloaded), movedSave);

    // Undone: the plain save again.
    ASSERT_TRUE(applyStep(moved.model, *outcome.step, StepDirection::kBack));
    EXPECT_EQ(save(moved), plainSave);

    // Sorted: the window assembly B, once its first sub has a longer name.
    source.workingProgram().subs[1].name = "longer";  // b1
    const Bytes renamed = writeProjectFile(source);
    OpenedProject before = openProjectBytes(renamed);
    const Bytes beforeSave = save(before);
    OpenedProject sorted = openProjectBytes(renamed);
    const OrderOutcome sortOutcome = decideSubSort(sorted.model, 2);
    ASSERT_EQ(sortOutcome.result, Result::kChanged);
    ASSERT_TRUE(applyStep(sorted.model, *sortOutcome.step, StepDirection::kForward));
    const Bytes sortedSave = save(sorted);
    EXPECT_EQ(sortedSave, withIdListReplaced(beforeSave, ids({"b1", "b2"}), ids({"b2", "b1"})));
    OpenedProject sortedReload = openProjectBytes(sortedSave);
    EXPECT_EQ(shownNames(sortedReload.model.workingProgram(), 2), "b2 longer");
    EXPECT_EQ(save(sortedReload), sortedSave);
}

}  // namespace
}  // namespace ramulet
