// The main window's layout when it is resized or maximised: it never gets smaller than its
// opening size, and at that size every control has its place from the layout table; beyond it
// the extra width and height go to the controls that follow it.
#pragma once

#include <windows.h>

namespace ramulet::app {

// Places every control for the window's present client size; a shown find box takes the
// bottom of the tree's place. `openingClient` is the client
// size the window had when it was made, in pixels.
void layOutControls(HWND window, SIZE openingClient, int dpi);

// The smallest size the user may give the window: its opening size.
void limitToOpeningSize(MINMAXINFO& limits, int dpi);

}  // namespace ramulet::app
