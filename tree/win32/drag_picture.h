// The picture a drag of several items shows: the control draws the picture of one item
// (TVM_CREATEDRAGIMAGE), so the picture of a block is made here from it, with how many items go.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstddef>

#include "tree/win32/win32_handles.h"

namespace ramulet {

// The picture of `single` (one image of an item's drag) with a badge "N 项" to its right, in the
// tree's font and its selection colours. The badge alone when `single` is null; null when no
// picture can be made.
UniqueImageList blockDragImage(HWND tree, HIMAGELIST single, size_t count);

}  // namespace ramulet
