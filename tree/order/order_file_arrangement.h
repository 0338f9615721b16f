// Putting a project into the order of an order file (order_file.h), and checking whether it
// stands in it. The window and the command line both call these; every change of order is
// the engine's (order_engine.h).
//
// For each list the order file names, the order it asks for: the items it names stand in its
// order; an item of the project that it does not name stays right after the item it follows in
// the project (first when it is first); a named item the project lacks is skipped and reported.
// A sort line asks for that sort. A list the file does not name is left as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/project_model.h"
#include "tree/order/edit_step.h"
#include "tree/order/move_refusal.h"
#include "tree/order/order_file.h"

namespace ramulet {

// A line of the order file that names no item of the project.
struct MissingItem {
    enum class Reason {
        kNotInProject,  // the list has no such item
        kNamedBefore,   // it has, but an earlier line named each of them
        kWrongId,       // it has items of that name, none with the id the line gives
    };
    std::string list;  // the heading as written
    OrderFileItem item;
    Reason reason = Reason::kNotInProject;
    std::vector<ObjectId> idsOfName;  // kWrongId: the ids the items of that name have
};

// A list the engine does not let into the order the file asks for.
struct OrderFileRefusal {
    std::string list;  // the heading as written
    size_t line = 0;   // the heading's
    MoveRefusal kind = MoveRefusal::kCannotMove;
    Text report;  // the engine's refusal text, GBK
};

struct OrderFileArrangement {
    std::optional<OrderFileError> error;  // the file cannot be used; nothing else is set
    // One step per list whose order changes. Made one after another, in this order, they put the
    // project into the file's order; taken back in the opposite order, they put it back. Empty
    // when the project stands in that order already or the arrangement is refused.
    std::vector<EditStep> steps;
    // How many items the steps move: in each changed list, the items outside the longest run
    // that keeps its order (one item put first is one, not all it passes).
    size_t itemsMoved = 0;
    std::vector<MissingItem> missing;
    // Set when any list cannot take its order: then no list changes.
    std::optional<OrderFileRefusal> refusal;
    // No heading is followed by an item or a sort line: the file asks for nothing, which an
    // order file kept for a project never does (an empty file, a file cut short, line ends
    // that read as one comment).
    bool saysNothing = false;
};

// The steps that put `model` into the order of the order file `text` (its bytes as read).
OrderFileArrangement arrangeByOrderFile(const ProjectModel& model, std::string_view text);

// An item that stands elsewhere than the order file puts it: outside the longest run of items
// that keep their order, so an item moved to another place is named and the items it passed are
// not. Places count from 1.
struct OrderDifference {
    std::string list;  // the heading as written
    std::string item;  // its name as the order file writes it, " #0x…" after it for its id
    size_t now = 0;
    size_t wanted = 0;
};

struct OrderFileCheck {
    std::optional<OrderFileError> error;
    std::vector<OrderDifference> differences;  // none when the project stands in that order
    std::vector<MissingItem> missing;          // stale lines: the check fails on them
    bool saysNothing = false;                  // as in OrderFileArrangement
};

// Whether `model` stands in the order of the order file `text`, whatever the engine's rules
// would let a change do.
OrderFileCheck checkOrderFile(const ProjectModel& model, std::string_view text);

}  // namespace ramulet
