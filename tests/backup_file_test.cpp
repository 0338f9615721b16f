// The backup a save keeps of the file it replaces, on the real file system: natively (a real full
// disk included) and under Wine, where the Windows half of the writer runs.
#include "container/backup_file.h"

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
constexpr int kNoSuchFile = ERROR_FILE_NOT_FOUND;
#else
constexpr int kAccessDenied = EACCES;
constexpr int kNoSuchFile = ENOENT;
#endif

class backup_file_test : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("ramulet-backup-" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dir_, ec))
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
    static std::vector<fs::path> names(const fs::path& folder) {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(folder))
            found.push_back(e.path().filename());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir_;
};

const Bytes kNew = {'C', 'N', 'W', 'T', 'E', 'P', 'R', 'G', 0, 1, 2, 3};
const Bytes kOld = {'o', 'l', 'd'};
const Bytes kOlder = {'o', 'l', 'd', 'e', 'r'};

TEST(backup_path_test, keeps_the_extension_so_the_ide_still_opens_the_backup) {
    const struct {
        const char8_t* file;
        const char8_t* backup;
    } cases[] = {
        {u8"p.e", u8"p.bak.e"},
        {u8"工程/项目.e", u8"工程/项目.bak.e"},
        {u8"modules/net.ec", u8"modules/net.bak.ec"},  // a module file stays a module file
        {u8"a.b.e", u8"a.b.bak.e"},                    // only the last extension
        {u8"x.bak.e", u8"x.bak.bak.e"},                // a backup of a backup is another file
        {u8"dir.d/no-extension", u8"dir.d/no-extension.bak"},
        {u8".e", u8".e.bak"},  // a name that is all extension has none
        {u8"P.E", u8"P.bak.E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fs::path(c.file).string());
        EXPECT_EQ(backupPathOf(fs::path(c.file)), fs::path(c.backup));
    }
}

// The first save keeps the file as it was; a later one replaces that backup; no backup is asked
// for or needed, none is made.
TEST_F(backup_file_test, a_save_keeps_the_replaced_bytes_beside_the_file) {
    const fs::path target = dir_ / u8"项目.e";
    const fs::path backup = dir_ / u8"项目.bak.e";
    write(target, kOld);
    write(backup, kOlder);

    BackedUpWrite saved = writeFileKeepingBackup(target, kNew, true);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(saved.backupMade);
    EXPECT_EQ(read(target), kNew);
    EXPECT_EQ(read(backup), kOld);

    saved = writeFileKeepingBackup(target, Bytes{}, false);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.backupMade);
    EXPECT_EQ(fs::file_size(target), 0u);
    EXPECT_EQ(read(backup), kOld);

    // A new file has nothing to keep.
    const fs::path fresh = dir_ / "fresh.ec";
    saved = writeFileKeepingBackup(fresh, kNew, true);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.backupMade);
    EXPECT_EQ(read(fresh), kNew);
    EXPECT_EQ(names(dir_), (std::vector<fs::path>{"fresh.ec", u8"项目.bak.e", u8"项目.e"}));
}

// A backup that cannot be written stops the save: the target keeps its bytes, an older backup
// stays, no temporary file is left, and the failure is the backup's with the system's reason.
TEST_F(backup_file_test, a_backup_that_cannot_be_written_stops_the_save) {
    const fs::path target = dir_ / "blocked.e";
    write(target, kOld);
    fs::create_directory(dir_ / "blocked.bak.e");  // a folder cannot be replaced by a file

    const BackedUpWrite saved = writeFileKeepingBackup(target, kNew, true);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(saved.backupFailed);
    EXPECT_FALSE(saved.backupMade);
    EXPECT_EQ(saved.failure.step, WriteStep::kReplace);
    EXPECT_FALSE(saved.failure.reason.empty());
    EXPECT_EQ(read(target), kOld);
    EXPECT_TRUE(fs::is_directory(dir_ / "blocked.bak.e"));
    EXPECT_EQ(names(dir_), (std::vector<fs::path>{"blocked.bak.e", "blocked.e"}));

    // A file that cannot be read has no backup to give.
    const WriteFailure missing = copyFileAtomically(dir_ / "missing.e", dir_ / "missing.bak.e");
    EXPECT_EQ(missing.code, kNoSuchFile);
    EXPECT_EQ(missing.step, WriteStep::kReadSource);
    EXPECT_EQ(missing.reason, systemErrorMessage(kNoSuchFile));
    EXPECT_EQ(names(dir_), (std::vector<fs::path>{"blocked.bak.e", "blocked.e"}));
}

