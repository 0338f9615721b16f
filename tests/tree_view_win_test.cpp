// Showing a built program tree in a real tree-view control, and the tree's pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "fixtures/gbk_text.h"
#include "tree/win32/tree_images.h"
#include "tree/win32/tree_view_fill.h"
#include "win_ui_support.h"

namespace ramulet {
namespace {

TreeNode node(Text text, int image, TreeNodeTag tag, std::vector<TreeNode> children = {}) {
    return TreeNode{std::move(text), image, tag, std::move(children)};
}

// Reads an item and its subtree back from the control, with the selected image checked
// against the normal one.
TreeNode readBack(const ProgramTree& tree, HTREEITEM item) {
    TVITEMW data{};
    data.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    data.hItem = item;
    tree.sendTreeMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    EXPECT_EQ(data.iSelectedImage, data.iImage) << tree.itemText(item);
    TreeNode read{tree.itemText(item), data.iImage, tree.itemTag(item), {}};
    for (HTREEITEM child : tree.listChildren(item))
        read.children.push_back(readBack(tree, child));
    return read;
}

class tree_view_win_test : public wintest::TreeBoxTest {};

const Text kRootText = gbk("程序数据");

TreeNode sampleContent() {
    return node(
        kRootText, 0, 0,
        {node("A1", 1, 0x09000001, {node("S1", 11, 0x04000001), node("S2", 11, 0x04000002)}),
         node("W1", 2, 0x19000002, {node("S3", 11, 0x04000003)}),
         node("", 1, 0x49000003),  // an empty name still gets its node
         node("G", 3, 3, {node("g1", 3, 0x05000001)}),
         node("R", 7, 0, {node("sounds", 13, 6), node("pictures", 14, 6)})});
}

TEST_F(tree_view_win_test, fill_shows_the_hierarchy_in_order_and_expands_only_the_root) {
    const TreeNode content = sampleContent();
    const HTREEITEM root = fillTreeView(tree_, content);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(tree_.firstChild(nullptr), root);
    EXPECT_EQ(tree_.nextSibling(root), nullptr);
    EXPECT_EQ(readBack(tree_, root), content);

    EXPECT_TRUE(tree_.isExpanded(root));
    for (HTREEITEM item : tree_.listDescendants(root))
        EXPECT_FALSE(tree_.isExpanded(item)) << tree_.itemText(item);
}

TEST_F(tree_view_win_test, fill_replaces_what_the_tree_showed) {
    tree_.insertItem(TVI_ROOT, "old");
    const TreeNode content = sampleContent();
    fillTreeView(tree_, content);
    const HTREEITEM root = fillTreeView(tree_, content);
    EXPECT_EQ(tree_.itemCount(), 12);
    EXPECT_EQ(tree_.nextSibling(root), nullptr);
    EXPECT_EQ(readBack(tree_, root), content);

    // A bare root.
    const HTREEITEM alone = fillTreeView(tree_, node("only", 0, 0));
    EXPECT_EQ(tree_.itemCount(), 1);
    EXPECT_EQ(tree_.itemText(alone), "only");
}

TEST_F(tree_view_win_test, add_tree_node_appends_with_one_image) {
    const HTREEITEM top =
        addTreeNode(tree_, TreeNode{"top", 4, 4, {}, NodeGroup::kGlobals}, nullptr);
    const HTREEITEM first = addTreeNode(tree_, TreeNode{"first", 12, 0x0A000001, {}}, top);
    const HTREEITEM second = addTreeNode(tree_, TreeNode{"second", 12, 0x0A000002, {}}, top);
    EXPECT_EQ(tree_.parentItem(top), nullptr);
    EXPECT_EQ(tree_.listChildren(top), (std::vector{first, second}));
    EXPECT_EQ(readBack(tree_, top),
              node("top", 4, 4, {node("first", 12, 0x0A000001), node("second", 12, 0x0A000002)}));
}

// The pixels of one picture drawn with its mask over a plain background.
std::vector<uint32_t> pixelsOf(HIMAGELIST images, int index, int size) {
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap)
        return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    {
        ScopedSelect select(dc.get(), bitmap.get());
        const RECT all{0, 0, size, size};
        UniqueBrush background(CreateSolidBrush(RGB(1, 2, 3)));
        FillRect(dc.get(), &all, background.get());
        ImageList_Draw(images, index, dc.get(), 0, 0, ILD_NORMAL);
        GdiFlush();
        std::memcpy(pixels.data(), bits, pixels.size() * sizeof(uint32_t));
    }
    return pixels;
}

TEST(tree_images, the_size_follows_the_screen_s_dpi) {
    EXPECT_EQ(treeImageSize(96), 16);
    EXPECT_EQ(treeImageSize(120), 20);
    EXPECT_EQ(treeImageSize(144), 24);
    EXPECT_EQ(treeImageSize(192), 32);
    EXPECT_EQ(treeImageSize(0), 16);  // a DPI the system did not tell
}

// At every size: fifteen distinct masked pictures, each drawn at its size. A picture stretched
// from a smaller one would blend the colours of neighbouring shapes at their edges; drawn at
// size, every pixel that the mask shows is one of the colours the small pictures use.
TEST_F(tree_view_win_test, images_are_fifteen_distinct_masked_pictures_drawn_at_their_size) {
    constexpr uint32_t kBackground = 0x010203;  // RGB(1, 2, 3) as a DIB pixel
    const UniqueImageList small = makeProgramTreeImages(16);
    ASSERT_TRUE(small);
    std::set<uint32_t> palette;
    for (int index = 0; index < kTreeImageCount; ++index)
        for (uint32_t pixel : pixelsOf(small.get(), index, 16))
            palette.insert(pixel & 0xFFFFFF);
    EXPECT_LE(palette.size(), 16u);  // the handful of colours the pictures are drawn with
    for (const int size : {16, 24, 32}) {
        SCOPED_TRACE(size);
        const UniqueImageList images = makeProgramTreeImages(size);
        ASSERT_TRUE(images);
        EXPECT_EQ(ImageList_GetImageCount(images.get()), kTreeImageCount);
        int width = 0;
        int height = 0;
        ASSERT_TRUE(ImageList_GetIconSize(images.get(), &width, &height));
        EXPECT_EQ(width, size);
        EXPECT_EQ(height, size);

        const size_t area = static_cast<size_t>(size) * size;
        std::set<std::vector<uint32_t>> seen;
        for (int index = 0; index < kTreeImageCount; ++index) {
            SCOPED_TRACE(index);
            const std::vector<uint32_t> pixels = pixelsOf(images.get(), index, size);
            ASSERT_EQ(pixels.size(), area);
            size_t transparent = 0;
            for (uint32_t pixel : pixels)
                transparent += (pixel & 0xFFFFFF) == kBackground;
            EXPECT_GT(transparent, 0u);              // the mask lets the background through
            EXPECT_LE(transparent, area * 15 / 16);  // and a picture of some size
            EXPECT_TRUE(seen.insert(pixels).second) << "the same picture twice";
            for (uint32_t pixel : pixels)
                EXPECT_TRUE(palette.contains(pixel & 0xFFFFFF))
                    << std::hex << "a colour the pictures are not drawn with: " << pixel;
        }
    }
}

TEST_F(tree_view_win_test, the_tree_uses_the_images_and_drags_with_them) {
    const UniqueImageList images = makeProgramTreeImages();
    ASSERT_TRUE(images);
    EXPECT_EQ(setTreeImages(tree_, images.get()), nullptr);
    EXPECT_EQ(
        reinterpret_cast<HIMAGELIST>(tree_.sendTreeMessage(TVM_GETIMAGELIST, TVSIL_NORMAL, 0)),
        images.get());

    const HTREEITEM root = fillTreeView(tree_, sampleContent());
    const UniqueImageList dragImage(reinterpret_cast<HIMAGELIST>(tree_.sendTreeMessage(
        TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(tree_.firstChild(root)))));
    EXPECT_TRUE(dragImage);

    EXPECT_EQ(setTreeImages(tree_, nullptr), images.get());
}

}  // namespace
}  // namespace ramulet
