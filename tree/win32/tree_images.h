// The pictures of the program tree: one image list, drawn in code at the size the screen's DPI
// asks for (16 x 16 at 96 DPI), so that they stay sharp where the fonts grow.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "tree/tree_builder.h"
#include "tree/win32/program_tree.h"
#include "tree/win32/win32_handles.h"

namespace ramulet {

// The pictures follow the image roles of the tree builder (TreeImage); index 10 is a spare.
inline constexpr int kTreeImageCount = kImageCount;
// The pictures' size at 96 DPI; they are designed on this grid.
inline constexpr int kTreeImageSize = 16;

// The pictures' size in pixels for a screen of `dpi` dots per inch: 16 at 96, 24 at 144, 32 at
// 192 (16 for a DPI the system did not tell).
int treeImageSize(int dpi);

// A new list of kTreeImageCount masked pictures of `size` x `size` pixels, each drawn at that
// size (not a small picture stretched); null when GDI cannot make it.
UniqueImageList makeProgramTreeImages(int size = kTreeImageSize);

// Gives the tree its normal image list (not owned by the tree: keep it alive while it is
// shown). Returns the list the tree had before.
HIMAGELIST setTreeImages(ProgramTree& tree, HIMAGELIST images);

}  // namespace ramulet
