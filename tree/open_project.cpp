#include "tree/open_project.h"

namespace ramulet {

namespace {

// Cuts the file into its sections, which hold copies of their payloads; false (with the error
// in `opened`) when the file does not split.
bool splitInto(OpenedProject& opened, ByteView plainFileBytes) {
    SplitResult split = splitSections(plainFileBytes);
    if (!split.error.empty()) {
        opened.error = std::move(split.error);
        return false;
    }
    opened.container = std::move(split.container);
    return true;
}

void loadAndRefresh(OpenedProject& opened) {
    loadProject(opened.model, opened.container);
    opened.tree = refreshProgramTree(opened.model);
}

}  // namespace

OpenedProject openProjectFile(const std::filesystem::path& path, const PasswordPrompt& askPassword,
                              Bytes& plainFileBytes) {
    ReadResult read = readSourceFile(path, askPassword);
    plainFileBytes = std::move(read.bytes);
    if (!read.error.empty()) {
        OpenedProject failed;
        failed.error = std::move(read.error);
        return failed;
    }
    return openProjectBytes(plainFileBytes);
}

OpenedProject openProjectFile(const std::filesystem::path& path,
                              const PasswordPrompt& askPassword) {
    OpenedProject opened;
    {
        ReadResult read = readSourceFile(path, askPassword);
        if (!read.error.empty()) {
            opened.error = std::move(read.error);
            return opened;
        }
        if (!splitInto(opened, read.bytes))
            return opened;
    }  // The file's bytes go before the model is loaded: at no time are there three copies.
    loadAndRefresh(opened);
    return opened;
}

OpenedProject openProjectBytes(ByteView plainFileBytes) {
    OpenedProject opened;
    if (splitInto(opened, plainFileBytes))
        loadAndRefresh(opened);
    return opened;
}

}  // namespace ramulet
