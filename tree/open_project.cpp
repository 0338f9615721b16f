/*
 * Opens a project in a fixed order: read the file, split its bytes into sections, load the model,
 * list the damaged sections, then build the tree content. A read or split failure stops early,
 * leaving the model as initial() and the tree default, with error and failure filled. The path
 * overloads differ only in whether the plain bytes go back to the caller or to the sections.
 */
#include "tree/open_project.h"

namespace ramulet {

namespace {

// Cuts the file into its sections: their payloads are views into the file's bytes when it is
// handed over, copies when the bytes stay the caller's; false (with the error in `opened`) when
// the file does not split.
template <class FileBytes>
bool splitInto(OpenedProject& opened, const FileBytes& plainFileBytes) {
    SplitResult split = splitSections(plainFileBytes);
    if (split.failure) {
        opened.error = std::move(split.error);
        opened.failure = *split.failure;
        return false;
    }
    opened.container = std::move(split.container);
    return true;
}

OpenedProject failedToRead(ReadResult&& read) {
    OpenedProject failed;
    failed.error = std::move(read.error);
    // read.failure must be set; callers call this only after checking it.
    failed.failure = *read.failure;
    return failed;
}

void loadAndRefresh(OpenedProject& opened) {
    loadProject(opened.model, opened.container);
    // Damage is judged after loading, from both the container and the loaded model.
    opened.damaged = damagedSections(opened.container, opened.model);
    opened.tree = refreshProgramTree(opened.model);
}

}  // namespace

OpenedProject openProjectFile(const std::filesystem::path& path, const PasswordPrompt& askPassword,
                              Bytes& plainFileBytes) {
    ReadResult read = readSourceFile(path, askPassword);
    // The bytes go to the caller before the failure check, so the caller holds what was read even
    // when opening fails.
    plainFileBytes = std::move(read.bytes);
    if (read.failure)
        return failedToRead(std::move(read));
    // An lvalue Bytes cannot bind to Bytes&&, so the ByteView overload runs. The sections copy
    // their payloads, and plainFileBytes stays the caller's.
    OpenedProject opened = openProjectBytes(plainFileBytes);
    opened.wasProtected = read.wasProtected;
    return opened;
}

OpenedProject openProjectFile(const std::filesystem::path& path,
                              const PasswordPrompt& askPassword) {
    ReadResult read = readSourceFile(path, askPassword);
    if (read.failure)
        return failedToRead(std::move(read));
    // Taken before read.bytes is moved away into the sections.
    const bool wasProtected = read.wasProtected;
    OpenedProject opened = openProjectBytes(std::move(read.bytes));
    opened.wasProtected = wasProtected;
    return opened;
}

OpenedProject openProjectBytes(ByteView plainFileBytes) {
    OpenedProject opened;
    if (splitInto(opened, plainFileBytes))
        loadAndRefresh(opened);
    return opened;
}

OpenedProject openProjectBytes(Bytes&& plainFileBytes) {
    OpenedProject opened;
    // SharedBytes takes the buffer over, so the section payloads view it without copying.
    if (splitInto(opened, SharedBytes(std::move(plainFileBytes))))
        loadAndRefresh(opened);
    return opened;
}

}  // namespace ramulet
