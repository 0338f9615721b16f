// Making steps again on a freshly loaded file, by what they meant (ids), not by places: after
// the file changed on disk, the places of a step may name other items, while its ids still
// name the same ones.
#pragma once

#include <vector>

#include "model/program_section.h"
#include "tree/edit_history.h"

namespace ramulet {

struct LeftOutStep {
    EditStep step;  // as it was given
    Text text;      // GBK: the step's report and why it was left out
};

struct ReplayedSteps {
    std::vector<EditStep> made;  // as made again on the section, in order
    std::vector<LeftOutStep> leftOut;
};

// Makes each of `steps` again on `working`, in order, by its meaning. A step whose list or
// items are gone, whose ids are no longer unique in their list, that the rule refuses now or
// that would change nothing is left out; the others are carried out on `working`.
ReplayedSteps replaySteps(ProgramSection& working, const std::vector<EditStep>& steps);

}  // namespace ramulet
