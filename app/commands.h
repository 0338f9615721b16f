// The commands of the main window beyond its two buttons: what its shortcut keys and the tree's
// context menu ask for (WM_COMMAND identifiers).
#pragma once

namespace ramulet::app {

enum Command : int {
    kUndoCommand = 201,
    kRedoCommand,
    kSaveCommand,
    kOpenCommand,
    kRefreshCommand,
    kContextMenuCommand,
    // Changes of order of the list the selected node stands in or holds (main_window_edit.cpp).
    kMoveUpCommand = 211,
    kMoveDownCommand,
    kMoveFirstCommand,
    kMoveLastCommand,
    kMovePageUpCommand,
    kMovePageDownCommand,
    kSortByNameCommand,
    kSortByNameLengthCommand,
    // Order files, on the root (main_window_order.cpp).
    kExportOrderCommand,
    kArrangeByOrderCommand,
    // The find box and the tree's view (main_window_find.cpp).
    kFindCommand = 301,
    kFindNextCommand,
    kFindPreviousCommand,
    kCloseFindCommand,
    kSelectFoundCommand,
    kExpandAllCommand,
    kCollapseAllCommand,
    // The guide and the about box (help.cpp).
    kGuideCommand = 401,
    kAboutCommand,
};

}  // namespace ramulet::app
