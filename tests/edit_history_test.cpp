// Undo and redo of changes of order: steps made as the window makes them (a drop decided by the
// order engine, the automatic sort), taken back and made again on real models, down to the bytes
// a save writes.
#include "tree/history/edit_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "fixtures/gbk_text.h"
#include "fixtures/sample_project.h"
#include "tests/order_test_support.h"
#include "tree/history/edit_texts.h"
#include "tree/open_project.h"
#include "tree/order/list_kinds.h"
#include "tree/order/list_source.h"
#include "tree/order/order_engine.h"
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

// What a drop of the item at `from` before or after the item at `to` does to a list, worked out
// apart from the engine: the item leaves its place and goes in next to the target.
void moveAsADropDoes(std::vector<AssemblyRecord>& list, int from, int to, bool after) {
    if (from == to)
        return;
    const AssemblyRecord moved = list[static_cast<size_t>(from - 1)];
    const ObjectId target = list[static_cast<size_t>(to - 1)].key.id;
    list.erase(list.begin() + (from - 1));
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const AssemblyRecord& a) { return a.key.id == target; });
    list.insert(after ? at + 1 : at, moved);
}

// The engine's step for that drop among the working program items, with `report`; nullopt when
// it changes nothing.
std::optional<EditStep> moveStep(const ProjectModel& model, int from, int to, bool after,
                                 const Text& report) {
    const std::optional<OrderList> list = orderList(model, {});
    std::optional<EditStep> step =
        decideMove(*list, {from, ListDrop::Target::Sibling, to, after}).step;
    if (step)
        step->report = report;
    return step;
}

// The step made on the model and recorded, as the window does it.
void make(ProjectModel& model, EditHistory& history, int from, int to, bool after,
          const Text& report) {
    const std::optional<EditStep> step = moveStep(model, from, to, after, report);
    ASSERT_TRUE(step);
    ASSERT_TRUE(applyStep(model, *step, StepDirection::kForward));
    history.record(*step);
}

Text order(const ProjectModel& model) {
    return order(model.workingProgram().assemblies);
}

std::vector<AssemblyRecord> numbered(int count) {
    std::vector<AssemblyRecord> list;
    for (int i = 1; i <= count; ++i) {
        AssemblyRecord a;
        a.key.id = 0x09000000u + static_cast<ObjectId>(i);
        a.name = "A" + std::to_string(i);
        list.push_back(a);
    }
    return list;
}

// --- Reordering ----------------------------------------------------------------------------------

TEST(edit_history_test, a_move_step_is_exactly_the_move_of_a_drop_and_its_inverse) {
    // Every drop among up to six items: the engine's step reorders the list as the drop does,
    // and taking it back gives the first order again.
    for (int n = 1; n <= 6; ++n) {
        for (int from = 1; from <= n; ++from) {
            for (int to = 1; to <= n; ++to) {
                for (bool after : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << n << ": " << from << (after ? " after " : " before ") << to);
                    std::vector<AssemblyRecord> byDrop = numbered(n);
                    moveAsADropDoes(byDrop, from, to, after);
                    ProgramSection program;
                    program.assemblies = numbered(n);
                    ProjectModel model = ordertest::modelOf(program);
                    const std::optional<EditStep> step = moveStep(model, from, to, after, "r");
                    if (!step) {
                        EXPECT_EQ(order(byDrop), order(model));  // no change
                        continue;
                    }
                    ASSERT_TRUE(applyStep(model, *step, StepDirection::kForward));
                    EXPECT_EQ(order(model), order(byDrop));
                    // The moved item is the one to select: where it was, and where it is.
                    EXPECT_EQ(step->focusBefore, static_cast<size_t>(from - 1));
                    EXPECT_EQ(model.workingProgram().assemblies[*step->focusAfter].name,
                              "A" + std::to_string(from));
                    ASSERT_TRUE(applyStep(model, *step, StepDirection::kBack));
                    EXPECT_EQ(order(model), order(numbered(n)));
                }
            }
        }
    }
    ProgramSection four;
    four.assemblies = numbered(4);
    EXPECT_EQ(moveStep(ordertest::modelOf(four), 0, 2, false, "r"), std::nullopt);
    EXPECT_EQ(moveStep(ordertest::modelOf(four), 1, 5, false, "r"), std::nullopt);
}

