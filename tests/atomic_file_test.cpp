// The atomic writer, on the real file system: natively and under Wine, where the Windows half
// runs.
#include "container/atomic_file.h"
#include "container/atomic_file_faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>

#include "tests/small_disk.h"
#endif

namespace ramulet {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr int kAccessDenied = ERROR_ACCESS_DENIED;
#else
constexpr int kAccessDenied = EACCES;
#endif

// Every call of a save failing in turn, each with an error that call really gives.
const InjectedFault kFaults[] = {
#ifdef _WIN32
    {SaveCall::kCreateTemporary, ERROR_TOO_MANY_OPEN_FILES},
    {SaveCall::kWrite, ERROR_DISK_FULL},
    {SaveCall::kWrite, ERROR_HANDLE_DISK_FULL, 4096},  // a short write, then a full disk
    {SaveCall::kWrite, ERROR_WRITE_FAULT, 1},
    {SaveCall::kFlush, ERROR_WRITE_FAULT},
    {SaveCall::kClose, ERROR_INVALID_HANDLE},
    {SaveCall::kReplace, ERROR_SHARING_VIOLATION},
    {SaveCall::kReplace, ERROR_ACCESS_DENIED},
#else
    {SaveCall::kCreateTemporary, EMFILE},
    {SaveCall::kCreateTemporary, EDQUOT},
    {SaveCall::kWrite, ENOSPC},
    {SaveCall::kWrite, ENOSPC, 4096},  // a short write, then a full disk
    {SaveCall::kWrite, EIO, 1},
    {SaveCall::kFlush, EIO},
    {SaveCall::kClose, EIO},
    {SaveCall::kReplace, EXDEV},
    {SaveCall::kReplace, EBUSY},
#endif
};

class atomic_file_test : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("ramulet-atomic-" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // A read-only file would stop the folder from going on Windows.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir_, ec))
            fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    static Bytes read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void write(const fs::path& p, const Bytes& bytes) {
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<fs::path> names() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir_))
            found.push_back(e.path().filename());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir_;
};

const Bytes kNew = {'C', 'N', 'W', 'T', 'E', 'P', 'R', 'G', 0, 1, 2, 3};
const Bytes kOld = {'o', 'l', 'd'};

TEST_F(atomic_file_test, writes_a_new_file_and_replaces_an_old_one) {
    const fs::path target = dir_ / u8"保存.e";
    EXPECT_FALSE(writeFileAtomically(target, kNew));
    EXPECT_EQ(read(target), kNew);

    write(target, kOld);
    EXPECT_FALSE(writeFileAtomically(target, kNew));
    EXPECT_EQ(read(target), kNew);

    EXPECT_FALSE(writeFileAtomically(target, Bytes{}));
    EXPECT_EQ(fs::file_size(target), 0u);
    EXPECT_EQ(names(), std::vector<fs::path>{target.filename()});
}

// Every failure leaves the target as it was and no temporary file behind, and says why.
TEST_F(atomic_file_test, failures_leave_everything_as_it_was) {
    const fs::path readOnly = dir_ / "read-only.e";
    write(readOnly, kOld);
    fs::permissions(readOnly,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const fs::path missingFolder = dir_ / "missing" / "x.e";
    const fs::path folder = dir_ / "folder.e";
    fs::create_directory(folder);

    // With the step that failed: a read-only file is refused as the replace would be, a missing
    // folder cannot take the new file, and a folder cannot be replaced by a file.
    const struct {
        fs::path target;
        WriteStep step;
    } cases[] = {
        {readOnly, WriteStep::kReplace},
        {missingFolder, WriteStep::kCreateTemporary},
        {folder, WriteStep::kReplace},
    };
    for (const auto& [target, step] : cases) {
        SCOPED_TRACE(target.string());
        const WriteFailure failure = writeFileAtomically(target, kNew);
        EXPECT_TRUE(failure);
        EXPECT_EQ(failure.step, step);
        EXPECT_FALSE(failure.reason.empty());
        EXPECT_EQ(failure.reason.find('\n'), std::string::npos);
    }
    EXPECT_EQ(writeFileAtomically(readOnly, kNew).code, kAccessDenied);
    EXPECT_EQ(read(readOnly), kOld);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(missingFolder.parent_path()));
    EXPECT_EQ(names(), (std::vector<fs::path>{"folder.e", "read-only.e"}));
}

