// The backup a save keeps of the file it replaces: the file's bytes as they were, beside it, so
// that a save that goes wrong in the user's eyes (a wrong order, a project the IDE no longer
// likes) can be taken back by hand.
#pragma once

#include <filesystem>

#include "container/atomic_file.h"
#include "container/bytes.h"

namespace ramulet {

// NAME.bak.EXT beside NAME.EXT: it keeps the file's extension, so the language's IDE still opens
// it (NAME.bak.e for a source file, NAME.bak.ec for a module file); NAME.bak for a name without
// an extension.
std::filesystem::path backupPathOf(const std::filesystem::path& file);

struct BackedUpWrite {
    WriteFailure failure;       // the backup's when `backupFailed`, else the save's
    bool backupMade = false;    // the backup was written, also when the save then failed
    bool backupFailed = false;  // the backup could not be written: nothing was replaced

    explicit operator bool() const { return static_cast<bool>(failure); }
};

// Writes the bytes to `target` as writeFileAtomically does. With `keepBackup`, an existing file
// is first copied to its backup, which replaces an older backup only once it is complete; a
// backup that cannot be written stops the save, and a target the writer would refuse (a
// read-only file) is refused before any backup is made. A target that does not exist, or that is
// no file, needs no backup.
BackedUpWrite writeFileKeepingBackup(const std::filesystem::path& target, ByteView bytes,
                                     bool keepBackup);

}  // namespace ramulet
