// order and apply: a project's lists and its order file (tree/order/order_file.h), for a team
// that keeps the order under version control, a pre-commit hook or a CI job.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "model/project_model.h"

namespace ramulet {

// The text of the order file at `path`; nullopt after saying why it cannot be read.
std::optional<std::string> readOrderFile(const std::filesystem::path& path, std::ostream& err);

// Writes the order file of the project to `output`, or to `out` when there is none (with the
// line ends of the system's text output). The exit status.
int runOrder(const ProjectModel& model, const std::optional<std::filesystem::path>& output,
             std::ostream& out, std::ostream& err);

// Puts the project into the order of the order file `text` (read from `orderName`). Nullopt when
// it is to be saved; otherwise the exit status after the message: 2 for an order file that
// cannot be used (its line named), 1 for a list the rules keep out of that order.
std::optional<int> runApply(ProjectModel& model, const std::string& orderName,
                            std::string_view text, std::ostream& out, std::ostream& err);

// apply --check: 0 when the project stands in the order of the order file, 1 with the items that
// stand elsewhere listed, 2 for an order file that cannot be used.
int runApplyCheck(const ProjectModel& model, const std::string& orderName, std::string_view text,
                  std::ostream& out, std::ostream& err);

}  // namespace ramulet
