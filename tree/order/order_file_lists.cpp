#include "tree/order/order_file_lists.h"

#include "tree/order/order_file_texts.h"
#include "tree/order/order_texts.h"
#include "tree/tree_builder.h"

namespace ramulet {

namespace {

using Kind = OrderScope::Kind;

// A list of which the project has exactly one.
template <Kind kind>
std::vector<FileList> theList(const ProjectModel&) {
    return {FileList{OrderScope{kind, 0}, 0, {}}};
}

std::vector<FileList> subsOfEachItem(const ProjectModel& model) {
    const std::vector<AssemblyRecord>& items = model.workingProgram().assemblies;
    std::vector<FileList> lists;
    lists.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        lists.push_back({OrderScope{Kind::kSubsOfAssembly, i}, items[i].key.id, items[i].name});
    return lists;
}

const OrderFileListKind kKinds[] = {
    {orderfiletext::kItems, false, &theList<Kind::kTopLevelItems>},
    {orderfiletext::kSubs, true, &subsOfEachItem},
    {nodetext::kGlobals, false, &theList<Kind::kGlobals>},
    {nodetext::kDataTypes, false, &theList<Kind::kDataTypes>},
    {nodetext::kDllCommands, false, &theList<Kind::kDllCommands>},
    {nodetext::kWindows, false, &theList<Kind::kWindows>},
    {ordertext::kConstantsName, false, &theList<Kind::kConstants>},
    {ordertext::kPicturesName, false, &theList<Kind::kPictures>},
    {ordertext::kSoundsName, false, &theList<Kind::kSounds>},
};

}  // namespace

std::span<const OrderFileListKind> orderFileListKinds() {
    return kKinds;
}

}  // namespace ramulet
