#include "tree/order/order_file_lists.h"

#include "tree/order/list_kinds.h"

namespace ramulet {

std::vector<FileList> OrderFileListKind::listsIn(const ProjectModel& model) const {
    if (!namesOwner)
        return {FileList{OrderScope{kind, 0}, 0, {}}};  // the project has exactly one
    const std::vector<AssemblyRecord>& items = model.workingProgram().assemblies;
    std::vector<FileList> lists;
    lists.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        lists.push_back({OrderScope{kind, i}, items[i].key.id, items[i].name});
    return lists;
}

std::span<const OrderFileListKind> orderFileListKinds() {
    static const std::vector<OrderFileListKind> kinds = [] {
        std::vector<OrderFileListKind> all;
        for (const ListKind& row : listKinds())
            all.push_back({row.kind, row.heading, row.headingNamesOwner});
        return all;
    }();
    return kinds;
}

}  // namespace ramulet
