// The user's order beyond one load: whether a file another program saved still holds the order
// saved here (the language's IDE writes back the copy it opened before), which steps make it
// again, and the steps since opening kept across reloads, declines and unsaved steps.
#include "tree/history/lasting_order.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/sample_project.h"
#include "tree/open_project.h"
#include "tree/order/list_kinds.h"
#include "tree/order/list_source.h"
#include "tree/order/order_engine.h"
#include "tree/order/step_replay.h"

namespace ramulet {
namespace {

using Kind = OrderScope::Kind;
using Ids = std::vector<ObjectId>;

const ListKey kTopLevel{{Kind::kTopLevelItems, 0}, 0};
const ListKey kGlobals{{Kind::kGlobals, 0}, 0};

TEST(lasting_order_test, the_order_counts_as_lost_only_where_the_file_turned_a_changed_pair_back) {
    struct Case {
        const char* what;
        Ids before, saved, now;
        bool keeps;
    };
    const Ids four = {1, 2, 3, 4};
    const Ids firstAfterSecond = {2, 1, 3, 4};
    const Case cases[] = {
        {"the saved order", four, firstAfterSecond, firstAfterSecond, true},
        {"the copy from before the steps", four, firstAfterSecond, four, false},
        {"another pair changed as well", four, firstAfterSecond, {2, 1, 4, 3}, true},
        {"an item added", four, firstAfterSecond, {2, 5, 1, 3, 4}, true},
        {"an item added to the old copy", four, firstAfterSecond, {5, 1, 2, 3, 4}, false},
        {"the moved item removed", four, firstAfterSecond, {2, 3, 4}, true},
        {"the item it passed removed", four, firstAfterSecond, {1, 3, 4}, true},
        {"one of two moves turned back", {1, 2, 3, 4, 5}, {2, 1, 3, 5, 4}, {2, 1, 3, 4, 5}, false},
        {"a move up past three, kept", {1, 2, 3, 4, 5}, {1, 5, 2, 3, 4}, {1, 5, 2, 4, 3}, true},
        {"a move up past three, one passed again",
         {1, 2, 3, 4, 5},
         {1, 5, 2, 3, 4},
         {1, 2, 5, 3, 4},
         false},
        {"a reversal, one pair turned back", four, {4, 3, 2, 1}, {4, 3, 1, 2}, false},
        {"a reversal, items gone", four, {4, 3, 2, 1}, {3, 1}, true},
        {"no change saved", four, four, {4, 3, 2, 1}, true},
        {"an id twice in the file tells nothing", four, firstAfterSecond, {1, 2, 1, 3}, true},
        {"another id twice", {1, 2, 7, 7}, {2, 1, 7, 7}, {1, 2, 7, 7}, false},
        {"empty lists", {}, {}, {}, true},
        {"the list emptied", four, firstAfterSecond, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(keepsChangedOrder(c.before, c.saved, c.now), c.keeps);
    }
}

// A file open in the window: its model, history and lasting order, moved, saved and reloaded as
// the window does it.
struct OpenFile {
    ProjectModel model;
    EditHistory history;
    LastingOrder lasting;

    explicit OpenFile(ProjectModel opened) : model(std::move(opened)) {}

    void make(const OrderOutcome& outcome) {
        ASSERT_TRUE(outcome.step);
        ASSERT_TRUE(applyStep(model, *outcome.step, StepDirection::kForward));
        history.record(*outcome.step);
    }
    void moveDown(const OrderScope& scope, int from) {
        make(decideKeyMove(model, scope, from, KeyMove::kDown));
    }
    void save() {
        history.markSaved();
        lasting.saved(model, history);
    }
    // Another program's file read in place of the one shown; the history starts anew.
    LastingOrder::Lost reload(const ProjectModel& file) {
        std::optional<LastingOrder::Lost> lost = lasting.reloaded(file, history);
        EXPECT_TRUE(lost);
        model = file;
        history.reset();
        return lost.value_or(LastingOrder::Lost{});
    }
    // The steps made again on the model, as one entry, as the window's answer does.
    void makeAgain(const std::vector<EditStep>& steps) {
        ReplayedSteps replayed = replaySteps(model, steps);
        EXPECT_TRUE(replayed.leftOut.empty());
        history.recordGroup(std::move(replayed.made));
    }
};

ProjectModel largeSample() {
    OpenedProject opened = openProjectBytes(makeLargeSampleProject());
    EXPECT_EQ(opened.error, "");
    return std::move(opened.model);
}

// `model` with the top-level item at `from` moved after the one at `to`, as another program
// saves it.
ProjectModel withItemMoved(ProjectModel model, int from, int to) {
    const std::optional<EditStep> step =
        decideMove(model, {}, {from, ListDrop::Target::Sibling, to, true}).step;
    EXPECT_TRUE(step && applyStep(model, *step, StepDirection::kForward));
    return model;
}

Ids idsOf(const ProjectModel& model, const ListKey& list) {
    return shownIdsOf(model, list).value_or(Ids{});
}

// Alt+Down on item 1, saved; the IDE writes the file as it was opened: the order is lost and the
// saved step makes it again. The IDE writes the saved file with item 30 after item 31: kept.
TEST(lasting_order_test, the_old_copy_loses_the_saved_order_and_the_saved_steps_make_it_again) {
    const ProjectModel original = largeSample();
    OpenFile file(original);
    EXPECT_FALSE(file.lasting.anySaved());
    file.moveDown({}, 1);
    file.save();
    EXPECT_TRUE(file.lasting.anySaved());
    const ProjectModel saved = file.model;

    LastingOrder::Lost lost = file.reload(original);
    EXPECT_EQ(lost.lists, std::vector<ListKey>{kTopLevel});
    ASSERT_EQ(lost.steps.size(), 1u);
    EXPECT_TRUE(file.lasting.stepsSinceOpening(file.history).empty());
    file.makeAgain(lost.steps);
    EXPECT_EQ(file.model, saved);
    EXPECT_EQ(file.lasting.stepsSinceOpening(file.history).size(), 1u);
    file.save();

    const ProjectModel theirs = withItemMoved(saved, 30, 31);
    lost = file.reload(theirs);
    EXPECT_TRUE(lost.lists.empty());
    EXPECT_TRUE(lost.steps.empty());
    EXPECT_EQ(file.lasting.stepsSinceOpening(file.history).size(), 1u);
    // Still the saved step's order, with the other program's change: the same test again.
    EXPECT_TRUE(file.lasting.reloaded(theirs, file.history)->lists.empty());
}

// The subs of an assembly are found by its id wherever it stands; a list the file no longer has
// lost nothing that could be made again.
TEST(lasting_order_test, lists_are_found_by_id_and_a_list_gone_is_not_lost) {
    const ProjectModel original = largeSample();
    OpenFile file(original);
    // The first assembly with at least two subs.
    const ProgramSection& working = original.workingProgram();
    std::optional<OrderScope> subs;
    ObjectId owner = 0;
    for (size_t i = 0; i < working.assemblies.size() && !subs; ++i) {
        const OrderScope scope{Kind::kSubsOfAssembly, i};
        if (orderList(original, scope)->size() >= 2) {
            subs = scope;
            owner = working.assemblies[i].key.id;
        }
    }
    ASSERT_TRUE(subs);
    const ListKey subsKey{{Kind::kSubsOfAssembly, 0}, owner};
    file.moveDown(*subs, 1);
    file.moveDown({Kind::kGlobals, 0}, 1);
    file.save();

    // The old copy with the assembly put last: both lists lost, the subs found by the id.
    ProjectModel moved = original;
    const int count = static_cast<int>(orderList(moved, {})->size());
    const int place = static_cast<int>(subs->assembly) + 1;
    // Put last, or, when it is last, one place up.
    moved = place == count ? withItemMoved(moved, 1, count) : withItemMoved(moved, place, count);
    LastingOrder copy = file.lasting;
    const std::optional<LastingOrder::Lost> lost = copy.reloaded(moved, file.history);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->lists, (std::vector<ListKey>{subsKey, kGlobals}));
    EXPECT_EQ(lost->steps.size(), 2u);

    // The old copy without the assembly: only the globals.
    ProjectModel without = original;
    std::erase_if(without.workingProgram().assemblies,
                  [&](const AssemblyRecord& a) { return a.key.id == owner; });
    ASSERT_FALSE(shownIdsOf(without, subsKey));
    EXPECT_EQ(file.reload(without).lists, std::vector<ListKey>{kGlobals});
}

// Steps saved in two loads: an IDE copy from between them lost only the later one; a copy from
// before both lost both, and the steps make the last save's order again.
TEST(lasting_order_test, steps_since_opening_last_across_reloads) {
    const ProjectModel original = largeSample();
    OpenFile file(original);
    file.moveDown({}, 1);
    file.save();
    // The IDE reopened the project and saved it with a change of its own.
    const ProjectModel between = withItemMoved(file.model, 30, 31);
    EXPECT_TRUE(file.reload(between).lists.empty());
    file.moveDown({Kind::kGlobals, 0}, 1);
    file.save();
    const ProjectModel saved = file.model;
    EXPECT_EQ(file.lasting.stepsSinceOpening(file.history).size(), 2u);

    LastingOrder beforeSecond = file.lasting;
    const std::optional<LastingOrder::Lost> laterLost =
        beforeSecond.reloaded(between, file.history);
    ASSERT_TRUE(laterLost);
    EXPECT_EQ(laterLost->lists, std::vector<ListKey>{kGlobals});
    ASSERT_EQ(laterLost->steps.size(), 1u);
    EXPECT_EQ(listKeyOf(laterLost->steps[0]), kGlobals);

    const LastingOrder::Lost bothLost = file.reload(original);
    EXPECT_EQ(bothLost.lists, (std::vector<ListKey>{kTopLevel, kGlobals}));
    file.makeAgain(bothLost.steps);
    EXPECT_EQ(idsOf(file.model, kTopLevel), idsOf(withItemMoved(original, 1, 2), kTopLevel));
    EXPECT_EQ(idsOf(file.model, kGlobals), idsOf(saved, kGlobals));
    // One entry takes them all back.
    EXPECT_EQ(file.history.undoCount(), 1u);
    ASSERT_EQ(file.history.undoEntry(file.model).size(), 2u);
    EXPECT_EQ(file.model, original);
}

// The user keeps the file's order (the old copy, with a change the IDE made itself): asked again
// at the next such change; a later step in the list counts from the file's order, so a copy that
// keeps that step is no loss, even where it turns the IDE's own change back.
TEST(lasting_order_test, a_kept_file_order_is_asked_again_and_later_steps_count_from_it) {
    const ProjectModel original = largeSample();
    OpenFile file(original);
    file.moveDown({}, 1);
    file.save();
    const ProjectModel theirs = withItemMoved(original, 30, 31);
    const LastingOrder::Lost lost = file.reload(theirs);
    ASSERT_EQ(lost.lists, std::vector<ListKey>{kTopLevel});
    file.lasting.keptFileOrder(lost.lists);
    EXPECT_EQ(file.reload(theirs).steps.size(), 1u);  // the old copy written again
    file.lasting.keptFileOrder(lost.lists);

    file.moveDown({}, 5);
    file.save();
    EXPECT_EQ(file.lasting.stepsSinceOpening(file.history).size(), 1u);
    const ProjectModel saved = file.model;
    EXPECT_TRUE(file.lasting.reloaded(withItemMoved(saved, 30, 31), file.history)->lists.empty());
    const LastingOrder::Lost later = file.reload(theirs);
    EXPECT_EQ(later.lists, std::vector<ListKey>{kTopLevel});
    ASSERT_EQ(later.steps.size(), 1u);
    file.makeAgain(later.steps);
    EXPECT_EQ(file.model, saved);
}

// With unsaved steps, the reload makes the saved steps the file lost and then the unsaved ones;
// steps made again and not saved yet are unsaved steps, never made twice.
TEST(lasting_order_test, unsaved_steps_follow_the_saved_ones_made_again) {
    const ProjectModel original = largeSample();
    OpenFile file(original);
    file.moveDown({}, 1);
    file.save();
    file.moveDown({Kind::kGlobals, 0}, 1);
    const ProjectModel mine = file.model;

    const std::vector<EditStep> unsaved = file.history.unsavedSteps().value();
    const LastingOrder::Lost lost = file.reload(original);
    EXPECT_EQ(lost.lists, std::vector<ListKey>{kTopLevel});
    ASSERT_EQ(lost.steps.size(), 1u);
    file.makeAgain(lost.steps);
    for (EditStep& step : replaySteps(file.model, unsaved).made)
        file.history.record(std::move(step));
    EXPECT_EQ(file.model, mine);
    EXPECT_EQ(file.lasting.stepsSinceOpening(file.history).size(), 2u);

    // The old copy again before a save: the saved steps are among the unsaved ones now.
    const std::vector<EditStep> unsavedNow = file.history.unsavedSteps().value();
    EXPECT_EQ(unsavedNow.size(), 2u);
    const LastingOrder::Lost again = file.reload(original);
    EXPECT_EQ(again.lists, std::vector<ListKey>{kTopLevel});
    EXPECT_TRUE(again.steps.empty());
    const ReplayedSteps replayed = replaySteps(file.model, unsavedNow);
    EXPECT_TRUE(replayed.leftOut.empty());
    EXPECT_EQ(file.model, mine);

    // A history that cannot tell its saved steps: nothing to tell, nothing changed.
    OpenFile lostHistory(original);
    lostHistory.moveDown({}, 1);
    lostHistory.save();
    lostHistory.history.undo(lostHistory.model);
    lostHistory.moveDown({}, 2);
    EXPECT_FALSE(lostHistory.lasting.reloaded(original, lostHistory.history));
}

// A new file: nothing saved, no steps.
TEST(lasting_order_test, nothing_saved_finds_nothing_lost) {
    const ProjectModel original = largeSample();
    OpenFile file(original);
    file.moveDown({}, 1);
    file.save();
    file.lasting.reset();
    file.history.reset();
    EXPECT_FALSE(file.lasting.anySaved());
    const LastingOrder::Lost lost = file.reload(original);
    EXPECT_TRUE(lost.lists.empty());
    EXPECT_TRUE(lost.steps.empty());
}

}  // namespace
}  // namespace ramulet
