/*
 * Reads a file's size and last write time without opening it, refusing folders and devices; the
 * time keeps FILETIME's 100-nanosecond units.
 */
#include <windows.h>

#include "container/file_stamp.h"

namespace ramulet {

std::optional<FileStamp> fileStamp(const std::filesystem::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return std::nullopt;
    // Two 32-bit halves: high 1 and low 0 give 4,294,967,296 bytes.
    const uint64_t size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    const uint64_t time = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                          data.ftLastWriteTime.dwLowDateTime;
    return FileStamp{size, static_cast<int64_t>(time)};
}

}  // namespace ramulet
