/*
 * Reads a regular file's size and last write time with stat, the time in nanoseconds: 5 seconds
 * and 250 nanoseconds give 5,000,000,250.
 */
#include <sys/stat.h>

#include "container/file_stamp.h"

namespace ramulet {

std::optional<FileStamp> fileStamp(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0)
        return std::nullopt;
    return FileStamp{static_cast<uint64_t>(info.st_size),
                     static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                         static_cast<int64_t>(info.st_mtim.tv_nsec)};
}

}  // namespace ramulet
