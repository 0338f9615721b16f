// What the load found wrong with each section of a file. Every open classes every section:
// sound, or one of the kinds below (the first that applies, in the order cut off, not understood,
// checksum wrong). Real files have every checksum right and every section read whole, so a
// damaged section is a sign that the file itself is damaged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "container/container.h"
#include "model/project_model.h"

namespace ramulet {

enum class SectionDamage : uint8_t {
    // The stored head or data checksum is not the one of the bytes read. The section is read,
    // shown, moved and saved as any other; the save writes right checksums.
    kChecksumWrong,
    // The program or the resource section, whose reading did not account for its payload. It is
    // shown as far as it could be read, none of its lists moves, and a save writes it as read.
    kNotUnderstood,
    // The file ends inside the section's head, or its stated length passes the end of the file
    // (or is negative). Shown, refused and saved as one not understood.
    kCutOff,
};

struct DamagedSection {
    size_t position = 0;  // 1-based, in file order
    Text name;            // sectionDisplayName
    SectionDamage damage = SectionDamage::kChecksumWrong;

    bool operator==(const DamagedSection&) const = default;
};

// The section the load installed for the key: the first named one, as the backward walk lets the
// one nearest the start win. Another section of the same key is never read into the model.
std::optional<size_t> installedSection(const SectionContainer& container, const SectionKey& key);

// Every damaged section of the loaded file, in file order; empty for a sound file.
std::vector<DamagedSection> damagedSections(const SectionContainer& container,
                                            const ProjectModel& model);

// Whether a save writes the section exactly as read.
constexpr bool keptAsRead(SectionDamage damage) {
    return damage != SectionDamage::kChecksumWrong;
}

}  // namespace ramulet
