#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <random>
#include <stdexcept>
#include <system_error>

#include "container/atomic_file.h"
#include "container/atomic_file_faults.h"

namespace ramulet {

namespace {

WriteFailure failure(int code, WriteStep step) {
    return {code, systemErrorMessage(code), false, step};
}

// A file descriptor, closed on every way out unless closed on purpose before.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, so that an error of the close is seen; 0 or the errno.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

// The temporary file: removed again unless it was renamed over the target.
class TemporaryFile {
  public:
    explicit TemporaryFile(std::filesystem::path path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!committed_)
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void committed() { committed_ = true; }

  private:
    std::filesystem::path path_;
    bool committed_ = false;
};

// Read-only means that nobody may write the file, or that we may not. The first case matters
// for root, whom access() lets write anything; rename() would replace either file silently.
bool isReadOnly(const std::filesystem::path& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::access(target.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

bool failsAt(const InjectedFault* fault, SaveCall call) {
    return fault != nullptr && fault->call == call;
}

int writeAll(int fd, ByteView bytes, const InjectedFault* fault) {
    if (failsAt(fault, SaveCall::kWrite)) {
        // The first write stops short; the next one reports the fault.
        const size_t part = std::min(fault->bytesBeforeFailure, bytes.size());
        if (part != 0 && ::write(fd, bytes.data(), part) != static_cast<ssize_t>(part))
            return errno != 0 ? errno : EIO;
        return fault->code;
    }
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    return 0;
}

WriteFailure writeWith(const std::filesystem::path& target, ByteView bytes,
                       const InjectedFault* fault) {
    using Step = WriteStep;
    if (WriteFailure refused = refusalOf(target))
        return refused;
    if (failsAt(fault, SaveCall::kCreateTemporary))
        return failure(fault->code, Step::kCreateTemporary);
    // A fresh name beside the target; O_EXCL makes it ours alone.
    std::random_device seed;
    std::filesystem::path tempPath;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempPath = target;
        tempPath += ".ramulet-" + std::to_string(seed() % 1000000) + ".tmp";
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failure(errno, Step::kCreateTemporary);
    }
    if (fd < 0)
        return failure(EEXIST, Step::kCreateTemporary);
    TemporaryFile temp(tempPath);
    Descriptor file(fd);
    if (const int error = writeAll(file.get(), bytes, fault))
        return failure(error, Step::kWrite);
    if (failsAt(fault, SaveCall::kFlush))
        return failure(fault->code, Step::kFlush);
    if (::fsync(file.get()) != 0)
        return failure(errno, Step::kFlush);
    // A close can report a write that failed late (NFS); the descriptor is gone either way.
    if (const int error = file.close())
        return failure(error, Step::kClose);
    if (failsAt(fault, SaveCall::kClose))
        return failure(fault->code, Step::kClose);
    if (failsAt(fault, SaveCall::kReplace))
        return failure(fault->code, Step::kReplace);
    if (::rename(temp.path().c_str(), target.c_str()) != 0)
        return failure(errno, Step::kReplace);
    temp.committed();
    return {};
}

// Everything the file holds now, to its end; 0 or the errno of the call that failed.
int readWholeFile(const std::filesystem::path& path, Bytes& bytes) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid())
        return errno;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if (static_cast<uintmax_t>(info.st_size) >= static_cast<uintmax_t>(PTRDIFF_MAX))
        return EFBIG;
    // The size is a first guess only: the file is read to its end, however long that is now.
    // One byte more than the size shows that end without a second buffer.
    bytes.assign(static_cast<size_t>(std::max<off_t>(info.st_size, 0)) + 1, 0);
    constexpr size_t kGrowth = size_t{1} << 20;
    size_t got = 0;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(bytes.size() + kGrowth);
        const ssize_t n = ::read(file.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0) {
            bytes.resize(got);
            return 0;
        }
        got += static_cast<size_t>(n);
    }
}

}  // namespace

WriteFailure refusalOf(const std::filesystem::path& target) {
    // Refused before anything is made: the replace would be refused.
    if (isReadOnly(target))
        return failure(EACCES, WriteStep::kReplace);
    return {};
}

WriteFailure copyFileAtomically(const std::filesystem::path& source,
                                const std::filesystem::path& target) {
    Bytes bytes;
    int error = 0;
    try {
        error = readWholeFile(source, bytes);
    } catch (const std::length_error&) {
        error = EFBIG;  // grew past what one buffer can hold while it was read
    } catch (const std::bad_alloc&) {
        error = ENOMEM;  // a file larger than the memory we can have: no copy, no crash
    }
    if (error != 0)
        return failure(error, WriteStep::kReadSource);
    return writeFileAtomically(target, bytes);
}

std::string systemErrorMessage(int code) {
    return std::generic_category().message(code);
}

WriteFailure writeFileAtomically(const std::filesystem::path& target, ByteView bytes) {
    return writeWith(target, bytes, nullptr);
}

WriteFailure writeFileAtomicallyFailing(const std::filesystem::path& target, ByteView bytes,
                                        const InjectedFault& fault) {
    return writeWith(target, bytes, &fault);
}

}  // namespace ramulet