TEST(edit_history_test, reorderings_name_every_place_once_and_invert) {
    EXPECT_FALSE(Reordering::fromSources({0, 0, 1}).has_value());
    EXPECT_FALSE(Reordering::fromSources({0, 3, 1}).has_value());
    EXPECT_TRUE(Reordering::fromSources({}).value().isIdentity());
    EXPECT_TRUE(Reordering::fromSources({0, 1, 2}).value().isIdentity());
    EXPECT_FALSE(Reordering::moveOne(3, 1, 3).has_value());

    const Reordering cycle = Reordering::fromSources({2, 0, 3, 1}).value();
    std::vector<int> list = {10, 11, 12, 13};
    ASSERT_TRUE(cycle.applyTo(list));
    EXPECT_EQ(list, (std::vector<int>{12, 10, 13, 11}));
    ASSERT_TRUE(cycle.inverse().applyTo(list));
    EXPECT_EQ(list, (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(cycle.destinationOf(2), 0u);
    // A list of another length is left alone.
    std::vector<int> shorter = {1, 2, 3};
    EXPECT_FALSE(cycle.applyTo(shorter));
    EXPECT_EQ(shorter, (std::vector<int>{1, 2, 3}));
    // A single move and the same order given in full are the same change.
    EXPECT_EQ(Reordering::moveOne(4, 0, 2).value(), Reordering::fromSources({1, 2, 0, 3}).value());
}

TEST(edit_history_test, the_sort_step_is_the_exchange_sort_and_comes_back_exactly) {
    struct Case {
        std::vector<const char*> names;
        const char* sorted;
    };
    const Case cases[] = {
        {{"ccc", "a", "bb"}, "a bb ccc"},
        // Keys 2, 2, 1: the exchange with the third carries the first past the second.
        {{"P_", "Q_", "R"}, "R Q_ P_"},
        // A Chinese character counts two bytes, as two ASCII letters do.
        {{"abc", "甲", "ab"}, "甲 ab abc"},
        {{"x", "yy", "zzz"}, "x yy zzz"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sorted);
        ProgramSection program;
        ObjectId id = 0x09000001;
        for (const char* n : c.names) {
            AssemblyRecord a;
            a.key.id = id++;
            a.name = gbk(n);
            program.assemblies.push_back(a);
        }
        ProjectModel model = ordertest::modelOf(program);
        const Text before = order(model);
        const OrderOutcome sort = decideSort(model, {}, SortKey::kNameLength);
        EXPECT_EQ(sort.report, edittext::kSortReport);
        EXPECT_EQ(sort.step.has_value(), before != gbk(c.sorted));
        if (!sort.step)
            continue;
        ASSERT_TRUE(applyStep(model, *sort.step, StepDirection::kForward));
        EXPECT_EQ(order(model), gbk(c.sorted));
        ASSERT_TRUE(applyStep(model, *sort.step, StepDirection::kBack));
        EXPECT_EQ(order(model), before);
    }
}

// --- The history --------------------------------------------------------------------------------

TEST(edit_history_test, undo_and_redo_walk_the_steps_and_a_new_change_drops_the_redo_steps) {
    ProgramSection section;
    section.assemblies = assemblies({"A1", "A2", "A3", "A4"});
    ProjectModel program = ordertest::modelOf(section);
    EditHistory history;
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.undo(program), nullptr);
    EXPECT_EQ(history.redo(program), nullptr);
    EXPECT_FALSE(history.modified());

    // A1 after A3, then A4 before A1 (as drops leave them), each made and then recorded.
    make(program, history, 1, 3, true, "first");
    make(program, history, 4, 1, false, "second");
    EXPECT_EQ(order(program), "A4 A2 A3 A1");
    EXPECT_TRUE(history.modified());

    const EditStep* undone = history.undo(program);
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(undone->report, "second");
    EXPECT_EQ(order(program), "A2 A3 A1 A4");
    EXPECT_EQ(history.undo(program)->report, "first");
    EXPECT_EQ(order(program), "A1 A2 A3 A4");
    EXPECT_FALSE(history.modified());  // back at the loaded order
    EXPECT_EQ(history.undo(program), nullptr);
    EXPECT_EQ(order(program), "A1 A2 A3 A4");

    EXPECT_EQ(history.redo(program)->report, "first");
    EXPECT_EQ(order(program), "A2 A3 A1 A4");
    EXPECT_EQ(history.redoCount(), 1u);

    // A new change after an undo: the step that could be made again is gone.
    make(program, history, 2, 1, false, "third");
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.redo(program), nullptr);
    EXPECT_EQ(order(program), "A3 A2 A1 A4");
    EXPECT_EQ(history.undoCount(), 2u);

    history.reset();  // a new load
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.modified());
}

