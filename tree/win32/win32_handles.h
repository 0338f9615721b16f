// The Win32 handles of the tree box, each in the program's one owner template.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "container/win32_owner.h"

namespace ramulet {

using UniqueImageList = Owned<HIMAGELIST, &ImageList_Destroy>;
using UniqueBitmap = Owned<HBITMAP, &DeleteObject>;
using UniqueBrush = Owned<HBRUSH, &DeleteObject>;
using UniquePen = Owned<HPEN, &DeleteObject>;
using UniqueMemoryDc = Owned<HDC, &DeleteDC>;
using UniqueWindow = Owned<HWND, &DestroyWindow>;

// Selects a GDI object into a device context and selects the previous one back on scope exit.
class ScopedSelect {
  public:
    ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~ScopedSelect() { SelectObject(dc_, previous_); }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

  private:
    HDC dc_;  // not owned
    HGDIOBJ previous_;
};

}  // namespace ramulet
