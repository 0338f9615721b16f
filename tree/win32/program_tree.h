// ProgramTree: the wrapper through which the program drives the main window's tree-view
// control, and the drag-and-drop moving of its items.
//
// The wrapper binds itself to the tree window and to the tree's top-level window by
// subclassing both (SetWindowSubclass with this object as reference data). The top-level
// binding sends the tree's own notifications back to the tree, where the drag state machine
// (treeWindowProc) takes the mouse capture back after the control's drag detection has let it
// go. Item texts are GBK; the control is always spoken to with its Unicode messages.
//
// The wrapper's own requests to the control (the TVM_ messages) go straight to the control's
// procedure, past the subclasses: the replacement procedures do nothing with them, and under
// Wine every message that passes a window's subclasses costs round trips to the Wine server
// (the subclasses are kept in a window property), which made filling, copying and reordering a
// large tree many times slower than the control itself.
//
// Several items of one list can be selected together (Ctrl+click, Shift+click, Shift+Up and
// Shift+Down). The control knows one selected item, the caret's; the wrapper keeps the others
// and marks them with TVIS_SELECTED, so that the control draws them as selected in its own
// colours. The control clears that state only from the item that had the caret, so the wrapper
// clears the rest when the selection ends; any change of the caret to an item outside the
// selection ends it. A drag that starts on a selected item carries the whole selection.
//
// Everything here runs on the thread that owns the windows.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "container/bytes.h"
#include "tree/tree_node.h"
#include "tree/win32/win32_handles.h"

namespace ramulet {

// The state of the one drag in progress. The shell keeps a single instance beside the model
// and hands it to the ProgramTree; the before-drop handler may rewrite target and after.
struct DragState {
    bool dragging = false;
    HTREEITEM target = nullptr;   // the item under the mouse at the last move; null after a press
    HTREEITEM dragged = nullptr;  // the item the drag started on
    bool after = false;           // the drop goes after the target rather than before it
};

// The keys with which the tree box grows a selection itself (Shift+Up, Shift+Down); the guides
// name them beside the window's own keys.
std::span<const ACCEL> selectionKeys();

// The four drag handlers; a handler that is not set counts as one that always says yes.
// Asked at the press; target is always null then, after is what the last drag left.
using MayBeginDragHandler =
    std::function<bool(HWND tree, HTREEITEM dragged, HTREEITEM target, bool after)>;
// Told on every move of a drag; its answer is not asked for.
using DragOverHandler =
    std::function<void(HWND tree, HTREEITEM dragged, HTREEITEM target, bool after)>;
// Asked before a drop is carried out, with the DragState fields themselves: the drop uses
// whatever target and after the handler leaves.
using BeforeDropHandler =
    std::function<bool(HWND tree, HTREEITEM* dragged, HTREEITEM* target, bool* after)>;
// Asked once the copy exists (newItem is null when it could not be made); yes deletes the
// dragged item.
using AfterDropHandler =
    std::function<bool(HWND tree, HTREEITEM dragged, HTREEITEM target, HTREEITEM newItem)>;

// The children of an item's parent in tree order, and the item's 1-based place among them
// (0 when it is not among them).
struct SiblingList {
    std::vector<HTREEITEM> items;
    int position = 0;
};

// One window subclass, removed again when the owner goes away.
class WindowSubclass {
  public:
    WindowSubclass() = default;
    WindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data);
    ~WindowSubclass() { reset(); }
    WindowSubclass(WindowSubclass&& other) noexcept;
    WindowSubclass& operator=(WindowSubclass&& other) noexcept;
    WindowSubclass(const WindowSubclass&) = delete;
    WindowSubclass& operator=(const WindowSubclass&) = delete;

    bool installed() const { return window_ != nullptr; }
    HWND window() const { return window_; }
    void reset();

  private:
    HWND window_ = nullptr;  // not owned
    SUBCLASSPROC procedure_ = nullptr;
    UINT_PTR id_ = 0;
};

class ProgramTree {
  public:
    // `drag` is not owned; it must outlive this object.
    explicit ProgramTree(DragState& drag) : drag_(drag) {}
    ~ProgramTree() { destroy(); }
    // Bound to its windows by address: neither copied nor moved.
    ProgramTree(const ProgramTree&) = delete;
    ProgramTree& operator=(const ProgramTree&) = delete;

    void destroy() { detach(); }
    // A new wrapper with this one's drag state and handlers, not attached: the window
    // procedures reach their wrapper by its address, so a binding belongs to one wrapper, and
    // the copy binds a tree of its own with attach. Nothing in the program copies a wrapper.
    std::unique_ptr<ProgramTree> copy() const;

