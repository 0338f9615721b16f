// The lists an order file speaks of: each kind of list of the table of list kinds
// (list_kinds.h), with its heading and how to find its lists in the project. The writer, the
// reader and the arrangement all go through it and name no list themselves.
#pragma once

#include <span>
#include <vector>

#include "container/program_text.h"
#include "model/project_model.h"
#include "tree/order/order_scope.h"

namespace ramulet {

// One list of a kind, with the item whose children it holds (for the subs of a program item),
// which its heading names.
struct FileList {
    OrderScope scope;
    ObjectId ownerId = 0;
    Text ownerName;  // GBK
};

struct OrderFileListKind {
    OrderScope::Kind kind;
    const ProgramText& heading;  // "程序集", "子程序", "全局变量", ...
    // The heading names the item whose list it is: "[子程序 NAME]".
    bool namesOwner = false;
    // Every list of the kind in `model`, in the order an order file writes them; for a kind that
    // names its owner, one per item that could own such a list, empty ones included.
    std::vector<FileList> listsIn(const ProjectModel& model) const;
};

// Every kind, in the order an order file writes them.
std::span<const OrderFileListKind> orderFileListKinds();

}  // namespace ramulet
