#include "model/project_model.h"

#include "model/section_damage.h"

#include <utility>
#include <vector>

namespace ramulet {

ProjectModel ProjectModel::initial() {
    // Every list starts with one blank entry: exactly what each reader gives for an empty
    // payload. Every open starts from this model, so it is read once and copied after that;
    // it is never changed.
    static const ProjectModel blank = [] {
        ProjectModel model;
        model.programSections = {blankProgramSection(), blankProgramSection()};
        model.resources = blankResourceSection();
        model.itemMarks = readItemMarkTable({});
        model.moduleReferences = readModuleReferenceTable({});
        model.externalFiles = readExternalFileRecords({});
        return model;
    }();
    return blank;
}

namespace {

void emptyLists(ProjectModel& model) {
    for (ProgramSection& section : model.programSections)
        clearItemTables(section);
    // No section, no payload: nothing of an earlier file's resources is kept.
    model.resources = ResourceSection{};
    model.itemMarks.clear();
    model.moduleReferences.clear();
    model.externalFiles.entries.clear();
    model.programKeptAsRead.reset();
    model.resourcesKeptAsRead.reset();
}

// The section's name when it must be kept as read, nullopt when it was read whole.
std::optional<Text> keptAsRead(const SectionRecord& section, bool readWhole) {
    if (readWhole && !section.cutOff)
        return std::nullopt;
    return sectionDisplayName(section.head);
}

void installSection(ProjectModel& model, const SectionRecord& section) {
    const SectionHead& head = section.head;
    const SharedBytes& payload = section.payload;
    if (head.hasKey(kUserInfoKey)) {
        model.userInfo = readUserInfo(payload);
    } else if (head.hasKey(kSystemInfoKey)) {
        model.systemInfo = readSystemInfo(payload);
    } else if (head.hasKey(kProgramSectionKey)) {
        bool readWhole = true;
        model.workingProgram() = readProgramSection(payload, readWhole);
        model.programKeptAsRead = keptAsRead(section, readWhole);
    } else if (head.hasKey(kResourceSectionKey)) {
        // The records' bodies are views into the payload: the pictures and sounds are not held
        // twice in memory.
        model.workingResources() = readResourceSection(payload);
        model.resourcesKeptAsRead = keptAsRead(section, !model.workingResources().damage);
    } else if (head.hasKey(kItemMarkKey)) {
        model.itemMarks = readItemMarkTable(payload);
    } else if (head.hasKey(kModuleReferenceKey)) {
        model.moduleReferences = readModuleReferenceTable(payload);
    } else if (head.hasKey(kExternalFileKey)) {
        model.externalFiles = readExternalFileRecords(payload);
    }
    // Every other key is carried through the container untouched.
}

}  // namespace

void loadProject(ProjectModel& model, const SectionContainer& container) {
    emptyLists(model);
    // Backwards, so that of two sections with one key the one nearer the start wins.
    for (auto it = container.sections.rbegin(); it != container.sections.rend(); ++it) {
        if (sectionNameText(it->head).empty())
            continue;
        installSection(model, *it);
    }
}

Bytes writeProgramSection(const ProjectModel& model) {
    return writeProgramSection(model.workingProgram(), model.setApartProgram());
}

Bytes buildSavedFile(SectionContainer& container, const ProjectModel& model) {
    const bool resourcesAnew = !model.resourcesKeptAsRead && writesAnew(model.workingResources());
    const NewPayload payloads[] = {
        {kProgramSectionKey,
         [&](ByteWriter& out) {
             writeProgramSection(out, model.workingProgram(), model.setApartProgram());
         }},
        // The container keeps the resource sections as read: the records' places as read refer
        // to that payload.
        {kResourceSectionKey,
         [&](ByteWriter& out) { writeResourceSection(out, model.workingResources()); },
         /*recordsWritten=*/false},
    };
    // The sections the model was read from; another section of their key is a stray copy.
    const auto installedRecord = [&](const SectionKey& key) -> const SectionRecord* {
        const std::optional<size_t> at = installedSection(container, key);
        return at ? &container.sections[*at] : nullptr;
    };
    const SectionRecord* const program = installedRecord(kProgramSectionKey);
    const SectionRecord* const resources = installedRecord(kResourceSectionKey);
    return buildSourceFile(
        container,
        [&](const SectionRecord& section) {
            // What could not be read whole is kept as it was, so that nothing more of it is lost
            // and the next reader meets the same damage.
            if (section.cutOff || (model.programKeptAsRead && &section == program) ||
                (model.resourcesKeptAsRead && &section == resources))
                return SectionWriting::kAsRead;
            // A stray copy of a key whose model is kept as read has no new payload to take: its
            // own bytes go back under a head computed afresh.
            if ((model.programKeptAsRead && section.head.hasKey(kProgramSectionKey)) ||
                (model.resourcesKeptAsRead && section.head.hasKey(kResourceSectionKey)))
                return SectionWriting::kPayloadAsRead;
            if (section.head.hasKey(kProgramSectionKey) ||
                (resourcesAnew && section.head.hasKey(kResourceSectionKey)))
                return SectionWriting::kAnew;
            return SectionWriting::kPayloadAsRead;
        },
        payloads);
}

}  // namespace ramulet
