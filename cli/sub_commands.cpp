/*
 * Implements move-sub and sort-subs on top of the path commands. The positions are parsed as plain
 * numbers, and the item must exist among the root's children and head an assembly's subs. For a
 * move, the sub positions are then range-checked against the nodes under the item. After that,
 * sorting is handed to runPathSort and moving to runPathMove, which print the outcome, commit it
 * and rebuild the tree.
 */
#include "cli/sub_commands.h"

#include <charconv>
#include <ostream>

#include "cli/exit_codes.h"
#include "cli/path_commands.h"
#include "container/gbk.h"
#include "tree/cli_texts.h"
#include "tree/order/node_lists.h"

namespace ramulet {

namespace {

std::optional<int> count(const std::string& s, int least) {
    int value = 0;
    // Accepts only a whole decimal number of at least `least`: "", "+3", "3x" and out-of-range
    // numbers all give nullopt.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || value < least)
        return std::nullopt;
    return value;
}

// Positions name nodes that exist. Out of range, says which positions there are.
bool itemExists(int item, int count, std::ostream& err, Language language) {
    if (item >= 1 && item <= count)
        return true;
    err << "ramulet-cli: "
        << fillText(clitext::kNoItem, language, {std::to_string(item), std::to_string(count)})
        << '\n';
    return false;
}

// `least` is 1 for FROM and 0 for TO. Only with 0 allowed does the message add that 0 names the
// item's own node.
bool subExists(int position, int least, int count, int item, const TwoLanguageText& role,
               std::ostream& err, Language language) {
    if (position >= least && position <= count)
        return true;
    const std::string positionText = std::to_string(position);
    const std::string itemText = std::to_string(item);
    err << "ramulet-cli: ";
    if (count == 0) {
        err << fillText(clitext::kNoSubEmpty, language,
                        {positionText, itemText, role.in(language)});
    } else {
        err << fillText(clitext::kNoSub, language,
                        {positionText, itemText, role.in(language), std::to_string(count)});
        if (least == 0)
            err << fillText(clitext::kAndZeroIsItem, language, {itemText});
    }
    err << '\n';
    return false;
}

}  // namespace

std::optional<SubCommand> parseSubCommand(bool move, const std::vector<std::string>& positions,
                                          bool after, std::ostream& err, Language language) {
    SubCommand c;
    c.move = move;
    c.after = after;
    // Only positions[0] is read for sort-subs, where FROM and TO are set to 1 and 0 without being
    // read. at() throws std::out_of_range when fewer positions are given than the command reads.
    const std::optional<int> item = count(positions.at(0), 1);
    const std::optional<int> from = move ? count(positions.at(1), 1) : 1;
    const std::optional<int> to = move ? count(positions.at(2), 0) : 0;
    if (!item || !from || !to) {
        err << "ramulet-cli: " << clitext::kSubPositions.in(language) << '\n';
        return std::nullopt;
    }
    c.item = *item;
    c.from = *from;
    c.to = *to;
    return c;
}

std::optional<int> runSubCommand(const SubCommand& c, ProjectModel& model, ProgramTreeContent& tree,
                                 std::ostream& out, std::ostream& err, Language language) {
    const std::vector<TreeNode>& items = tree.root.children;
    if (!itemExists(c.item, static_cast<int>(items.size()), err, language))
        return exitcode::kUsage;
    // Only a program item's node holds subs; the commands are for subs alone.
    const NodeList list = listUnder(model, *addressOf(tree.root, std::vector<int>{c.item}));
    const OrderScope* scope = std::get_if<OrderScope>(&list);
    // A node that does not head an assembly's subs is refused with kCannotMove or kNoSort,
    // depending on the command, before any sub position is checked.
    if (scope == nullptr || scope->kind != OrderScope::Kind::kSubsOfAssembly) {
        const MoveRefusal refusal = c.move ? MoveRefusal::kCannotMove : MoveRefusal::kNoSort;
        err << "Tip：" << gbkToUtf8(refusalText(refusal).gbk()) << '\n';
        return exitcode::forRefusal(refusal);
    }
    if (!c.move)
        return runPathSort(model, tree, {c.item}, SortKey::kNameLength, out, err, language);
    // FROM and TO are checked against the number of nodes the tree shows under the item.
    const int under = static_cast<int>(items[static_cast<size_t>(c.item) - 1].children.size());
    if (!subExists(c.from, 1, under, c.item, clitext::kRoleMove, err, language) ||
        !subExists(c.to, 0, under, c.item, clitext::kRoleDropOnto, err, language)) {
        return exitcode::kUsage;
    }
    // TO 0 is the item's own node: a drop there goes before its first sub.
    const NodePath to = c.to == 0 ? NodePath{c.item} : NodePath{c.item, c.to};
    // Item 2, FROM 3, TO 0 gives source {2, 3} and target {2}. The range's last equals FROM, so
    // runPathMove takes its single-node branch.
    return runPathMove(model, tree, {NodeRange{{c.item, c.from}, c.from}}, to, c.after, out, err,
                       language);
}

}  // namespace ramulet
