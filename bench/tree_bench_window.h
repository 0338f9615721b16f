// The window the tree box benchmark works in: a visible top-level window at the main window's
// place and size, holding a tree box made as the main window makes its own (style, font,
// pictures) with the ProgramTree attached.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "app/win32_owners.h"
#include "tree/win32/program_tree.h"
#include "tree/win32/win32_handles.h"

namespace ramulet::bench {

class BenchTreeWindow {
  public:
    BenchTreeWindow();
    // Bound to its windows by address: neither copied nor moved.
    BenchTreeWindow(const BenchTreeWindow&) = delete;
    BenchTreeWindow& operator=(const BenchTreeWindow&) = delete;

    bool valid() const { return tree_.attached(); }
    ProgramTree& tree() { return tree_; }
    HWND treeWindow() const { return tree_.treeWindow(); }

    // Dispatches what is waiting (paints above all), as the message loop would between two
    // actions of the user.
    void settle();

  private:
    app::UniqueFont font_;
    UniqueImageList images_;  // shown by the tree box, which does not own it
    UniqueWindow window_;     // destroyed before the font and the pictures it shows
    DragState drag_;
    ProgramTree tree_{drag_};  // detached before the window goes
};

}  // namespace ramulet::bench
