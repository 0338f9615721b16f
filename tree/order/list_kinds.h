// Every kind of list the user reorders, one row each: where the engine reads it from (its
// source), the group node the tree shows it under (tag, text, picture), its order-file heading
// and the texts of its two ends. The registry below, the order-file lists, the tree's group
// nodes and the refusals at a list's end all read this table: a new list is one row (and its
// source).
#pragma once

#include <optional>
#include <span>

#include "container/program_text.h"
#include "model/project_model.h"
#include "tree/order/move_refusal.h"
#include "tree/order/order_list.h"
#include "tree/order/order_scope.h"
#include "tree/order/reordering.h"
#include "tree/tree_node.h"

namespace ramulet {

class ListSource;

struct ListKind {
    OrderScope::Kind kind;
    const ListSource& (*source)();
    // The group node whose children the list's items are: its tag (one the file format's
    // readers know: several groups share 6) and its text; 0 and null for the program items (the
    // root's first children) and the subs (under each program item).
    TreeNodeTag groupTag;
    const ProgramText* groupText;
    NodeGroup group;  // what tells the group node apart (NodeGroup::kNone: no group node)
    // The order file's heading; a heading that names the item whose list it is: "[子程序 NAME]".
    const ProgramText& heading;
    bool headingNamesOwner;
    // What a key move past the list's start and past its end says (MoveRefusal::kAtFirst and
    // kAtLast).
    const ProgramText& atFirst;
    const ProgramText& atLast;
    // Whether the list lives in the resource section (else in the program section): when the
    // load could not read that section whole, a save writes it as read and none of its lists
    // moves or sorts.
    bool inResourceSection;
};

// Every kind, in the order of OrderScope::Kind (an order file writes them in this order).
std::span<const ListKind> listKinds();
const ListKind& listKindOf(OrderScope::Kind kind);

const ListSource& sourceOf(OrderScope::Kind kind);

// The list of `scope` in `model`, with its kind's end texts, or nullopt.
std::optional<OrderList> orderList(const ProjectModel& model, const OrderScope& scope);

// Puts the stored list of `scope` in `model` back as it is in `other`: with a change of that
// list alone undone this way, the two models are equal.
void takeStoredList(ProjectModel& model, const ProjectModel& other, const OrderScope& scope);

}  // namespace ramulet
