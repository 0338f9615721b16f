#include "tree/win32/tree_search.h"

#include <algorithm>
#include <array>

namespace ramulet {

namespace {

// Node texts are read into this many UTF-16 units, as the control keeps them.
constexpr int kTextUnits = 260;

constexpr wchar_t foldAscii(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

HTREEITEM relative(const ProgramTree& tree, HTREEITEM item, UINT relation) {
    return reinterpret_cast<HTREEITEM>(
        tree.sendTreeMessage(TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

HTREEITEM lastDescendantOrSelf(const ProgramTree& tree, HTREEITEM item) {
    for (;;) {
        HTREEITEM child = relative(tree, item, TVGN_CHILD);
        if (child == nullptr)
            return item;
        for (HTREEITEM next = child; next != nullptr; next = relative(tree, next, TVGN_NEXT))
            child = next;
        item = child;
    }
}

// A node's text and whether it has children, read with one request: under Wine the control
// looks the node up among all its nodes for every request about it, so a walk over thousands
// of nodes costs what it asks about each.
struct NodeText {
    std::wstring_view text;
    bool hasChildren = false;
};

// The node after one whose children are known, in tree order.
HTREEITEM nextAfter(const ProgramTree& tree, HTREEITEM item, bool hasChildren) {
    if (hasChildren) {
        if (const HTREEITEM child = relative(tree, item, TVGN_CHILD))
            return child;
    }
    for (HTREEITEM at = item; at != nullptr; at = relative(tree, at, TVGN_PARENT)) {
        if (const HTREEITEM next = relative(tree, at, TVGN_NEXT))
            return next;
    }
    return nullptr;
}

// Reads node texts into one buffer, without an allocation per node.
class TextReader {
  public:
    explicit TextReader(const ProgramTree& tree) : tree_(tree) {}

    NodeText read(HTREEITEM item) {
        TVITEMW record{};
        record.mask = TVIF_TEXT | TVIF_HANDLE | TVIF_CHILDREN;
        record.hItem = item;
        record.pszText = buffer_.data();
        record.cchTextMax = kTextUnits;
        buffer_[0] = L'\0';
        if (!tree_.sendTreeMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record)))
            return {};
        // The control may answer with its own copy of the text.
        const wchar_t* text = record.pszText != nullptr ? record.pszText : buffer_.data();
        // Nodes filled by the program have real children; a count the control cannot tell
        // (I_CHILDRENCALLBACK) is asked about.
        return {{text, wcsnlen(text, kTextUnits)}, record.cChildren != 0};
    }

  private:
    const ProgramTree& tree_;
    std::array<wchar_t, kTextUnits + 1> buffer_{};
};

}  // namespace

bool containsIgnoringAsciiCase(std::wstring_view text, std::wstring_view part) {
    const auto same = [](wchar_t a, wchar_t b) { return foldAscii(a) == foldAscii(b); };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

HTREEITEM nextInTreeOrder(const ProgramTree& tree, HTREEITEM item) {
    if (item == nullptr)
        return relative(tree, nullptr, TVGN_ROOT);
    return nextAfter(tree, item, true);
}

HTREEITEM previousInTreeOrder(const ProgramTree& tree, HTREEITEM item) {
    if (item == nullptr) {
        HTREEITEM last = relative(tree, nullptr, TVGN_ROOT);
        if (last == nullptr)
            return nullptr;
        for (HTREEITEM next = last; next != nullptr; next = relative(tree, next, TVGN_NEXT))
            last = next;
        return lastDescendantOrSelf(tree, last);
    }
    if (const HTREEITEM previous = relative(tree, item, TVGN_PREVIOUS))
        return lastDescendantOrSelf(tree, previous);
    return relative(tree, item, TVGN_PARENT);
}

SearchResult findInTree(const ProgramTree& tree, std::wstring_view part, HTREEITEM from,
                        SearchDirection direction) {
    if (part.empty())
        return {};
    const bool forward = direction == SearchDirection::kForward;
    TextReader reader(tree);
    NodeText node;  // the node last read
    const auto step = [&](HTREEITEM item) {
        if (item == nullptr)
            return forward ? nextInTreeOrder(tree, nullptr) : previousInTreeOrder(tree, nullptr);
        return forward ? nextAfter(tree, item, node.hasChildren) : previousInTreeOrder(tree, item);
    };
    bool wrapped = false;
    if (from != nullptr)
        node = reader.read(from);
    HTREEITEM at = step(from);
    // The walk visits every node once and ends on `from` itself (or at the end, from nothing).
    for (;;) {
        if (at == nullptr) {
            if (from == nullptr || wrapped)
                return {};
            wrapped = true;
            at = step(nullptr);
            if (at == nullptr)
                return {};
        }
        node = reader.read(at);
        if (containsIgnoringAsciiCase(node.text, part))
            return {at, wrapped};
        if (at == from)
            return {};
        at = step(at);
    }
}

}  // namespace ramulet