// A save the writer refuses makes no backup: a read-only file is refused first.
TEST_F(backup_file_test, a_read_only_file_is_refused_before_a_backup_is_made) {
    const fs::path target = dir_ / "read-only.e";
    write(target, kOld);
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    const BackedUpWrite saved = writeFileKeepingBackup(target, kNew, true);
    EXPECT_EQ(saved.failure.code, kAccessDenied);
    EXPECT_EQ(saved.failure.step, WriteStep::kReplace);
    EXPECT_FALSE(saved.backupMade);
    EXPECT_FALSE(saved.backupFailed);
    EXPECT_EQ(read(target), kOld);
    EXPECT_EQ(names(dir_), std::vector<fs::path>{"read-only.e"});
}

#ifdef _WIN32
// A file another program is writing (it lets others read nothing) cannot be copied: the save
// stops at reading it, before anything is made. Held open only for reading, it is backed up.
TEST_F(backup_file_test, a_file_another_program_denies_reading_stops_at_the_backup) {
    const fs::path target = dir_ / "held.e";
    write(target, kOld);
    {
        const HANDLE writer =
            CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(writer, INVALID_HANDLE_VALUE);
        const BackedUpWrite saved = writeFileKeepingBackup(target, kNew, true);
        CloseHandle(writer);
        EXPECT_TRUE(saved.backupFailed);
        EXPECT_EQ(saved.failure.code, ERROR_SHARING_VIOLATION);
        EXPECT_EQ(saved.failure.step, WriteStep::kReadSource);
        EXPECT_TRUE(saved.failure.inUse);  // trying again once it is let go can work
        EXPECT_EQ(read(target), kOld);
        EXPECT_EQ(names(dir_), std::vector<fs::path>{"held.e"});
    }
    // A reader that shares reading but not deleting: the backup is made, the replace is refused
    // as held by another, and a second try needs no new backup.
    const HANDLE reader = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    const BackedUpWrite held = writeFileKeepingBackup(target, kNew, true);
    CloseHandle(reader);
    EXPECT_TRUE(held.backupMade);
    EXPECT_FALSE(held.backupFailed);
    EXPECT_TRUE(held.failure.inUse);
    EXPECT_EQ(read(target), kOld);
    EXPECT_EQ(read(dir_ / "held.bak.e"), kOld);
    EXPECT_FALSE(writeFileKeepingBackup(target, kNew, false));
    EXPECT_EQ(read(target), kNew);
    EXPECT_EQ(names(dir_), (std::vector<fs::path>{"held.bak.e", "held.e"}));
}
#else
// A real full disk: a small tmpfs (16 pages of 4 KB) where the file (7 pages) and an older
// backup (4 pages) fit and the new backup does not. The save stops with the disk's error, the
// file and the older backup keep their bytes, nothing else is left. Needs the right to mount
// (root); skipped otherwise.
TEST_F(backup_file_test, a_full_disk_stops_the_save_at_the_backup) {
    const testing_disk::SmallDisk smallDisk(dir_ / "disk", "64k");
    if (!smallDisk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << smallDisk.error();
    const fs::path target = smallDisk.path() / "full.e";
    const fs::path backup = smallDisk.path() / "full.bak.e";
    const Bytes project(28000, 0x5A);
    const Bytes older(16000, 0x6F);
    write(target, project);
    write(backup, older);

    const BackedUpWrite saved = writeFileKeepingBackup(target, kNew, true);
    EXPECT_TRUE(saved.backupFailed);
    EXPECT_EQ(saved.failure.code, ENOSPC);
    EXPECT_EQ(saved.failure.step, WriteStep::kWrite);
    EXPECT_EQ(saved.failure.reason, systemErrorMessage(ENOSPC));
    EXPECT_EQ(read(target), project);
    EXPECT_EQ(read(backup), older);
    EXPECT_EQ(smallDisk.fileNames(), (std::vector<fs::path>{"full.bak.e", "full.e"}));

    // Without the older backup there is room: the same save goes through.
    fs::remove(backup);
    EXPECT_FALSE(writeFileKeepingBackup(target, kNew, true));
    EXPECT_EQ(read(target), kNew);
    EXPECT_EQ(read(backup), project);
}
#endif

}  // namespace
}  // namespace ramulet
