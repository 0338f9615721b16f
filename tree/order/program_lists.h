// The lists of the program section: the top-level program items, one assembly's subs, the
// global variables, the data types and the DLL commands.
//
// - Top-level items: the working assembly list, shown as stored. Only program items
//   (assemblies, window assemblies, classes) move, and only next to one another; the group
//   nodes after them at the root are no items of the list.
// - An assembly's subs: shown in the order of their ids in the assembly's idList (sub_order.h),
//   which is the stored list a move or sort rewrites; the sub table and every other record keep
//   their bytes. A sub moves when the idList can say its new order: its id and the target's
//   each stand there exactly once and no other sub of the assembly shares them. The subs of a
//   node that is no program item neither move nor sort.
// - Global variables, data types, DLL commands: every item moves within its group, shown as
//   stored.
#pragma once

#include "tree/order/list_source.h"

namespace ramulet {

const ListSource& topLevelItems();
const ListSource& subsOfAssembly();
const ListSource& globalVariables();
const ListSource& dataTypes();
const ListSource& dllCommands();

}  // namespace ramulet
