// Saving from the window: the one atomic writer of the core (container/atomic_file.h) with its
// backup, the failure put into the words the window's error box shows.
#pragma once

#include <windows.h>

#include <string>

#include "container/bytes.h"

namespace ramulet::app {

struct SaveFailure {
    DWORD code = ERROR_SUCCESS;  // the system error of the step that failed
    std::wstring reason;         // systemErrorText of the code
    bool inUse = false;          // another program holds the target open; trying again may work
    std::wstring backupPath;     // the backup that could not be written, when that stopped it

    explicit operator bool() const { return code != ERROR_SUCCESS; }
};

struct FileWrite {
    SaveFailure failure;      // empty when the file was written
    bool backupMade = false;  // the target's bytes before the save were kept as its backup
};

// Writes through a temporary file in the target's folder that replaces the target only when it
// is complete; a read-only target is refused. With `keepBackup`, an existing target is first
// copied to its backup beside it (container/backup_file.h), and a backup that cannot be written
// stops the save. On failure the target is untouched and the temporary file is gone.
FileWrite replaceFileContents(const std::wstring& target, ByteView bytes, bool keepBackup);

// Whether the two paths name one file, by the system's identity of files (volume and file
// index), so that another spelling, a short name or a link of the loaded file counts as it.
// False when either cannot be opened.
bool isSameFile(const std::wstring& first, const std::wstring& second);

// The system's message for an error code, without its line break, followed by the code.
std::wstring systemErrorText(DWORD code);

}  // namespace ramulet::app
