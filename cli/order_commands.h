// order and apply: a project's lists and its order file (tree/order/order_file.h), for a team
// that keeps the order under version control, a pre-commit hook or a CI job, and for git diff,
// which shows a project as its order file (order to standard output as a text conversion).
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "model/project_model.h"
#include "tree/language.h"

namespace ramulet {

// The text of the order file at `path`; nullopt after saying why it cannot be read.
std::optional<std::string> readOrderFile(const std::filesystem::path& path, std::ostream& err,
                                         Language language);

// Writes the order file of the project to `output`, or to `out` when there is none (with the
// line ends of the system's text output). The exit status.
int runOrder(const ProjectModel& model, const std::optional<std::filesystem::path>& output,
             std::ostream& out, std::ostream& err, Language language);

// order to standard output for a file that did not open: git diff, which runs it as a text
// conversion, stops the whole diff when it fails, so one line saying why stands in for the order
// (`file` and the reason). Status 0.
int runOrderNotShown(const std::string& file, const std::string& reason, std::ostream& out,
                     Language language);

// Puts the project into the order of the order file `text` (read from `orderName`). Nullopt when
// it is to be saved; otherwise the exit status after the message: 2 for an order file that
// cannot be used (its line named), 1 for a list the rules keep out of that order or an order
// file that asks for nothing. Lines that name no item are noted and skipped.
std::optional<int> runApply(ProjectModel& model, const std::string& orderName,
                            std::string_view text, std::ostream& out, std::ostream& err,
                            Language language);

// apply --check: 0 when the project stands in the order of the order file; 1 when an item stands
// elsewhere (each listed), a line names no item of the project (stale names and wrong ids, each
// listed by its line, with how to write the file anew) or the file asks for nothing; 2 for an
// order file that cannot be used. `projectName` is FILE as given, for the advice.
int runApplyCheck(const ProjectModel& model, const std::string& projectName,
                  const std::string& orderName, std::string_view text, std::ostream& out,
                  std::ostream& err, Language language);

}  // namespace ramulet
