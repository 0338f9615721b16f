// The user's order of the open file beyond one load: the steps made since the file was opened,
// kept by their meaning across reloads (the edit history starts anew with each), and what the
// last save here wrote of the lists they changed. When another program saves the file (the
// language's IDE writing back the copy it holds since before), this tells whether the new file
// lost that order, and which steps would make it again.
//
// The steps since opening are those kept from before the history's start, then the history's
// steps in effect. After a save to another name they belong to that file, which is the one open.
#pragma once

#include <optional>
#include <vector>

#include "model/project_model.h"
#include "tree/history/edit_history.h"
#include "tree/history/saved_order.h"
#include "tree/order/edit_step.h"

namespace ramulet {

class LastingOrder {
  public:
    // A file opened: no steps, nothing saved.
    void reset();

    std::vector<EditStep> stepsSinceOpening(const EditHistory& history) const;

    // A save wrote `model`, whose history since the file was last read is `history`: the steps
    // since opening are what that file holds, in the lists they changed, as saved.
    void saved(const ProjectModel& model, const EditHistory& history);
    bool anySaved() const { return saved_.has_value(); }

    // What a reload found: the lists whose saved order the file lost, and the steps to make
    // again there, in the order they were made.
    struct Lost {
        std::vector<ListKey> lists;
        std::vector<EditStep> steps;
    };
    // The file was read again into `model`; `history` is the history until then, which starts
    // anew after this. With nothing unsaved, the steps are those of the last save (what the user
    // is offered to make again); with unsaved steps, the saved steps not yet made again since
    // (the caller makes them before the unsaved ones). Either way those steps no longer count as
    // in effect until they are made again. Nullopt, with nothing changed, when the history can
    // no longer tell the saved steps.
    std::optional<Lost> reloaded(const ProjectModel& model, const EditHistory& history);
    // The user kept the file's order in `lists` instead of making the steps again: a later step
    // there counts from the order the file has now.
    void keptFileOrder(const std::vector<ListKey>& lists);

  private:
    struct ListBase {
        ListKey list;
        std::vector<ObjectId> before;  // the list before the user's first step in it
    };
    struct Saved {
        std::vector<EditStep> steps;
        std::vector<SavedList> lists;
    };

    std::vector<EditStep> kept_;  // steps since opening from before the history's start
    std::vector<ListBase> bases_;
    std::optional<Saved> saved_;
};

}  // namespace ramulet
