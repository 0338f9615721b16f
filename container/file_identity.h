// What a file was when it was read or written: its size, its last write time and a hash of its
// bytes. Looking again later tells whether another program has changed it since; the size and
// the time are cheap to look at, and the hash confirms a change they suggest (a file saved
// again with the same bytes, or a clock that went back, is not a change).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "container/bytes.h"
#include "container/file_stamp.h"
#include "container/sha256.h"

namespace ramulet {

struct FileIdentity {
    FileStamp stamp;  // size and last write time
    Sha256Digest hash{};

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file as it is now; nullopt when it cannot be opened or read (missing, a
// folder, or another program is writing it).
std::optional<FileIdentity> identifyFile(const std::filesystem::path& path);

// The identity of a file just written with these bytes: its size and time as the system has
// them, the hash of the bytes. Nullopt when the file cannot be looked at.
std::optional<FileIdentity> identifyWrittenFile(const std::filesystem::path& path,
                                                ByteView writtenBytes);

enum class FileLook {
    kUnchanged,   // the same bytes as known (its time may have moved: see `now`)
    kChanged,     // other bytes
    kGone,        // no file by that name any more: deleted or renamed away
    kUnreadable,  // there, but it cannot be read at the moment (another program is writing it)
};

struct FileLookResult {
    FileLook look = FileLook::kUnchanged;
    std::optional<FileIdentity> now;  // the identity found, when it could be read
};

// Looks at the file again: the size and the time first, the bytes only when either differs.
FileLookResult lookAgain(const std::filesystem::path& path, const FileIdentity& known);

}  // namespace ramulet
