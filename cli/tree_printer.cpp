/*
 * Builds the text that `show` prints. The information text has its CR LF pairs turned into LF,
 * then comes a "----" line, then one line per node in depth-first order, each child directly after
 * its parent. The paths, when shown, are threaded down the recursion as strings.
 */
#include "cli/tree_printer.h"

#include <cstdio>
#include <string>

#include "container/gbk.h"
#include "tree/order/name_escapes.h"

namespace ramulet {

namespace {

// `path` is the node's path when the lines show paths, and empty otherwise.
void describeNode(const TreeNode& node, int depth, const std::string& path, std::string& out) {
    if (!path.empty()) {
        out += path;
        out += '\t';
    }
    out.append(static_cast<size_t>(depth) * 2, ' ');
    char head[32];
    // At most 11 + 1 + 10 + 1 characters plus the terminator, so 32 bytes hold any image and tag.
    std::snprintf(head, sizeof head, "%d\t0x%08x\t", node.image, static_cast<unsigned>(node.tag));
    out += head;
    out += escapedName(node.text);
    out += '\n';
    for (size_t i = 0; i < node.children.size(); ++i) {
        // The root's children are "1", "2", ...; below them the parent's path comes first.
        const std::string position = std::to_string(i + 1);
        // The root's path "0" is not used as a prefix, so its children print as "1", not "0.1". An
        // empty path, used when paths are hidden, stays empty all the way down.
        const std::string childPath = path.empty() ? std::string()
                                      : depth == 0 ? position
                                                   : path + '.' + position;
        describeNode(node.children[i], depth + 1, childPath, out);
    }
}

}  // namespace

std::string withUnixLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped; "a\r\nb\r" becomes "a\nb\r".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out.push_back(text[i]);
    }
    return out;
}

std::string describeTree(const ProgramTreeContent& content, NodePaths paths) {
    std::string out = withUnixLineEnds(gbkToUtf8(content.infoText));
    out += "----\n";
    describeNode(content.root, 0, paths == NodePaths::kShown ? "0" : "", out);
    return out;
}

}  // namespace ramulet
