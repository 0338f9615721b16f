// The in-memory form of a loaded source file: one member per understood section.
#pragma once

#include <array>
#include <optional>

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
    // Every window and every entry of the constant table, flagged ones included, in the order
    // the tree and the order engine give them.
    ResourceSection resources;
    ItemMarkTable itemMarks;
    ModuleReferenceTable moduleReferences;
    ExternalFileRecords externalFiles;
    // The names of the program and the resource section (sectionDisplayName) when the load could
    // not read them whole: their reading did not account for their payload, or the file cut them
    // off. A save writes such a section as read, head included, and none of its lists moves.
    std::optional<Text> programKeptAsRead;
    std::optional<Text> resourcesKeptAsRead;

    ProgramSection& workingProgram() { return programSections[0]; }
    const ProgramSection& workingProgram() const { return programSections[0]; }
    ProgramSection& setApartProgram() { return programSections[1]; }
    const ProgramSection& setApartProgram() const { return programSections[1]; }
    ResourceSection& workingResources() { return resources; }
    const ResourceSection& workingResources() const { return resources; }

    // Every list holds one blank entry; texts empty, numbers 0.
    static ProjectModel initial();

    bool operator==(const ProjectModel&) const = default;
};

// Empties the lists and reads every understood section of the container into the model, the
// section nearest the start of the file winning when a key repeats. Does not refresh the tree.
// The records of the resources hold their bodies as views into the container's payload.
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

// The setting apart that precedes every tree refresh: the flagged program items. (The constant
// table keeps its flagged entries in place; the tree does not show them, see shownClassOf.)
void setApartForRefresh(ProjectModel& model);

// The new payload of the program section, from both program records.
Bytes writeProgramSection(const ProjectModel& model);

// The bytes of the saved file: the program section written anew from the model, the resource
// section written anew when writesAnew says so (every section keyed 19 73 00 04 then gets the new
// payload, as every program section gets the program payload), every other section as it was
// read, every head recomputed. The result is always a plain source file. The container keeps
// the resource sections as read: the records' places as read refer to that payload, so a list
// put back into its order as read saves the payload as read again.
Bytes buildSavedFile(SectionContainer& container, const ProjectModel& model);

}  // namespace ramulet
