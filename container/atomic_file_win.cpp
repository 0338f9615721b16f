#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>

#include "container/atomic_file.h"
#include "container/atomic_file_faults.h"
#include "container/win32_owner.h"

namespace ramulet {

namespace {

using FileHandle = UniqueHandle;

// The temporary file: removed again unless it was moved over the target.
class TemporaryFile {
  public:
    explicit TemporaryFile(std::wstring path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!committed_)
            DeleteFileW(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::wstring& path() const { return path_; }
    void committed() { committed_ = true; }

  private:
    std::wstring path_;
    bool committed_ = false;
};

WriteFailure failure(DWORD code, WriteStep step) {
    return {static_cast<int>(code), systemErrorMessage(static_cast<int>(code)), false, step};
}

WriteFailure lastError(WriteStep step) {
    const DWORD code = GetLastError();
    return failure(code == ERROR_SUCCESS ? ERROR_GEN_FAILURE : code, step);
}

std::wstring folderOf(const std::filesystem::path& target) {
    const std::filesystem::path parent = target.parent_path();
    return parent.empty() ? std::wstring(L".") : parent.wstring();
}

bool failsAt(const InjectedFault* fault, SaveCall call) {
    return fault != nullptr && fault->call == call;
}

WriteFailure injected(const InjectedFault& fault) {
    return failure(static_cast<DWORD>(fault.code), fault.call);
}

bool writeAll(HANDLE file, ByteView bytes, const InjectedFault* fault) {
    if (failsAt(fault, SaveCall::kWrite)) {
        // The first write stops short; the next one reports the fault.
        const size_t part = std::min(fault->bytesBeforeFailure, bytes.size());
        DWORD written = 0;
        if (part != 0 &&
            !WriteFile(file, bytes.data(), static_cast<DWORD>(part), &written, nullptr))
            return false;
        SetLastError(static_cast<DWORD>(fault->code));
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

// Whether another program holds the file open so that it cannot be replaced. Asking for delete
// access with every kind of sharing allowed fails with a sharing violation only when some open
// handle does not share delete; a permission problem gives access denied here as well.
bool heldOpenByAnother(const std::filesystem::path& target) {
    const HANDLE probe =
        CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        const FileHandle closed(probe);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

WriteFailure writeWith(const std::filesystem::path& target, ByteView bytes,
                       const InjectedFault* fault) {
    using Step = WriteStep;
    if (WriteFailure refused = refusalOf(target))
        return refused;
    // GetTempFileNameW creates the file, so the name stays ours until it is moved or removed.
    wchar_t tempName[MAX_PATH + 16] = {};
    if (GetTempFileNameW(folderOf(target).c_str(), L"rml", 0, tempName) == 0)
        return lastError(Step::kCreateTemporary);
    TemporaryFile temp(tempName);
    {
        if (failsAt(fault, SaveCall::kCreateTemporary))
            return injected(*fault);
        const HANDLE opened = CreateFileW(temp.path().c_str(), GENERIC_WRITE, 0, nullptr,
                                          TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (opened == INVALID_HANDLE_VALUE)
            return lastError(Step::kCreateTemporary);
        FileHandle file(opened);
        if (!writeAll(file.get(), bytes, fault))
            return lastError(Step::kWrite);
        if (failsAt(fault, SaveCall::kFlush))
            return injected(*fault);
        if (!FlushFileBuffers(file.get()))
            return lastError(Step::kFlush);
        if (!CloseHandle(file.release()))
            return lastError(Step::kClose);
        if (failsAt(fault, SaveCall::kClose))
            return injected(*fault);
    }  // closed before the move
    if (failsAt(fault, SaveCall::kReplace))
        return injected(*fault);
    if (!MoveFileExW(temp.path().c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        WriteFailure refused = lastError(Step::kReplace);
        refused.inUse = heldOpenByAnother(target);
        return refused;
    }
    temp.committed();
    return {};
}

// Everything the file holds now, to its end; ERROR_SUCCESS or the error of the call that failed.
// Others may read the file meanwhile, but not change it.
DWORD readWholeFile(const std::filesystem::path& path, Bytes& bytes) {
    const auto lastErrorCode = [] {
        const DWORD code = GetLastError();
        return code == ERROR_SUCCESS ? ERROR_GEN_FAILURE : code;
    };
    const HANDLE opened = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return lastErrorCode();
    const FileHandle file(opened);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size))
        return lastErrorCode();
    // A 32-bit program cannot hold a file of 2 GB or more in one buffer.
    if (size.QuadPart >= static_cast<LONGLONG>(PTRDIFF_MAX))
        return ERROR_FILE_TOO_LARGE;
    // One byte more than the size shows the end without a second buffer.
    bytes.assign(static_cast<size_t>(std::max<LONGLONG>(size.QuadPart, 0)) + 1, 0);
    constexpr size_t kGrowth = size_t{1} << 20;
    size_t got = 0;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(bytes.size() + kGrowth);
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - got, 1u << 20));
        DWORD read = 0;
        if (!ReadFile(file.get(), bytes.data() + got, chunk, &read, nullptr))
            return lastErrorCode();
        if (read == 0) {
            bytes.resize(got);
            return ERROR_SUCCESS;
        }
        got += read;
    }
}

}  // namespace

WriteFailure refusalOf(const std::filesystem::path& target) {
    // A read-only file is one the user asked us not to change. Windows refuses to move a file
    // over it, but not every implementation of MoveFileExW does (Wine replaces it), so the
    // attribute is checked here, with the error Windows would give.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return failure(ERROR_ACCESS_DENIED, WriteStep::kReplace);
    return {};
}

WriteFailure copyFileAtomically(const std::filesystem::path& source,
                                const std::filesystem::path& target) {
    Bytes bytes;
    DWORD error = ERROR_SUCCESS;
    try {
        error = readWholeFile(source, bytes);
    } catch (const std::length_error&) {
        error = ERROR_FILE_TOO_LARGE;  // grew past what one buffer can hold while it was read
    } catch (const std::bad_alloc&) {
        error = ERROR_NOT_ENOUGH_MEMORY;  // larger than the memory we can have: no crash
    }
    if (error != ERROR_SUCCESS) {
        WriteFailure unread = failure(error, WriteStep::kReadSource);
        // Another program is writing it and lets nobody read: once it lets go, a copy can work.
        unread.inUse = error == ERROR_SHARING_VIOLATION;
        return unread;
    }
    return writeFileAtomically(target, bytes);
}

std::string systemErrorMessage(int code) {
    wchar_t buffer[512] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, static_cast<DWORD>(code), 0, buffer,
                                        static_cast<DWORD>(std::size(buffer)), nullptr);
    std::wstring text(buffer, length);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(std::max(size, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

WriteFailure writeFileAtomically(const std::filesystem::path& target, ByteView bytes) {
    return writeWith(target, bytes, nullptr);
}

WriteFailure writeFileAtomicallyFailing(const std::filesystem::path& target, ByteView bytes,
                                        const InjectedFault& fault) {
    return writeWith(target, bytes, &fault);
}

}  // namespace ramulet
