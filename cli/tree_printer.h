// The text that `ramulet-cli show` prints: the information text, a line "----", then one line
// per tree node. Everything is UTF-8.
#pragma once

#include <string>

#include "tree/tree_builder.h"

namespace ramulet {

// Whether `show` puts each node's path before its line, for scripts that move or sort by it.
enum class NodePaths { kHidden, kShown };

// The information text, "----", then a line per node: "image<TAB>0x%08x<TAB>text", indented by
// two spaces per level below the root, the text escaped onto one line as order files name items
// (tree/order/name_escapes.h). With kShown each line starts with the node's path as
// move and sort take it ("0" for the root, then "1", "1.2", ...) and a tab.
std::string describeTree(const ProgramTreeContent& content, NodePaths paths = NodePaths::kHidden);

// The text with every CR LF made LF: what a stream in text mode takes, turning LF back into CR
// LF on Windows.
std::string withUnixLineEnds(const std::string& text);

}  // namespace ramulet