    // The replacement procedures installed by attach. They pass on what they do not consume,
    // so they are only called from the message dispatch of their window.
    LRESULT topLevelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT treeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void setMayBeginDragHandler(MayBeginDragHandler handler) { mayBeginDrag_ = std::move(handler); }
    void setDragOverHandler(DragOverHandler handler) { dragOver_ = std::move(handler); }
    void setBeforeDropHandler(BeforeDropHandler handler) { beforeDrop_ = std::move(handler); }
    void setAfterDropHandler(AfterDropHandler handler) { afterDrop_ = std::move(handler); }

    // Binds the object to a tree window and its root owner. Fails, changing nothing, when the
    // object is already attached or the handle is no window.
    bool attach(HWND tree);
    // Restores both window procedures. Always true.
    bool detach();
    bool attached() const { return topLevelWindow_ != nullptr && treeWindow_ != nullptr; }

    HWND treeWindow() const { return treeWindow_; }
    HWND topLevelWindow() const { return topLevelWindow_; }
    const DragState& dragState() const { return drag_; }

    // Read: whether the tree is disabled. Write: enables it for false, disables it for true;
    // whether EnableWindow returned nonzero.
    bool disabled() const;
    bool disabled(bool value);
    // Read: true when the tree is hidden. Write: shows it for true, hides it for false; whether
    // ShowWindow returned nonzero.
    bool visible() const;
    bool visible(bool value);

    // Copies an item and all its descendants (texts, images, tags, expanded state) under
    // `parent` after `insertAfter`. The source stays in place. Null when a copy fails.
    HTREEITEM copySubtree(HTREEITEM source, HTREEITEM parent, HTREEITEM insertAfter);

    // The control's TVM_ requests go straight to its procedure, any other message through
    // SendMessageW (and so through the replacement procedure).
    LRESULT sendTreeMessage(UINT message, WPARAM wParam, LPARAM lParam) const;

    int itemCount() const;
    bool clear();
    bool expand(HTREEITEM item);
    bool collapse(HTREEITEM item);
    bool setBold(HTREEITEM item);
    bool clearBold(HTREEITEM item);
    bool isExpanded(HTREEITEM item) const;
    bool ensureVisible(HTREEITEM item);
    bool isChecked(HTREEITEM item) const;
    HTREEITEM selectedItem() const;
    bool selectItem(HTREEITEM item);
    // The selected items, in tree order: the caret's item and the others of its list selected
    // with it; empty when nothing is selected.
    std::vector<HTREEITEM> selectedItems() const;
    // Selects `items` together (children of one parent) with the caret on `caret`, one of them.
    // False, changing nothing, otherwise.
    bool selectItems(const std::vector<HTREEITEM>& items, HTREEITEM caret);
    bool deleteItem(HTREEITEM item);
    bool sortChildren(HTREEITEM item);
    bool sortChildrenBy(HTREEITEM item, PFNTVCOMPARE compare, LPARAM data);
    // A null item removes the mark, also from controls that refuse a null item (Wine's keeps
    // drawing the mark then).
    bool setInsertMark(HTREEITEM item, bool after);
    COLORREF setInsertMarkColor(COLORREF color);
    int indent() const;
    int indent(int value);

    // 1 for an item without parent, one more for each ancestor; 0 for no item.
    int itemLevel(HTREEITEM item) const;
    HTREEITEM parentItem(HTREEITEM item) const;
    bool hasChildren(HTREEITEM item) const;
    // For a null item: the first top-level item.
    HTREEITEM firstChild(HTREEITEM item) const;
    HTREEITEM nextSibling(HTREEITEM item) const;
    HTREEITEM previousSibling(HTREEITEM item) const;
    std::vector<HTREEITEM> listChildren(HTREEITEM item) const;
    SiblingList listSiblings(HTREEITEM item) const;
    // Depth-first pre-order, the item itself not included.
    std::vector<HTREEITEM> listDescendants(HTREEITEM item) const;
    // Whether `item` lies in the subtree below `ancestor` (not the ancestor itself).
    bool isDescendant(HTREEITEM item, HTREEITEM ancestor) const;

    bool itemRect(HTREEITEM item, bool textOnly, RECT& rect) const;
    // Client coordinates; the control fills the record's flags and item.
    HTREEITEM hitTest(POINT point, TVHITTESTINFO& info) const;
    int indexOfItem(HTREEITEM item) const;
    HTREEITEM itemAtIndex(int index) const;

