// The one way a change of order the engine decided becomes part of the project: carried out on
// the model, recorded for undo and redo, and reported. The window's moves and sorts, the order
// file, the reload and the command line all commit through here, so none of them can report a
// change that was not made.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "container/bytes.h"
#include "model/project_model.h"
#include "tree/history/edit_history.h"
#include "tree/order/edit_step.h"

namespace ramulet {

struct CommitAnswer {
    // Whether the change was made and recorded. When not, the model is as it was and `report`
    // is the refusal that says the list no longer fits the step.
    bool made = false;
    Text report;  // GBK, without "Tip：": the step's report, or the refusal
};

// Shows steps just carried out on the model (the tree box reorders its nodes); false when it
// cannot, and the change is then taken back.
using ShowSteps = std::function<bool(std::span<const EditStep> steps)>;

// Carries `step` out on `model`, shows it through `show` (none: nothing to show, as on the
// command line) and records it in `history` (none: nothing records). A step that does not fit
// the model, or that cannot be shown, leaves the model as it was and is not recorded.
[[nodiscard]] CommitAnswer commitStep(ProjectModel& model, EditHistory* history, EditStep step,
                                      const ShowSteps& show = {});

// The same for `steps`, carried out in their order and recorded as one entry, which one undo
// takes back: all of them or none. The report of the last.
[[nodiscard]] CommitAnswer commitSteps(ProjectModel& model, EditHistory* history,
                                       std::vector<EditStep> steps, const ShowSteps& show = {});

// For steps already carried out and shown (the steps a reload made again by their meaning, on
// the model it then shows): records them as one entry; the report of the last, or nothing made
// for none.
CommitAnswer commitMadeSteps(EditHistory* history, std::vector<EditStep> steps);

}  // namespace ramulet
