#include "cli/tree_printer.h"

#include <cstdio>
#include <string>

#include "container/gbk.h"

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
    std::snprintf(head, sizeof head, "%d\t0x%08x\t", node.image, static_cast<unsigned>(node.tag));
    out += head;
    out += printableNodeText(node.text);
    out += '\n';
    for (size_t i = 0; i < node.children.size(); ++i) {
        // The root's children are "1", "2", ...; below them the parent's path comes first.
        const std::string position = std::to_string(i + 1);
        const std::string childPath = path.empty() ? std::string()
                                      : depth == 0 ? position
                                                   : path + '.' + position;
        describeNode(node.children[i], depth + 1, childPath, out);
    }
}

std::string withUnixLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace

std::string printableNodeText(const Text& text) {
    // Decoded first, escaped after: a byte that starts no GBK character must not take the
    // backslash of an escape for its second byte. In UTF-8 every byte below 0x80 is a character
    // of its own, so the control characters are found byte by byte.
    const std::string utf8 = gbkToUtf8(text);
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else {
            out.push_back(c);
        }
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
