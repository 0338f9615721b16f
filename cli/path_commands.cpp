/*
 * Moves and sorts tree nodes named by dotted 1-based paths. The parsers turn command text into
 * NodePath and NodeRange values. runPathMove and runPathSort check every path against the current
 * ProgramTreeContent with findNode, turn it into an address and ask the order engine for an
 * outcome. carryOut reports that outcome, commits a change to the model and rebuilds the tree.
 * Paths are always checked before addressOf's result is dereferenced, and the tree is rebuilt so
 * that later paths follow the new order.
 */
#include "cli/path_commands.h"

#include <algorithm>
#include <charconv>
#include <ostream>

#include "cli/exit_codes.h"
#include "container/gbk.h"
#include "tree/cli_texts.h"
#include "tree/history/commit_step.h"
#include "tree/order/node_lists.h"
#include "tree/order/order_engine.h"

namespace ramulet {

namespace {

// Put before the GBK status text, converted to UTF-8, on both the refusal and the success line.
constexpr const char* kTip = "Tip：";

// The inverse of parseNodePath: the empty path prints as "0", others as their positions joined by
// dots, e.g. {3, 2} gives "3.2".
std::string pathText(const NodePath& path) {
    if (path.empty())
        return "0";
    std::string text;
    for (const int position : path)
        text += (text.empty() ? "" : ".") + std::to_string(position);
    return text;
}

// The node at `path`, or null after saying which positions there are where it leaves the tree.
// `role` says what the node was for (to move, to drop onto, to sort).
const TreeNode* findNode(const TreeNode& root, const NodePath& path, const TwoLanguageText& role,
                         std::ostream& err, Language language) {
    const std::string roleText(role.in(language));
    const TreeNode* node = &root;
    for (size_t depth = 0; depth < path.size(); ++depth) {
        const int count = static_cast<int>(node->children.size());
        const int position = path[depth];
        // Positions are 1-based, so position p picks children[p - 1]. A 0, or a position past the
        // last child, ends the walk with a message.
        if (position >= 1 && position <= count) {
            node = &node->children[static_cast<size_t>(position - 1)];
            continue;
        }
        // `parent` is the prefix that exists and `missing` ends at the failing position. For "3.7"
        // where node 3 has 4 children, the failure is at depth 1, giving parent "3", missing "3.7"
        // and count "4".
        const NodePath parent(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(depth));
        const NodePath missing(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(depth) + 1);
        err << "ramulet-cli: ";
        if (parent.empty()) {
            err << fillText(clitext::kNoTopLevelNode, language,
                            {std::to_string(position), roleText, std::to_string(count)});
            // Compared by address, so the note that 0 names the root is added only when the
            // clitext::kRoleDropOnto object itself is passed, the one role where the root is a
            // valid answer.
            if (&role == &clitext::kRoleDropOnto)
                err << clitext::kAndZeroIsRoot.in(language);
        } else if (count == 0) {
            err << fillText(clitext::kNoNodeUnderEmpty, language,
                            {pathText(missing), roleText, pathText(parent)});
        } else {
            err << fillText(clitext::kNoNodeUnder, language,
                            {pathText(missing), roleText, pathText(parent), std::to_string(count)});
        }
        err << '\n';
        return nullptr;
    }
    // An empty path never enters the loop and yields the root itself.
    return node;
}

// Prints the window's status text of the refusal; the kind gives the exit status.
int refuse(MoveRefusal kind, const Text& text, std::ostream& err) {
    err << kTip << gbkToUtf8(text) << '\n';
    return exitcode::forRefusal(kind);
}

// Reports an outcome of the order engine and, when it changes the order, makes the change.
std::optional<int> carryOut(ProjectModel& model, ProgramTreeContent& tree,
                            const OrderOutcome& outcome, const Text& statusText,
                            const TwoLanguageText& unchanged, std::ostream& out, std::ostream& err,
                            Language language) {
    switch (outcome.result) {
        case OrderOutcome::Result::kRefused:
            // A refusal without a kind is reported as kCannotMove.
            return refuse(outcome.refusal.value_or(MoveRefusal::kCannotMove), outcome.report, err);
        case OrderOutcome::Result::kUnchanged:
            out << unchanged.in(language) << '\n';
            break;
        case OrderOutcome::Result::kChanged: {
            // A change without a step is not committed; it is refused as kOutOfStep with that
            // refusal's own text.
            const CommitAnswer answer =
                outcome.step ? commitStep(model, nullptr, *outcome.step)
                             : CommitAnswer{false, refusalText(MoveRefusal::kOutOfStep).gbk()};
            if (!answer.made)
                return refuse(MoveRefusal::kOutOfStep, answer.report, err);
            out << kTip << gbkToUtf8(statusText) << '\n';
            break;
        }
    }
    // Reached for unchanged and committed outcomes alike, so both return nullopt. The tree is
    // rebuilt so that it shows the model's order after the step.
    tree = buildProgramTree(model);
    return std::nullopt;
}

// The root (path 0) named as a node to move: there is no such top-level node.
int rootCannotMove(const ProgramTreeContent& tree, std::ostream& err, Language language) {
    // Uses the top-level message with position "0" and the root's child count, as findNode would
    // word it.
    err << "ramulet-cli: "
        << fillText(
               clitext::kNoTopLevelNode, language,
               {"0", clitext::kRoleMove.in(language), std::to_string(tree.root.children.size())})
        << '\n';
    return exitcode::kUsage;
}

// Several nodes of one list dropped as one block.
std::optional<int> runBlockMove(ProjectModel& model, ProgramTreeContent& tree,
                                const std::vector<NodePath>& paths, const NodePath& to, bool after,
                                std::ostream& out, std::ostream& err, Language language) {
    // Each source is checked before the target, and the first one that fails gives the only
    // message.
    for (const NodePath& path : paths) {
        if (path.empty())
            return rootCannotMove(tree, err, language);
        if (findNode(tree.root, path, clitext::kRoleMove, err, language) == nullptr)
            return exitcode::kUsage;
    }
    if (findNode(tree.root, to, clitext::kRoleDropOnto, err, language) == nullptr)
        return exitcode::kUsage;
    // The list is taken from the first path. For "3.2,3.5" parentPath is {3} and the block becomes
    // {2, 5}; for top-level paths parentPath is empty, the root's list.
    const NodePath parentPath(paths.front().begin(), paths.front().end() - 1);
    std::vector<int> block;
    for (const NodePath& path : paths) {
        // A path with a different prefix or a different length belongs to another list and gets
        // kNotOneList.
        if (!std::equal(parentPath.begin(), parentPath.end(), path.begin(), path.end() - 1) ||
            path.size() != paths.front().size()) {
            err << "ramulet-cli: "
                << fillText(clitext::kNotOneList, language, {pathText(path), pathText(parentPath)})
                << '\n';
            return exitcode::kUsage;
        }
        block.push_back(path.back());
    }
    // Cannot fail: the first path was found, so its prefix exists. Its child count tells the
    // engine how long the list is.
    const TreeNode* parent = findNode(tree.root, parentPath, clitext::kRoleMove, err, language);
    const OrderOutcome outcome = decideBlockDrop(model, *addressOf(tree.root, parentPath), block,
                                                 static_cast<int>(parent->children.size()),
                                                 *addressOf(tree.root, to), after);
    // A block move reports the engine's own text, with no separate status text.
    return carryOut(model, tree, outcome, outcome.report, clitext::kNoBlockMove, out, err,
                    language);
}

}  // namespace

std::optional<NodePath> parseNodePath(const std::string& text) {
    // Only the whole text "0" is the root. A "0" segment inside a longer path, as in "0.1", is
    // kept as position 0.
    if (text == "0")
        return NodePath{};
    NodePath path;
    size_t start = 0;
    while (true) {
        const size_t dot = text.find('.', start);
        const size_t end = dot == std::string::npos ? text.size() : dot;
        int value = 0;
        // from_chars accepts leading zeros ("3.02" gives {3, 2}) and a minus sign, which the value
        // check rejects. An empty segment, as in "3..2" or "3.", or trailing characters such as
        // "2a" give nullopt.
        const auto [stop, ec] = std::from_chars(text.data() + start, text.data() + end, value);
        if (start == end || ec != std::errc() || stop != text.data() + end || value < 0)
            return std::nullopt;
        path.push_back(value);
        if (dot == std::string::npos)
            return path;
        start = dot + 1;
    }
}

std::optional<std::vector<NodeRange>> parseNodePaths(const std::string& text) {
    std::vector<NodeRange> ranges;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // With no dash, part.substr(0, npos) is the whole part.
        const size_t dash = part.find('-');
        const std::optional<NodePath> first = parseNodePath(part.substr(0, dash));
        if (!first)
            return std::nullopt;
        // A single path is a range whose last position is its own; the root ("0") gets 0.
        NodeRange range{*first, first->empty() ? 0 : first->back()};
        if (dash != std::string::npos) {
            const std::optional<NodePath> last = parseNodePath(part.substr(dash + 1));
            // A range must not start at the root, both ends must be equally long with the same
            // prefix, and they must not run backwards. "3.7-3.9" gives first {3, 7} and last 9,
            // while "3.7-4.9" and "3.9-3.7" are rejected. Empty text, or a trailing comma, gives
            // an empty part and thus nullopt.
            if (!last || first->empty() || last->size() != first->size() ||
                !std::equal(first->begin(), first->end() - 1, last->begin()) ||
                last->back() < first->back())
                return std::nullopt;
            range.last = last->back();
        }
        ranges.push_back(std::move(range));
        if (comma == std::string::npos)
            return ranges;
        start = comma + 1;
    }
}

