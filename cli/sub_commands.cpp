#include "cli/sub_commands.h"

#include <charconv>
#include <ostream>

#include "cli/exit_codes.h"
#include "container/gbk.h"
#include "tree/sub_moves.h"

namespace ramulet {

namespace {

constexpr const char* kTip = "Tip：";

std::optional<int> count(const std::string& s, int least) {
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || value < least)
        return std::nullopt;
    return value;
}

// Positions name nodes that exist. Out of range, says which positions there are.
bool itemExists(int item, int count, std::ostream& err) {
    if (item >= 1 && item <= count)
        return true;
    err << "ramulet-cli: there is no top-level node " << item << ": positions run from 1 to "
        << count << '\n';
    return false;
}

bool subExists(int position, int least, int count, int item, const char* role, std::ostream& err) {
    if (position >= least && position <= count)
        return true;
    err << "ramulet-cli: there is no node " << position << " under top-level node " << item
        << " to " << role << ": ";
    if (count == 0) {
        err << "it has no nodes under it\n";
    } else {
        err << "positions run from 1 to " << count
            << (least == 0 ? ", and 0 is top-level node " + std::to_string(item) + " itself" : "")
            << '\n';
    }
    return false;
}

}  // namespace

std::optional<SubCommand> parseSubCommand(bool move, const std::vector<std::string>& positions,
                                          bool after, std::ostream& err) {
    SubCommand c;
    c.move = move;
    c.after = after;
    const std::optional<int> item = count(positions.at(0), 1);
    const std::optional<int> from = move ? count(positions.at(1), 1) : 1;
    const std::optional<int> to = move ? count(positions.at(2), 0) : 0;
    if (!item || !from || !to) {
        err << "ramulet-cli: ITEM, FROM and TO are positions: whole numbers, counted from 1 (TO 0 "
               "is ITEM's own node)\n";
        return std::nullopt;
    }
    c.item = *item;
    c.from = *from;
    c.to = *to;
    return c;
}

std::optional<int> runSubCommand(const SubCommand& c, ProjectModel& model, ProgramTreeContent& tree,
                                 std::ostream& out, std::ostream& err) {
    const std::vector<TreeNode>& items = tree.root.children;
    if (!itemExists(c.item, static_cast<int>(items.size()), err))
        return exitcode::kUsage;
    const TreeNode& node = items[static_cast<size_t>(c.item) - 1];
    ProgramSection& working = model.workingProgram();

    if (!c.move) {
        const SubSort sort = decideSubSort(working, c.item);
        switch (sort.result) {
            case SubSort::Result::Refused:
                err << kTip << gbkToUtf8(sort.statusText) << '\n';
                return exitcode::forRefusal(sort.refusalKind.value_or(MoveRefusal::kCannotMove));
            case SubSort::Result::Unchanged:
                out << "no change: the subs already stand in that order\n";
                break;
            case SubSort::Result::Sorted:
                applyStep(working, *sort.step, StepDirection::kForward);
                out << kTip << gbkToUtf8(sort.statusText) << '\n';
                break;
        }
        tree = buildProgramTree(model);
        return std::nullopt;
    }

    const int under = static_cast<int>(node.children.size());
    if (!subExists(c.from, 1, under, c.item, "move", err) ||
        !subExists(c.to, 0, under, c.item, "drop onto", err)) {
        return exitcode::kUsage;
    }
    // As the window asks before a drag begins.
    const TreeNode& dragged = node.children[static_cast<size_t>(c.from) - 1];
    if (const auto refusal = dragRefusalKindAllowingSubs(3, dragged.tag, node.tag)) {
        err << kTip << gbkToUtf8(refusalText(*refusal).gbk()) << '\n';
        return exitcode::forRefusal(*refusal);
    }
    const SubDrop drop{c.item, c.from,
                       c.to == 0 ? SubDrop::Target::Parent : SubDrop::Target::Sibling, c.to,
                       c.after};
    const SubMove move = decideSubMove(working, drop);
    switch (move.result) {
        case SubMove::Result::Refused:
            err << kTip << gbkToUtf8(move.statusText) << '\n';
            return exitcode::forRefusal(move.refusalKind.value_or(MoveRefusal::kCannotMove));
        case SubMove::Result::NoMove:
            out << "no move: the sub already stands there\n";
            break;
        case SubMove::Result::Moved:
            applyStep(working, *move.step, StepDirection::kForward);
            out << kTip << gbkToUtf8(move.statusText) << '\n';
            break;
    }
    tree = buildProgramTree(model);
    return std::nullopt;
}

}  // namespace ramulet
