// The changes of order made since a file was loaded, so that each can be taken back (undo) and
// made again (redo), and whether the order differs from the one last loaded or saved.
//
// A step (tree/order/edit_step.h) reorders one list that the order engine knows. It keeps the
// change itself, not copies of records, so a step costs a few words for a move and one word per
// item for a sort. Taking a step back puts exactly the earlier order back; records set apart are
// never part of a step.
//
// An entry of the history is one step, or several steps made together (the user's earlier steps
// made again on a reloaded file), which one undo takes back and one redo makes again.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "model/project_model.h"
#include "tree/order/edit_step.h"

namespace ramulet {

class EditHistory {
  public:
    // A new load: nothing to undo or redo, and the order as it is counts as saved.
    void reset();
    // Records a change that has just been made. The changes that could be made again are
    // gone; when the saved order was among them, no undo or redo reaches it any more.
    void record(EditStep step);
    // Records steps that have just been made, in that order, as one entry. Nothing for none.
    void recordGroup(std::vector<EditStep> steps);

    bool canUndo() const { return applied_ > 0; }
    bool canRedo() const { return applied_ < entries_.size(); }

    // Takes the last entry back in `model` (its steps from the last made to the first), or
    // makes the last entry taken back again (in the order they were made). The entry's steps in
    // the order they were made; empty when there is none. An entry with a step that no longer
    // fits its list (which the program never lets happen) leaves the model as it was, and the
    // whole history is dropped with it.
    std::span<const EditStep> undoEntry(ProjectModel& model);
    std::span<const EditStep> redoEntry(ProjectModel& model);
    // The same, told as one step: the entry's step, or null when there was none. For an entry
    // of several steps, the one that ended the change: the first for an undo, the last for a
    // redo.
    const EditStep* undo(ProjectModel& model);
    const EditStep* redo(ProjectModel& model);
    // Whether the last undo or redo failed that way.
    bool lost() const { return lost_; }

    // The order as it is now has been written to a file.
    void markSaved() { saved_ = applied_; }
    // Whether the order differs from the one last loaded or saved, as far as the steps tell.
    bool modified() const { return saved_ != applied_; }

    // The steps in effect: from the order at the last load to the order now, in the order they
    // were made.
    std::vector<EditStep> stepsInEffect() const;
    // The steps from the order at the last load to the order last saved; nullopt when that order
    // can no longer be reached by undo and redo.
    std::optional<std::vector<EditStep>> savedSteps() const;
    // The steps that lead from the order last loaded or saved to the order now: the steps made
    // since then, or, after undoing past that point, the inverse steps that take it back, in
    // the order they do so. Nullopt when that order can no longer be reached by undo and redo.
    std::optional<std::vector<EditStep>> unsavedSteps() const;
    // A fresh history whose steps are `steps`, in effect, each an entry of its own, after the
    // order last loaded or saved: what a reload leaves when it makes the unsaved steps again.
    void startFrom(std::vector<EditStep> steps);

    // Entries that can be taken back, and made again.
    size_t undoCount() const { return applied_; }
    size_t redoCount() const { return entries_.size() - applied_; }

  private:
    using Entry = std::vector<EditStep>;  // never empty
    void push(Entry entry);
    // Carries the entry's steps out in `direction`; false, with the model as it was, when one
    // does not fit.
    static bool applyEntry(ProjectModel& model, const Entry& entry, StepDirection direction);
    void dropAll();

    std::vector<Entry> entries_;
    size_t applied_ = 0;  // entries_[0, applied_) are in effect
    // How many entries were in effect at the last load or save; none when that order cannot be
    // reached again by undo and redo.
    std::optional<size_t> saved_ = 0;
    bool lost_ = false;
};

}  // namespace ramulet
