// The changes of order made since a file was loaded, so that each can be taken back (undo) and
// made again (redo), and whether the order differs from the one last loaded or saved.
//
// A step (tree/order/edit_step.h) reorders one list that the order engine knows. It keeps the
// change itself, not copies of records, so a step costs a few words for a move and one word per
// item for a sort. Taking a step back puts exactly the earlier order back; records set apart are
// never part of a step.
#pragma once

#include <cstddef>
#include <optional>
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

    bool canUndo() const { return applied_ > 0; }
    bool canRedo() const { return applied_ < steps_.size(); }

    // Takes the last change back in `model`, or makes the last change taken back again.
    // The step, or null when there is none. A step that no longer fits the list (which the
    // program never lets happen) changes nothing, and the whole history is dropped with it.
    const EditStep* undo(ProjectModel& model);
    const EditStep* redo(ProjectModel& model);
    // Whether the last undo or redo failed that way.
    bool lost() const { return lost_; }

    // The order as it is now has been written to a file.
    void markSaved() { saved_ = applied_; }
    // Whether the order differs from the one last loaded or saved, as far as the steps tell.
    bool modified() const { return saved_ != applied_; }

    // The steps that lead from the order last loaded or saved to the order now: the steps made
    // since then, or, after undoing past that point, the inverse steps that take it back, in
    // the order they do so. Nullopt when that order can no longer be reached by undo and redo.
    std::optional<std::vector<EditStep>> unsavedSteps() const;
    // A fresh history whose steps are `steps`, in effect, after the order last loaded or
    // saved: what a reload leaves when it makes the unsaved steps again.
    void startFrom(std::vector<EditStep> steps);

    size_t undoCount() const { return applied_; }
    size_t redoCount() const { return steps_.size() - applied_; }

  private:
    void dropAll();

    std::vector<EditStep> steps_;
    size_t applied_ = 0;  // steps_[0, applied_) are in effect
    // How many steps were in effect at the last load or save; none when that order cannot be
    // reached again by undo and redo.
    std::optional<size_t> saved_ = 0;
    bool lost_ = false;
};

}  // namespace ramulet
