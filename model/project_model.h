// The in-memory form of a loaded source file: one member per understood section.
#pragma once

#include <array>

#include "container/container.h"
#include "model/program_section.h"
#include "model/resource_section.h"
#include "model/sections.h"

namespace ramulet {

struct ProjectModel {
    UserInfo userInfo;
    SystemInfo systemInfo;
    // [0] the working section, which the tree shows and moves reorder; [1] the items set apart,
    // shown nowhere and written after the working ones.
    std::array<ProgramSection, 2> programSections;
    std::array<ResourceSection, 2> resourceSections;
    ItemMarkTable itemMarks;
    ModuleReferenceTable moduleReferences;
    ExternalFileRecords externalFiles;

    ProgramSection& workingProgram() { return programSections[0]; }
    const ProgramSection& workingProgram() const { return programSections[0]; }
    ProgramSection& setApartProgram() { return programSections[1]; }
    const ProgramSection& setApartProgram() const { return programSections[1]; }
    ResourceSection& workingResources() { return resourceSections[0]; }
    const ResourceSection& workingResources() const { return resourceSections[0]; }

    // Every list holds one blank entry; texts empty, numbers 0.
    static ProjectModel initial();

    bool operator==(const ProjectModel&) const = default;
};

// Empties the lists and reads every understood section of the container into the model, the
// section nearest the start of the file winning when a key repeats. Does not refresh the tree.
// The resources are read without their raw runs (window contents, constant values, picture and
// sound data): they stay in the container, from which the save writes the section back.
void loadProject(ProjectModel& model, const SectionContainer& container);

// Moves the flagged program items out of `working` into `setApart`: assemblies marked 2 in the
// mark table, the subs of ids marked 2, and globals, data types and DLL commands flagged by
// their own bits. Items already in `setApart` stay there; newly found ones follow them, each
// table keeping the order it had.
void moveFlaggedItemsApart(ProgramSection& working, const ItemMarkTable& marks,
                           ProgramSection& setApart);

// The same on a copy of `working`, which is left as it was; returns the new working section.
ProgramSection setApartFlaggedItems(const ProgramSection& working, const ItemMarkTable& marks,
                                    ProgramSection& setApart);

// Both set-apart steps that precede every tree refresh: program items and constants.
void setApartForRefresh(ProjectModel& model);

// The new payload of the program section, from both program records.
Bytes writeProgramSection(const ProjectModel& model);

// The bytes of the saved file: the program section written anew from the model, every other
// section as it was read, every head recomputed. The result is always a plain source file.
Bytes buildSavedFile(SectionContainer& container, const ProjectModel& model);

}  // namespace ramulet