    // Appends (or places after insertAfter) a new item. With an image, both image indexes take
    // it unless a selected image is given as well; without, both are -1. A group node or a
    // heading carries its group (tree_node.h), kept here beside the item.
    HTREEITEM insertItem(HTREEITEM parent, const Text& text, std::optional<int> image = {},
                         std::optional<int> selectedImage = {}, TreeNodeTag tag = 0,
                         HTREEITEM insertAfter = TVI_LAST, NodeGroup group = NodeGroup::kNone);
    // GBK; empty when the item cannot be read. Texts longer than 259 UTF-16 units come back
    // cut by the control.
    Text itemText(HTREEITEM item) const;
    bool setItemText(HTREEITEM item, const Text& text);
    TreeNodeTag itemTag(HTREEITEM item) const;
    // The group of a group node or heading; NodeGroup::kNone for any other item.
    NodeGroup itemGroup(HTREEITEM item) const;
    bool setItemTag(HTREEITEM item, TreeNodeTag tag);
    // The state image index minus 1.
    int checkState(HTREEITEM item) const;
    bool setItemImage(HTREEITEM item, int image);

  private:
    static LRESULT CALLBACK topLevelSubclassProc(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam, UINT_PTR id, DWORD_PTR data);
    static LRESULT CALLBACK treeSubclassProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam, UINT_PTR id, DWORD_PTR data);

    HTREEITEM nextItem(HTREEITEM item, UINT relation) const;

    // A notification of the tree that reached its parent, handled as the tree's replacement
    // procedure handles it.
    LRESULT onTreeNotification(WPARAM wParam, LPARAM lParam);
    void onTopLevelDestroyed();
    void onTreeDestroyed();
    void onButtonPress(POINT point);
    // Ctrl+click and Shift+click: the item under the pointer joins or leaves the selection, or
    // (with Shift) the run from the anchor to it becomes the selection. False when no item is
    // there.
    bool onSelectionClick(POINT point, bool shift);
    // Shift+Up and Shift+Down: the run from the anchor grows or shrinks by one sibling.
    void extendSelection(bool down);
    // The control moved the caret: onto an item of the selection it keeps the selection,
    // anywhere else it ends it.
    void onCaretChanged(HTREEITEM caret);
    void onItemDeleted(HTREEITEM item);
    // Makes `items` the selection and marks them; the caret is not changed here.
    void setSelection(std::vector<HTREEITEM> items);
    void markSelected(HTREEITEM item, bool selected);
    bool inSelection(HTREEITEM item) const;
    // The siblings from `from` to `to`, both included, in tree order; empty when they are no
    // siblings.
    std::vector<HTREEITEM> siblingRun(HTREEITEM from, HTREEITEM to) const;
    // The picture of a drag: the item's own, with how many items go when there are several.
    void beginDragImage(HTREEITEM item, size_t count);
    static bool endsDragDetection(const NMHDR& header);
    static LRESULT takeCaptureBack(const NMHDR& header);
    void onDragMove(POINT point);
    // The insert mark and the drag's target for the pointer's last place.
    void showDropPlace();
    // The auto-scroll timer (drag_auto_scroll.h), started, changed or stopped for the pointer.
    void updateAutoScroll();
    void onAutoScrollTimer();
    void stopAutoScroll();
    void onButtonRelease();
    // The drop at the end of a drag; the handlers may rewrite the three values.
    bool carryOutDrop(HTREEITEM& dragged, HTREEITEM& target, bool& after);
    bool removeInsertMarkThroughHelperItem();
    // A drag cut short by detaching or by the tree going away: no drop, only the teardown.
    void abandonDrag();
    void endDragImage();

    HWND topLevelWindow_ = nullptr;  // not owned
    WindowSubclass topLevelBinding_;
    HWND treeWindow_ = nullptr;  // not owned
    WindowSubclass treeBinding_;
    WNDPROC controlProcedure_ = nullptr;  // the tree's procedure from before attach: the control's
    UniqueImageList dragImage_;           // the picture of the item being dragged
    POINT dragPoint_{};                   // the pointer's last place in a drag, client coordinates
    UINT autoScrollInterval_ = 0;         // the auto-scroll timer's period; 0 while it is off

    // The items selected together, the caret's among them; empty while only the caret's item is
    // selected. All of one parent.
    std::vector<HTREEITEM> selection_;
    // The groups of the group nodes and headings, by item: the control keeps only the tag, which
    // several groups share. An item leaves it when the control deletes it.
    std::unordered_map<HTREEITEM, NodeGroup> groups_;
    HTREEITEM anchor_ = nullptr;  // where Shift+click and Shift+Up/Down runs start
    // A press on an item of a selection of several: the release makes that item the whole
    // selection unless the pointer went further than the system's drag distance.
    bool pressInSelection_ = false;
    bool movedPastDragDistance_ = false;
    POINT pressPoint_{};

    MayBeginDragHandler mayBeginDrag_;
    DragOverHandler dragOver_;
    BeforeDropHandler beforeDrop_;
    AfterDropHandler afterDrop_;

    DragState& drag_;  // not owned; one for the whole program
};

}  // namespace ramulet
