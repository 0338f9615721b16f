// The Win32 handles of the window program, each in the program's one owner template.
#pragma once

#include <windows.h>

#include "container/win32_owner.h"

namespace ramulet::app {

using UniqueFont = Owned<HFONT, &DeleteObject>;
using UniqueIcon = Owned<HICON, &DestroyIcon>;
using UniqueMenu = Owned<HMENU, &DestroyMenu>;
using UniqueAccelerators = Owned<HACCEL, &DestroyAcceleratorTable>;
// A directory change notification (FindFirstChangeNotificationW).
using UniqueChangeNotification = Owned<HANDLE, &FindCloseChangeNotification>;

}  // namespace ramulet::app
