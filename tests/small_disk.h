// A real small disk for the tests of a full disk: a tmpfs of a few kilobytes mounted on a folder
// for as long as the object lives. Mounting needs root (CI runs as root); elsewhere the test
// skips.
#pragma once

#ifndef _WIN32

#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "container/atomic_file.h"

namespace ramulet::testing_disk {

class SmallDisk {
  public:
    // `size` as mount(8) takes it, e.g. "64k".
    SmallDisk(std::filesystem::path at, const std::string& size) : at_(std::move(at)) {
        std::filesystem::create_directory(at_);
        const std::string options = "size=" + size;
        if (::mount("ramulet-small-disk", at_.c_str(), "tmpfs", 0, options.c_str()) == 0)
            mounted_ = true;
        else
            error_ = systemErrorMessage(errno);
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(at_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return at_; }
    // The names of the files on the disk, sorted: what a failed save left behind.
    std::vector<std::filesystem::path> fileNames() const {
        std::vector<std::filesystem::path> names;
        for (const auto& entry : std::filesystem::directory_iterator(at_))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path at_;
    bool mounted_ = false;
    std::string error_;
};

}  // namespace ramulet::testing_disk

#endif
