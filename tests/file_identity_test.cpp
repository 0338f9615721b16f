// Knowing whether another program changed a file since it was read or written: on the real file
// system, natively and under Wine.
#include "container/file_identity.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "container/atomic_file.h"

namespace ramulet {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class file_identity_test : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("ramulet-identity-" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / u8"项目.e";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Writes the bytes and gives the file a last write time of its own.
    void write(const Bytes& bytes, fs::file_time_type time) const {
        std::ofstream(file_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        fs::last_write_time(file_, time);
    }

    fs::path dir_;
    fs::path file_;
};

const Bytes kFirst = {'C', 'N', 'W', 'T', 1, 2, 3, 4};
const Bytes kSecond = {'C', 'N', 'W', 'T', 1, 2, 3, 5};

TEST_F(file_identity_test, a_change_is_seen_by_time_or_size_and_confirmed_by_the_bytes) {
    const fs::file_time_type t0 = fs::file_time_type::clock::now() - 1h;
    write(kFirst, t0);
    const std::optional<FileIdentity> known = identifyFile(file_);
    ASSERT_TRUE(known);
    EXPECT_EQ(known->stamp.size, kFirst.size());
    EXPECT_EQ(known->hash, sha256(kFirst));
    EXPECT_EQ(lookAgain(file_, *known).look, FileLook::kUnchanged);

    // Saved again with the same bytes: the time moved, the bytes did not.
    write(kFirst, t0 + 10s);
    FileLookResult again = lookAgain(file_, *known);
    EXPECT_EQ(again.look, FileLook::kUnchanged);
    ASSERT_TRUE(again.now);
    EXPECT_NE(again.now->stamp.lastWrite, known->stamp.lastWrite);

    struct Case {
        const char* what;
        Bytes bytes;
        fs::file_time_type time;
    };
    const Case changes[] = {
        {"other bytes, same size, later", kSecond, t0 + 20s},
        {"other bytes, same size, a clock gone back", kSecond, t0 - 20s},
        {"another size, the same time", Bytes{'C', 'N'}, t0},
        {"empty", Bytes{}, t0 + 30s},
    };
    for (const Case& c : changes) {
        SCOPED_TRACE(c.what);
        write(c.bytes, c.time);
        again = lookAgain(file_, *known);
        EXPECT_EQ(again.look, FileLook::kChanged);
        ASSERT_TRUE(again.now);
        EXPECT_EQ(again.now->hash, sha256(c.bytes));
        EXPECT_EQ(again.now->stamp.size, c.bytes.size());
    }
}

TEST_F(file_identity_test, a_file_gone_or_not_a_file_is_told_apart) {
    write(kFirst, fs::file_time_type::clock::now());
    const std::optional<FileIdentity> known = identifyFile(file_);
    ASSERT_TRUE(known);
    fs::rename(file_, dir_ / "renamed.e");
    EXPECT_EQ(lookAgain(file_, *known).look, FileLook::kGone);
    EXPECT_FALSE(identifyFile(file_));
    fs::create_directory(file_);
    EXPECT_EQ(lookAgain(file_, *known).look, FileLook::kUnreadable);
    EXPECT_FALSE(identifyFile(file_));
}

// The identity a save keeps is the one a fresh look finds: the program's own save is not a
// change.
TEST_F(file_identity_test, the_identity_of_a_save_is_what_a_look_finds) {
    ASSERT_FALSE(writeFileAtomically(file_, kSecond));
    const std::optional<FileIdentity> written = identifyWrittenFile(file_, kSecond);
    ASSERT_TRUE(written);
    EXPECT_EQ(written, identifyFile(file_));
    EXPECT_EQ(lookAgain(file_, *written).look, FileLook::kUnchanged);
    // Bytes other than the file's are not taken for it.
    EXPECT_FALSE(identifyWrittenFile(file_, ByteView(kFirst).first(3)));
}

}  // namespace
}  // namespace ramulet
