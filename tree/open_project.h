// Opening a source file: read it (asking for the password of a protected file), cut it into
// sections, load them into a fresh project model and refresh that model as the tree shows it.
// This is the one load sequence of the program; the window, the command line, the tests, the
// fuzzer and the benchmark all open files through it.
#pragma once

#include <filesystem>
#include <optional>
#include <variant>

#include "container/container.h"
#include "container/source_file.h"
#include "model/project_model.h"
#include "model/section_damage.h"
#include "tree/tree_builder.h"

namespace ramulet {

// Why a file did not open: it could not be read, or its bytes do not cut into sections.
using OpenFailure = std::variant<ReadFailure, ContainerFailure>;

struct OpenedProject {
    SectionContainer container;                    // the sections as read; a save writes from them
    ProjectModel model = ProjectModel::initial();  // loaded, flagged items set apart
    ProgramTreeContent tree;                       // what the refresh shows
    std::vector<DamagedSection> damaged;           // every damaged section, in file order
    bool wasProtected = false;  // the file was protected: a save writes it without its password
    Text error;  // GBK message text; empty on success, and then nothing else is filled
    std::optional<OpenFailure> failure;  // what went wrong; set exactly when `error` is
};

OpenedProject openProjectFile(const std::filesystem::path& path, const PasswordPrompt& askPassword);

// The same, also handing the plain file as read to the caller (the command line's check compares
// a save with it); the others let it go as soon as it is split.
OpenedProject openProjectFile(const std::filesystem::path& path, const PasswordPrompt& askPassword,
                              Bytes& plainFileBytes);

// From the bytes of a plain source file, already read, which stay the caller's: each section's
// payload is copied into a buffer of its own.
OpenedProject openProjectBytes(ByteView plainFileBytes);
// The same, taking the bytes over: their buffer becomes the sections' (no copy).
OpenedProject openProjectBytes(Bytes&& plainFileBytes);

}  // namespace ramulet
