// The find box: a one-line text box under the tree, shown by Ctrl+F, in which the user types a
// text to find among the tree's nodes. While it has the focus its own editing keys (Ctrl+Z,
// Ctrl+A, Ctrl+C/V/X, Home, End, the arrows) work on its text; Enter and F3 find the next node,
// Shift+Enter and Shift+F3 the previous one, Ctrl+Enter selects every node of the found node's
// list that matches, and Esc closes it and gives the tree the focus.
#pragma once

#include <windows.h>

#include <span>
#include <string>

namespace ramulet::app {

// The keys the find box takes for itself, each with the command it asks for (0: the box selects
// all of its text); the guides describe each.
std::span<const ACCEL> findBoxKeys();

class FindBox {
  public:
    // Makes the box, hidden, as a child of `parent` with the find box's control id.
    bool create(HWND parent, HFONT font);

    HWND window() const { return edit_; }
    bool shown() const;
    // Shows the box and gives it the focus with its text selected, ready to be typed over.
    void open();
    void close();
    std::wstring text() const;

    // The command a key meant for the box asks for (Enter, Shift+Enter, Esc), or 0 when the
    // box itself takes the key. Ctrl+A selects all of its text here (a one-line box of the
    // system does not always), and the answer is then -1: used, nothing more to do.
    int keyCommand(const MSG& message);

  private:
    HWND edit_ = nullptr;  // destroyed with its parent
};

}  // namespace ramulet::app
