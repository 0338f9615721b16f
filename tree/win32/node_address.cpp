#include "tree/win32/node_address.h"

#include <algorithm>

namespace ramulet {

NodeAddress nodeAddress(const ProgramTree& tree, HTREEITEM item) {
    NodeAddress address;
    // Up to the root, which is the one node without a parent.
    for (HTREEITEM node = item; node != nullptr && tree.parentItem(node) != nullptr;
         node = tree.parentItem(node)) {
        address.push_back({tree.listSiblings(node).position, tree.itemTag(node),
                           tree.itemText(node), tree.itemGroup(node)});
    }
    std::reverse(address.begin(), address.end());
    return address;
}

}  // namespace ramulet