TEST(edit_history_test, the_saved_order_clears_the_mark_until_it_cannot_be_reached) {
    ProgramSection section;
    section.assemblies = assemblies({"A1", "A2", "A3"});
    ProjectModel program = ordertest::modelOf(section);
    EditHistory history;
    const auto move = [&](int from, int to, bool after) {
        make(program, history, from, to, after, "");
    };
    move(1, 3, true);  // A2 A3 A1
    history.markSaved();
    EXPECT_FALSE(history.modified());
    move(1, 2, true);  // A3 A2 A1
    EXPECT_TRUE(history.modified());
    history.undo(program);
    EXPECT_FALSE(history.modified());  // undone back to the saved order
    history.undo(program);
    EXPECT_TRUE(history.modified());  // before the saved order
    history.redo(program);
    EXPECT_FALSE(history.modified());

    // Below the saved order, a new change makes the saved order unreachable.
    history.undo(program);
    move(2, 3, true);
    history.undo(program);
    EXPECT_TRUE(history.modified());
    EXPECT_FALSE(history.canUndo());
    history.redo(program);
    EXPECT_TRUE(history.modified());
}

TEST(edit_history_test, a_sub_order_step_reorders_only_that_assemblys_id_list) {
    ProgramSection section;
    section.assemblies = assemblies({"A1", "A2"});
    section.assemblies[1].idList = {0x04000001, 0x04000002, 0x04000003};
    ProjectModel program = ordertest::modelOf(section);
    const ProjectModel before = program;
    EditStep step{{OrderScope::Kind::kSubsOfAssembly, 1},
                  Reordering::moveOne(3, 0, 2).value(),
                  "sub",
                  0,
                  2,
                  {}};
    EditHistory history;
    ASSERT_TRUE(applyStep(program, step, StepDirection::kForward));
    history.record(step);
    EXPECT_EQ(program.workingProgram().assemblies[1].idList,
              (std::vector<int32_t>{0x04000002, 0x04000003, 0x04000001}));
    EXPECT_EQ(program.workingProgram().assemblies[0], before.workingProgram().assemblies[0]);
    ASSERT_NE(history.undo(program), nullptr);
    EXPECT_EQ(program, before);

    // A step that no longer fits changes nothing and drops the history.
    step.scope.assembly = 5;
    history.reset();
    history.record(step);
    EXPECT_EQ(history.undo(program), nullptr);
    EXPECT_TRUE(history.lost());
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    EXPECT_TRUE(history.modified());
    EXPECT_EQ(program, before);
}

