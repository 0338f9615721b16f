// The atomic writer, on the real file system: natively and under Wine, where the Windows half
// runs.
#include "container/atomic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace ramulet {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr int kAccessDenied = ERROR_ACCESS_DENIED;
#else
constexpr int kAccessDenied = EACCES;
#endif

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

    for (const fs::path& target : {readOnly, missingFolder, folder}) {
        SCOPED_TRACE(target.string());
        const WriteFailure failure = writeFileAtomically(target, kNew);
        EXPECT_TRUE(failure);
        EXPECT_FALSE(failure.reason.empty());
        EXPECT_EQ(failure.reason.find('\n'), std::string::npos);
    }
    EXPECT_EQ(writeFileAtomically(readOnly, kNew).code, kAccessDenied);
    EXPECT_EQ(read(readOnly), kOld);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(missingFolder.parent_path()));
    EXPECT_EQ(names(), (std::vector<fs::path>{"folder.e", "read-only.e"}));
}

}  // namespace
}  // namespace ramulet
