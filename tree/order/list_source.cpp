#include "tree/order/list_source.h"

#include <algorithm>
#include <numeric>

#include "tree/order/program_lists.h"
#include "tree/order/resource_lists.h"

namespace ramulet {

std::optional<Reordering> ListSource::shownChange(const ProjectModel&, const EditStep& step,
                                                  StepDirection direction) const {
    return direction == StepDirection::kForward ? step.change : step.change.inverse();
}

const ListSource& sourceOf(OrderScope::Kind kind) {
    using Kind = OrderScope::Kind;
    switch (kind) {
        case Kind::kTopLevelItems:
            return topLevelItems();
        case Kind::kSubsOfAssembly:
            return subsOfAssembly();
        case Kind::kGlobals:
            return globalVariables();
        case Kind::kDataTypes:
            return dataTypes();
        case Kind::kDllCommands:
            return dllCommands();
        case Kind::kWindows:
            return windows();
        case Kind::kConstants:
        case Kind::kPictures:
        case Kind::kSounds:
            break;
    }
    return constantsOfClass(kind);
}

namespace {

// The name of the section whose lists the scope is one of, when the load could not read that
// section whole: a save writes it as read, so none of its lists moves or sorts.
const std::optional<Text>& damagedSectionOf(const ProjectModel& model, OrderScope::Kind kind) {
    using Kind = OrderScope::Kind;
    switch (kind) {
        case Kind::kWindows:
        case Kind::kConstants:
        case Kind::kPictures:
        case Kind::kSounds:
            return model.resourcesKeptAsRead;
        default:
            return model.programKeptAsRead;
    }
}

}  // namespace

std::optional<OrderList> orderList(const ProjectModel& model, const OrderScope& scope) {
    std::optional<OrderList> list = sourceOf(scope.kind).read(model, scope);
    if (const std::optional<Text>& damaged = damagedSectionOf(model, scope.kind); list && damaged)
        refuseAllInDamagedSection(*list, *damaged);
    return list;
}

std::optional<OrderScope> subsScopeOf(const ProgramSection& working, ObjectId assemblyId) {
    const auto found =
        std::find_if(working.assemblies.begin(), working.assemblies.end(),
                     [&](const AssemblyRecord& a) { return a.key.id == assemblyId; });
    if (found == working.assemblies.end())
        return std::nullopt;
    return OrderScope{OrderScope::Kind::kSubsOfAssembly,
                      static_cast<size_t>(found - working.assemblies.begin())};
}

void takeStoredList(ProjectModel& model, const ProjectModel& other, const OrderScope& scope) {
    sourceOf(scope.kind).copyStored(model, other, scope);
}

std::optional<Reordering> shownPlacesChange(const OrderList& list,
                                            const std::vector<size_t>& shownOrder) {
    if (shownOrder.size() != list.size())
        return std::nullopt;
    std::vector<size_t> sortedPlaces = list.storedPlaces;
    std::sort(sortedPlaces.begin(), sortedPlaces.end());
    std::vector<size_t> sources(list.storedSize);
    std::iota(sources.begin(), sources.end(), size_t{0});
    for (size_t i = 0; i < shownOrder.size(); ++i) {
        if (sortedPlaces[i] >= sources.size() || shownOrder[i] >= list.size())
            return std::nullopt;
        sources[sortedPlaces[i]] = list.storedPlaces[shownOrder[i]];
    }
    return Reordering::fromSources(std::move(sources));
}

}  // namespace ramulet