// Steps made together (the user's steps made again on a reloaded file) are one entry: one undo
// takes them all back, the last first; one redo makes them again in order. The single-step calls
// tell the step that ended the change; the lists of steps name every step of the entry.
TEST(edit_history_test, a_group_is_undone_and_redone_as_one_entry) {
    ProgramSection section;
    section.assemblies = assemblies({"A1", "A2", "A3", "A4"});
    ProjectModel program = ordertest::modelOf(section);
    EditHistory history;
    make(program, history, 4, 1, false, "single");  // A4 A1 A2 A3
    history.markSaved();
    const ProjectModel saved = program;
    // Each step made on the order the one before left, so that only the right order undoes.
    struct Move {
        int from, to;
        bool after;
        const char* report;
    };
    std::vector<EditStep> group;
    for (const Move& m :
         {Move{1, 2, true, "g1"}, Move{4, 2, false, "g2"}, Move{1, 4, true, "g3"}}) {
        std::optional<EditStep> step = moveStep(program, m.from, m.to, m.after, m.report);
        ASSERT_TRUE(step);
        ASSERT_TRUE(applyStep(program, *step, StepDirection::kForward));
        group.push_back(*step);
    }
    const ProjectModel grouped = program;
    history.recordGroup({});
    EXPECT_EQ(history.undoCount(), 1u);
    history.recordGroup(group);
    EXPECT_EQ(history.undoCount(), 2u);
    EXPECT_TRUE(history.modified());
    EXPECT_EQ(history.stepsInEffect().size(), 4u);
    EXPECT_EQ(history.savedSteps()->size(), 1u);
    EXPECT_EQ(history.unsavedSteps()->size(), 3u);

    const std::span<const EditStep> undone = history.undoEntry(program);
    ASSERT_EQ(undone.size(), 3u);
    EXPECT_EQ(undone[0].report, "g1");
    EXPECT_EQ(undone[2].report, "g3");
    EXPECT_EQ(program, saved);
    EXPECT_FALSE(history.modified());
    EXPECT_EQ(history.redo(program)->report, "g3");
    EXPECT_EQ(program, grouped);
    EXPECT_EQ(history.undo(program)->report, "g1");
    EXPECT_EQ(history.undo(program)->report, "single");
    EXPECT_EQ(order(program), "A1 A2 A3 A4");
    EXPECT_EQ(history.redoCount(), 2u);

    // Saved with the group in effect, then undone past it: the unsaved steps are the group's
    // inverses, last first, and lead from the saved order to the order now.
    history.redo(program);
    ASSERT_EQ(history.redoEntry(program).size(), 3u);
    history.markSaved();
    history.undoEntry(program);
    const std::optional<std::vector<EditStep>> back = history.unsavedSteps();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 3u);
    EXPECT_EQ(back->front().report, "g3");
    ProjectModel fromSaved = grouped;
    for (const EditStep& step : *back)
        ASSERT_TRUE(applyStep(fromSaved, step, StepDirection::kForward));
    EXPECT_EQ(fromSaved, program);

    // A new change drops the group from what can be redone.
    make(program, history, 1, 2, true, "new");
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.stepsInEffect().size(), 2u);
}

// An entry with a step that no longer fits leaves the model as it was, whatever steps of it were
// carried out before the one that failed, and drops the history.
TEST(edit_history_test, a_group_that_no_longer_fits_changes_nothing) {
    ProgramSection section;
    section.assemblies = assemblies({"A1", "A2"});
    section.assemblies[0].idList = {0x04000001, 0x04000002};
    section.assemblies[1].idList = {0x04000003, 0x04000004};
    const auto swapSubs = [](size_t assembly, const char* report) {
        return EditStep{{OrderScope::Kind::kSubsOfAssembly, assembly},
                        Reordering::moveOne(2, 0, 1).value(),
                        report,
                        0,
                        1,
                        {}};
    };
    const std::vector<EditStep> group = {swapSubs(0, "first"), swapSubs(1, "second")};
    for (const bool undo : {true, false}) {
        SCOPED_TRACE(undo ? "undo" : "redo");
        ProjectModel program = ordertest::modelOf(section);
        EditHistory history;
        for (const EditStep& step : group)
            ASSERT_TRUE(applyStep(program, step, StepDirection::kForward));
        history.recordGroup(group);
        if (!undo) {
            ASSERT_EQ(history.undoEntry(program).size(), 2u);
        }
        // The list of the step met last no longer has the length the step was made for.
        program.workingProgram().assemblies[undo ? 0 : 1].idList.push_back(0x04000005);
        const ProjectModel before = program;
        const std::span<const EditStep> done =
            undo ? history.undoEntry(program) : history.redoEntry(program);
        EXPECT_TRUE(done.empty());
        EXPECT_TRUE(history.lost());
        EXPECT_FALSE(history.canUndo());
        EXPECT_FALSE(history.canRedo());
        EXPECT_EQ(program, before);
    }
}

