#include "tree/shown_sub_change.h"

#include <unordered_map>
#include <vector>

#include "tree/sub_order.h"

namespace ramulet {

std::optional<Reordering> shownSubsChange(const ProgramSection& working, const EditStep& step,
                                          StepDirection direction) {
    if (step.scope.kind != OrderScope::Kind::kSubsOfAssembly)
        return std::nullopt;
    const size_t assembly = step.scope.assembly;
    if (assembly >= working.assemblies.size())
        return std::nullopt;
    // The idList as it was before: the step turned the other way.
    std::vector<int32_t> earlier = working.assemblies[assembly].idList;
    const Reordering back =
        direction == StepDirection::kForward ? step.change.inverse() : step.change;
    if (!back.applyTo(earlier))
        return std::nullopt;

    // Both orders hold the same subs (their owners did not change); a sub's place in the table
    // names it even where subs share an id.
    const std::vector<size_t> before = shownSubsOf(working, assembly, earlier);
    const std::vector<size_t> now = shownSubsOf(working, assembly);
    std::unordered_map<size_t, size_t> placeBefore;
    placeBefore.reserve(before.size());
    for (size_t place = 0; place < before.size(); ++place)
        placeBefore.emplace(before[place], place);
    std::vector<size_t> sources;
    sources.reserve(now.size());
    for (const size_t sub : now) {
        const auto found = placeBefore.find(sub);
        if (found == placeBefore.end())
            return std::nullopt;
        sources.push_back(found->second);
    }
    return Reordering::fromSources(std::move(sources));
}

}  // namespace ramulet
