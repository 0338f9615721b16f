/*
 * Holds one table row per kind of list and answers lookups from it. orderList reads a list through
 * the row's source and attaches the row's first and last texts. When the section holding the list
 * was kept as read, it also refuses every item in the list. The other functions go straight to the
 * row's source.
 */
#include "tree/order/list_kinds.h"

#include "tree/history/edit_texts.h"
#include "tree/order/order_file_texts.h"
#include "tree/order/order_texts.h"
#include "tree/order/program_lists.h"
#include "tree/order/resource_lists.h"
#include "tree/order/sub_move_texts.h"
#include "tree/tree_builder.h"

namespace ramulet {

namespace {

using Kind = OrderScope::Kind;

// constantsOfClass serves all three resource lists, told apart by the kind passed. These wrappers
// give each of those rows a getter without arguments.
const ListSource& constants() {
    return constantsOfClass(Kind::kConstants);
}
const ListSource& pictures() {
    return constantsOfClass(Kind::kPictures);
}
const ListSource& sounds() {
    return constantsOfClass(Kind::kSounds);
}

// Rows must stay in the order of OrderScope::Kind, because listKindOf indexes this array by the
// kind's value. The static_assert checks only the count.
const ListKind kKinds[] = {
    {Kind::kTopLevelItems, &topLevelItems, 0, nullptr, NodeGroup::kNone, orderfiletext::kItems,
     false, edittext::kFirstItem, edittext::kLastItem, false},
    {Kind::kSubsOfAssembly, &subsOfAssembly, 0, nullptr, NodeGroup::kNone, orderfiletext::kSubs,
     true, submovetext::kFirstSub, submovetext::kLastSub, false},
    {Kind::kGlobals, &globalVariables, kGlobalGroupTag, &nodetext::kGlobals, NodeGroup::kGlobals,
     nodetext::kGlobals, false, ordertext::kFirstGlobal, ordertext::kLastGlobal, false},
    {Kind::kDataTypes, &dataTypes, kDataTypeGroupTag, &nodetext::kDataTypes, NodeGroup::kDataTypes,
     nodetext::kDataTypes, false, ordertext::kFirstDataType, ordertext::kLastDataType, false},
    {Kind::kDllCommands, &dllCommands, kDllGroupTag, &nodetext::kDllCommands,
     NodeGroup::kDllCommands, nodetext::kDllCommands, false, ordertext::kFirstDllCommand,
     ordertext::kLastDllCommand, false},
    {Kind::kWindows, &windows, kWindowGroupTag, &nodetext::kWindows, NodeGroup::kWindows,
     nodetext::kWindows, false, ordertext::kStartupWindowFirst, ordertext::kLastWindow, true},
    {Kind::kConstants, &constants, kResourceGroupTag, &nodetext::kConstants, NodeGroup::kConstants,
     ordertext::kConstantsName, false, ordertext::kFirstConstant, ordertext::kLastConstant, true},
    {Kind::kPictures, &pictures, kResourceGroupTag, &nodetext::kPictures, NodeGroup::kPictures,
     ordertext::kPicturesName, false, ordertext::kFirstPicture, ordertext::kLastPicture, true},
    {Kind::kSounds, &sounds, kResourceGroupTag, &nodetext::kSounds, NodeGroup::kSounds,
     ordertext::kSoundsName, false, ordertext::kFirstSound, ordertext::kLastSound, true},
};
static_assert(std::size(kKinds) == kListKindCount, "one row per kind of list");

}  // namespace

std::span<const ListKind> listKinds() {
    return kKinds;
}

const ListKind& listKindOf(OrderScope::Kind kind) {
    // `kind` must be one of the table's kinds; its value is used directly as the index.
    return kKinds[static_cast<size_t>(kind)];
}

const ListSource& sourceOf(OrderScope::Kind kind) {
    return listKindOf(kind).source();
}

std::optional<OrderList> orderList(const ProjectModel& model, const OrderScope& scope) {
    const ListKind& row = listKindOf(scope.kind);
    std::optional<OrderList> list = row.source().read(model, scope);
    // A list the source cannot read comes back as nullopt, without texts.
    if (!list)
        return list;
    // The texts are pointed to, not copied. They stay valid because the rows are a namespace-scope
    // table.
    list->atFirst = &row.atFirst;
    list->atLast = &row.atLast;
    // Lists in the resource section check resourcesKeptAsRead, and all others check
    // programKeptAsRead. A set value is passed on with the refusal of every item.
    const std::optional<Text>& damaged =
        row.inResourceSection ? model.resourcesKeptAsRead : model.programKeptAsRead;
    if (damaged)
        refuseAllInDamagedSection(*list, *damaged);
    return list;
}

void takeStoredList(ProjectModel& model, const ProjectModel& other, const OrderScope& scope) {
    sourceOf(scope.kind).copyStored(model, other, scope);
}

}  // namespace ramulet
