#include "tree/open_project.h"

namespace ramulet {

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
    Bytes plainFileBytes;
    return openProjectFile(path, askPassword, plainFileBytes);
}

OpenedProject openProjectBytes(ByteView plainFileBytes) {
    OpenedProject opened;
    SplitResult split = splitSections(plainFileBytes);
    if (!split.error.empty()) {
        opened.error = std::move(split.error);
        return opened;
    }
    opened.container = std::move(split.container);
    loadProject(opened.model, opened.container);
    opened.tree = refreshProgramTree(opened.model);
    return opened;
}

}  // namespace ramulet
