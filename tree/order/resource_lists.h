// The lists of the resource section: the windows, and the constants, pictures and sounds of the
// constant table.
//
// - Windows: shown as stored. The first window in the table starts the program and stays
//   first: it never moves, nothing goes before it, and a sort sorts the others behind it.
// - Constants, pictures, sounds: one shared table holds them, with entries the tree does not
//   show (set apart by their flag, without a name, or of another class) between them. Those
//   entries keep their places, and the shown entries of one class take the places that class's
//   shown entries held, in the new order.
// A section the load could not read whole is saved as read, so none of its lists moves or sorts
// (orderList refuses them, as for every such section).
#pragma once

#include "tree/order/list_source.h"

namespace ramulet {

const ListSource& windows();
const ListSource& constantsOfClass(OrderScope::Kind kind);

}  // namespace ramulet