// --- Whole files ---------------------------------------------------------------------------------

OpenedProject load(ByteView bytes) {
    OpenedProject loaded = openProjectBytes(bytes);
    EXPECT_EQ(loaded.error, "");
    return loaded;
}

// A random session of drops and sorts, each made on the model as the window makes it and then
// recorded; then every step taken back, then every step made again. The saves in between are
// compared byte for byte with the saves of the same orders made without a history.
void expectUndoRestoresTheBytes(ByteView file, unsigned seed, const std::string& name) {
    SCOPED_TRACE(name);
    OpenedProject loaded = load(file);
    const ProgramSection setApart = loaded.model.setApartProgram();
    const Bytes plain = buildSavedFile(loaded.container, loaded.model);
    const int n = static_cast<int>(loaded.model.workingProgram().assemblies.size());

    std::mt19937 random(seed);
    EditHistory history;
    for (int i = 0; i < 12; ++i) {
        if (n == 0)
            break;
        std::optional<EditStep> step;
        if (i == 5) {
            step = decideSort(loaded.model, {}, SortKey::kNameLength).step;
        } else {
            const int from = static_cast<int>(random() % n) + 1;
            const int to = static_cast<int>(random() % n) + 1;
            step = moveStep(loaded.model, from, to, random() % 2 == 1, "move");
        }
        if (!step)
            continue;
        ASSERT_TRUE(applyStep(loaded.model, *step, StepDirection::kForward));
        history.record(std::move(*step));
    }
    const Bytes changed = buildSavedFile(loaded.container, loaded.model);

    const size_t steps = history.undoCount();
    for (size_t i = 0; i < steps; ++i)
        ASSERT_NE(history.undo(loaded.model), nullptr);
    EXPECT_FALSE(history.modified());
    EXPECT_TRUE(buildSavedFile(loaded.container, loaded.model) == plain);
    EXPECT_EQ(loaded.model.setApartProgram(), setApart);

    for (size_t i = 0; i < steps; ++i)
        ASSERT_NE(history.redo(loaded.model), nullptr);
    EXPECT_TRUE(buildSavedFile(loaded.container, loaded.model) == changed);
    EXPECT_EQ(loaded.model.setApartProgram(), setApart);
}

TEST(edit_history_test, any_session_undone_saves_the_bytes_of_no_change_on_the_sample) {
    const Bytes sample = makeSampleProject();
    for (unsigned seed = 1; seed <= 20; ++seed)
        expectUndoRestoresTheBytes(sample, seed, "sample, seed " + std::to_string(seed));
}

TEST(edit_history_test, any_session_undone_saves_the_bytes_of_no_change_on_the_corpus) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(RAMULET_SHARED_DIR "/corpus", ec))
        if (e.is_regular_file() && (e.path().extension() == ".e" || e.path().extension() == ".ec"))
            files.push_back(e.path());
    if (files.empty())
        GTEST_SKIP() << "no corpus at " RAMULET_SHARED_DIR "/corpus";
    std::sort(files.begin(), files.end());
    int tried = 0;
    for (const fs::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        const Bytes bytes(std::istreambuf_iterator<char>(in), {});
        // Protected files need their password; they are covered by the sample.
        if (bytes.size() < 8 || !std::equal(kFileMagic.begin(), kFileMagic.end(), bytes.begin()))
            continue;
        expectUndoRestoresTheBytes(bytes, static_cast<unsigned>(bytes.size()),
                                   path.filename().string());
        ++tried;
    }
    EXPECT_GT(tried, 0);
}

}  // namespace
}  // namespace ramulet
