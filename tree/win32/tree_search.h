// Finding a node of the tree box by its text: the find box's search. Every node counts, at any
// level and also inside collapsed ones, in the order the tree shows them when all is expanded.
// A node matches when its text, as the tree shows it, contains the searched text, compared
// character by character with A-Z taken as a-z.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <string_view>

#include "tree/win32/program_tree.h"

namespace ramulet {

enum class SearchDirection { kForward, kBackward };

struct SearchResult {
    HTREEITEM item = nullptr;  // null when no node matches
    bool wrapped = false;      // the search passed the last node (or the first, going back)
};

// Whether `text` contains `part`, A-Z taken as a-z. An empty part is contained in any text.
bool containsIgnoringAsciiCase(std::wstring_view text, std::wstring_view part);

// The node after `item` in tree order (its first child, else the next sibling of it or of the
// nearest ancestor that has one); null after the last node. A null item gives the first node.
HTREEITEM nextInTreeOrder(const ProgramTree& tree, HTREEITEM item);
// The node before `item` in tree order; null before the first. A null item gives the last node.
HTREEITEM previousInTreeOrder(const ProgramTree& tree, HTREEITEM item);

// The next node (or the previous one) after `from` whose text contains `part`, going round
// the end once; `from` itself comes last. A null `from` starts before the first node (after
// the last, going back), and then there is nothing to wrap. No match for an empty part.
SearchResult findInTree(const ProgramTree& tree, std::wstring_view part, HTREEITEM from,
                        SearchDirection direction);

}  // namespace ramulet
