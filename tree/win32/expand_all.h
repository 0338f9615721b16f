// Expanding or collapsing every node of the tree box at once (the context menu's 全部展开 and
// 全部折叠), with one redraw at the end rather than one per node: a large project has thousands.
#pragma once

#include "tree/win32/program_tree.h"

namespace ramulet {

enum class ExpandAll { kExpand, kCollapse };

// Expands every node that has children, at every level; or collapses every one below the
// tree's top nodes, so that these stay open and show their items (the program items, the
// groups, the resources) as a list. The selected node stays selected; after a collapse that
// hid it, the item that shows in its place is selected instead. Returns how many nodes were
// expanded or collapsed.
int expandOrCollapseAll(ProgramTree& tree, ExpandAll what);

}  // namespace ramulet