std::optional<int> runPathMove(ProjectModel& model, ProgramTreeContent& tree,
                               const std::vector<NodeRange>& ranges, const NodePath& to, bool after,
                               std::ostream& out, std::ostream& err, Language language) {
    // The nodes of each range, once both its ends are known to exist.
    std::vector<NodePath> paths;
    for (const NodeRange& range : ranges) {
        // Single paths are pushed unchecked here; they are checked later, by runBlockMove or
        // below.
        if (range.first.empty() || range.last == range.first.back()) {
            paths.push_back(range.first);
            continue;
        }
        NodePath last = range.first;
        last.back() = range.last;
        // Checking both ends is enough, because positions between two existing siblings exist too.
        if (findNode(tree.root, range.first, clitext::kRoleMove, err, language) == nullptr ||
            findNode(tree.root, last, clitext::kRoleMove, err, language) == nullptr)
            return exitcode::kUsage;
        // "3.7-3.9" expands to 3.7, 3.8 and 3.9 in that order.
        for (NodePath path = range.first; path.back() <= range.last; ++path.back())
            paths.push_back(path);
    }
    // Any two or more nodes, whether from separate paths or one range, go as a block.
    if (paths.size() > 1)
        return runBlockMove(model, tree, paths, to, after, out, err, language);
    // An empty range list leaves `from` as the root, which is refused like "0".
    const NodePath from = paths.empty() ? NodePath{} : paths.front();
    if (from.empty())
        return rootCannotMove(tree, err, language);
    if (findNode(tree.root, from, clitext::kRoleMove, err, language) == nullptr ||
        findNode(tree.root, to, clitext::kRoleDropOnto, err, language) == nullptr)
        return exitcode::kUsage;
    // The parent exists because `from` was found; its child count is the length of the list the
    // node leaves.
    const TreeNode* parent = findNode(tree.root, NodePath(from.begin(), from.end() - 1),
                                      clitext::kRoleMove, err, language);
    const OrderOutcome outcome =
        decideDrop(model, *addressOf(tree.root, from), static_cast<int>(parent->children.size()),
                   *addressOf(tree.root, to), after);
    return carryOut(model, tree, outcome, outcome.report, clitext::kNoMove, out, err, language);
}

std::optional<int> runPathSort(ProjectModel& model, ProgramTreeContent& tree, const NodePath& node,
                               SortKey key, std::ostream& out, std::ostream& err,
                               Language language) {
    if (findNode(tree.root, node, clitext::kRoleSort, err, language) == nullptr)
        return exitcode::kUsage;
    // Dereferenced only after findNode found the node; the root (an empty path) is allowed.
    const NodeAddress address = *addressOf(tree.root, node);
    const OrderOutcome outcome = decideSortUnder(model, address, key);
    // The listing only shapes the status text: when the node heads an OrderScope, sortStatusText
    // is used, otherwise the engine's report.
    const NodeList list = listUnder(model, address);
    const OrderScope* scope = std::get_if<OrderScope>(&list);
    return carryOut(model, tree, outcome,
                    scope != nullptr ? sortStatusText(outcome, *scope) : outcome.report,
                    clitext::kNoSortChange, out, err, language);
}

}  // namespace ramulet
