#include "tree/order/list_kinds.h"

#include "tree/order/order_file_texts.h"
#include "tree/order/order_texts.h"
#include "tree/order/program_lists.h"
#include "tree/order/resource_lists.h"
#include "tree/tree_builder.h"

namespace ramulet {

namespace {

using Kind = OrderScope::Kind;
using R = MoveRefusal;

const ListSource& constants() {
    return constantsOfClass(Kind::kConstants);
}
const ListSource& pictures() {
    return constantsOfClass(Kind::kPictures);
}
const ListSource& sounds() {
    return constantsOfClass(Kind::kSounds);
}

const ListKind kKinds[] = {
    {Kind::kTopLevelItems, &topLevelItems, 0, nullptr, orderfiletext::kItems, false, R::kFirstItem,
     R::kLastItem, false},
    {Kind::kSubsOfAssembly, &subsOfAssembly, 0, nullptr, orderfiletext::kSubs, true, R::kFirstSub,
     R::kLastSub, false},
    {Kind::kGlobals, &globalVariables, kGlobalGroupTag, &nodetext::kGlobals, nodetext::kGlobals,
     false, R::kFirstGlobal, R::kLastGlobal, false},
    {Kind::kDataTypes, &dataTypes, kDataTypeGroupTag, &nodetext::kDataTypes, nodetext::kDataTypes,
     false, R::kFirstDataType, R::kLastDataType, false},
    {Kind::kDllCommands, &dllCommands, kDllGroupTag, &nodetext::kDllCommands,
     nodetext::kDllCommands, false, R::kFirstDllCommand, R::kLastDllCommand, false},
    {Kind::kWindows, &windows, kWindowGroupTag, &nodetext::kWindows, nodetext::kWindows, false,
     R::kStartupWindowFirst, R::kLastWindow, true},
    {Kind::kConstants, &constants, kResourceGroupTag, &nodetext::kConstants,
     ordertext::kConstantsName, false, R::kFirstConstant, R::kLastConstant, true},
    {Kind::kPictures, &pictures, kResourceGroupTag, &nodetext::kPictures, ordertext::kPicturesName,
     false, R::kFirstPicture, R::kLastPicture, true},
    {Kind::kSounds, &sounds, kResourceGroupTag, &nodetext::kSounds, ordertext::kSoundsName, false,
     R::kFirstSound, R::kLastSound, true},
};
static_assert(std::size(kKinds) == kListKindCount, "one row per kind of list");

}  // namespace

std::span<const ListKind> listKinds() {
    return kKinds;
}

const ListKind& listKindOf(OrderScope::Kind kind) {
    return kKinds[static_cast<size_t>(kind)];
}

bool isGroupTag(TreeNodeTag tag) {
    for (const ListKind& row : kKinds) {
        if (row.groupTag != 0 && row.groupTag == tag)
            return true;
    }
    return false;
}

const ListSource& sourceOf(OrderScope::Kind kind) {
    return listKindOf(kind).source();
}

std::optional<OrderList> orderList(const ProjectModel& model, const OrderScope& scope) {
    const ListKind& row = listKindOf(scope.kind);
    std::optional<OrderList> list = row.source().read(model, scope);
    if (!list)
        return list;
    list->atFirst = row.atFirst;
    list->atLast = row.atLast;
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
