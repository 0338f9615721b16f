// The program tree as data: what the tree box shows, built from the model without any window.
#pragma once

#include <cstdint>
#include <vector>

#include "container/bytes.h"

namespace ramulet {

// The 32-bit value kept with each node: the ObjectId of the item shown, a small number for a
// group node, 0 otherwise.
using TreeNodeTag = uint32_t;

inline constexpr TreeNodeTag kDataTypeGroupTag = 2;
inline constexpr TreeNodeTag kGlobalGroupTag = 3;
inline constexpr TreeNodeTag kDllGroupTag = 4;
inline constexpr TreeNodeTag kWindowGroupTag = 5;
inline constexpr TreeNodeTag kResourceGroupTag = 6;

// The nodes that show no item of the project: the group nodes of the lists and the headings
// above other nodes. Several groups share a tag (常量表, 声音 and 图片 are all 6; the headings
// are 0), so this, never a node's text, tells them apart.
enum class NodeGroup : uint8_t {
    kNone,  // a node that shows an item, the root, or an entry of the modules or external files
    kGlobals,
    kDataTypes,
    kDllCommands,
    kWindows,
    kConstants,
    kResourceTable,  // the heading above the sounds and the pictures
    kSounds,
    kPictures,
    kModules,
    kExternalFiles,
};

struct TreeNode {
    Text text;      // GBK
    int image = 0;  // used as both the normal and the selected image
    TreeNodeTag tag = 0;
    std::vector<TreeNode> children;
    NodeGroup group = NodeGroup::kNone;

    bool operator==(const TreeNode&) const = default;
};

}  // namespace ramulet
