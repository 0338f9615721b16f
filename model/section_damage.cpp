/*
 * Finds which section the load installed for the program and for the resource key, then gives
 * every section of the container at most one damage kind and returns only the damaged ones, in
 * file order, each with its 1-based place and display name.
 */
#include "model/section_damage.h"

#include <optional>

namespace ramulet {

std::optional<size_t> installedSection(const SectionContainer& container, const SectionKey& key) {
    for (size_t i = 0; i < container.sections.size(); ++i) {
        const SectionHead& head = container.sections[i].head;
        if (head.hasKey(key) && !sectionNameText(head).empty())
            return i;
    }
    return std::nullopt;
}

std::vector<DamagedSection> damagedSections(const SectionContainer& container,
                                            const ProjectModel& model) {
    const std::optional<size_t> program = installedSection(container, kProgramSectionKey);
    const std::optional<size_t> resources = installedSection(container, kResourceSectionKey);
    std::vector<DamagedSection> damaged;
    for (size_t i = 0; i < container.sections.size(); ++i) {
        const SectionRecord& section = container.sections[i];
        // Only the installed section of each key can be not understood; another section with the
        // same key is judged by its cut-off and checksum alone.
        const bool notUnderstood = (program == i && model.programKeptAsRead) ||
                                   (resources == i && model.resourcesKeptAsRead);
        std::optional<SectionDamage> damage;
        // A section both cut off and with a wrong checksum reports kCutOff only.
        if (section.cutOff)
            damage = SectionDamage::kCutOff;
        else if (notUnderstood)
            damage = SectionDamage::kNotUnderstood;
        else if (section.checksumWrong)
            damage = SectionDamage::kChecksumWrong;
        if (damage)
            damaged.push_back({i + 1, sectionDisplayName(section.head), *damage});
    }
    return damaged;
}

}  // namespace ramulet