// A save that fails half-way, at any call: the old file stays byte for byte, no temporary file is
// left, and the failure carries the error of that call in the system's words. A file that did
// not exist is not made.
TEST_F(atomic_file_test, a_save_failing_at_any_call_leaves_the_target_as_it_was) {
    Bytes large(200000);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<uint8_t>(i * 7);
    const fs::path target = dir_ / u8"旧文件.e";
    const fs::path absent = dir_ / "absent.e";
    write(target, kOld);
    for (const InjectedFault& fault : kFaults) {
        SCOPED_TRACE(testing::Message() << "call " << static_cast<int>(fault.call) << ", code "
                                        << fault.code << ", after " << fault.bytesBeforeFailure);
        for (const fs::path& file : {target, absent}) {
            const WriteFailure failure = writeFileAtomicallyFailing(file, large, fault);
            EXPECT_EQ(failure.code, fault.code);
            EXPECT_EQ(failure.step, fault.call);
            EXPECT_EQ(failure.reason, systemErrorMessage(fault.code));
            EXPECT_FALSE(failure.reason.empty());
            EXPECT_FALSE(failure.inUse);
        }
        EXPECT_EQ(read(target), kOld);
        EXPECT_EQ(names(), std::vector<fs::path>{target.filename()});
    }
    // The same bytes without a fault: the seam itself writes what the program writes.
    EXPECT_FALSE(writeFileAtomically(target, large));
    EXPECT_EQ(read(target), large);
}

#ifdef _WIN32
// A file that another program holds open without delete sharing cannot be replaced, and the
// failure says so; a file held open with every sharing allowed is replaced.
TEST_F(atomic_file_test, a_file_held_open_by_another_is_named_as_such) {
    const fs::path target = dir_ / "held.e";
    write(target, kOld);
    {
        const HANDLE holder = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        const WriteFailure failure = writeFileAtomically(target, kNew);
        CloseHandle(holder);
        EXPECT_TRUE(failure);
        EXPECT_TRUE(failure.inUse);
        EXPECT_EQ(failure.step, WriteStep::kReplace);
        EXPECT_EQ(read(target), kOld);
        EXPECT_EQ(names(), std::vector<fs::path>{"held.e"});
    }
    // Refused by its attribute, not by another program.
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
    const WriteFailure readOnly = writeFileAtomically(target, kNew);
    EXPECT_EQ(readOnly.code, ERROR_ACCESS_DENIED);
    EXPECT_EQ(readOnly.step, WriteStep::kReplace);
    EXPECT_FALSE(readOnly.inUse);
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    // Let go: the save goes through.
    EXPECT_FALSE(writeFileAtomically(target, kNew));
    EXPECT_EQ(read(target), kNew);
}
#else
// A real full disk: a small tmpfs, where the new file does not fit. Needs the right to mount
// (root); skipped otherwise.
TEST_F(atomic_file_test, a_full_disk_leaves_the_target_as_it_was) {
    const fs::path disk = dir_ / "disk";
    const testing_disk::SmallDisk smallDisk(disk, "64k");
    if (!smallDisk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << smallDisk.error();

    const fs::path target = disk / "full.e";
    write(target, kOld);
    const Bytes tooLarge(1 << 20, 0x5A);
    const WriteFailure failure = writeFileAtomically(target, tooLarge);
    EXPECT_EQ(failure.code, ENOSPC);
    EXPECT_EQ(failure.step, WriteStep::kWrite);
    EXPECT_EQ(failure.reason, systemErrorMessage(ENOSPC));
    EXPECT_EQ(read(target), kOld);
    EXPECT_EQ(smallDisk.fileNames(), std::vector<fs::path>{"full.e"});
    // Room again once the old file is smaller than the disk: the same writer succeeds.
    EXPECT_FALSE(writeFileAtomically(target, kNew));
    EXPECT_EQ(read(target), kNew);
}
#endif

}  // namespace
}  // namespace ramulet
