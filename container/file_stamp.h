// A file's size and last write time, as finely as the system keeps them (nanoseconds here, 100
// nanoseconds on Windows; the standard library's time is whole seconds on MinGW, too coarse to
// see two saves in one second).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace ramulet {

struct FileStamp {
    uint64_t size = 0;
    int64_t lastWrite = 0;  // in the system's own units since its own epoch

    bool operator==(const FileStamp&) const = default;
};

// Nullopt when the path is not a regular file or cannot be looked at.
std::optional<FileStamp> fileStamp(const std::filesystem::path& path);

}  // namespace ramulet
