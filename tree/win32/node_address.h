// Naming a node of the tree box as the order engine names nodes (tree/order/node_lists.h).
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "tree/order/node_lists.h"
#include "tree/win32/program_tree.h"

namespace ramulet {

// The node's address: its place, tag and text on the way down from the root's children. Empty
// for the root (and for no node).
NodeAddress nodeAddress(const ProgramTree& tree, HTREEITEM item);

}  // namespace ramulet
