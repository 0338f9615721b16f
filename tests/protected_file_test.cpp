// Reading password-protected source files, from the version check to the embedded plain file.
#include "container/protected_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <variant>

#include "container/byte_writer.h"
#include "container/container.h"
#include "container/deciphering_stream.h"
#include "fixtures/protected_fixture.h"

namespace ramulet {
namespace {

// GBK "密码abc"
const std::string kPassword =
    "\xc3\xdc\xc2\xeb"
    "abc";

// A file in the temporary folder, removed again at the end of the test.
class TempFile {
  public:
    // The file name joins the running test's name with a number from counter(), so two TempFiles
    // made in one test get different paths. The constructor must run inside a test, because it
    // reads current_test_info().
    explicit TempFile(ByteView bytes) {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                (std::string("ramulet_") + test->name() + "_" + std::to_string(counter()++) + ".e");
        // trunc overwrites a file left behind by an earlier run. The stream is closed when the
        // constructor ends, so the bytes are on disk before path() is used.
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // The error_code overload of remove does not throw, so a file already deleted during the test
    // (as in a_file_gone_before_reopening_cannot_be_opened) leaves the destructor quiet.
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    // A copy would remove the same path when either object dies, so copying is disabled.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    // A single function-local count is shared by every TempFile in the process. It starts at 0 and
    // is never reset, so numbers keep rising from test to test.
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
};

// A small plain source file: the magic and one user information section, long enough that its
// enciphered form spans several keystream blocks.
Bytes plainSourceFile() {
    SectionRecord section;
    section.magic.assign(kSectionMagic.begin(), kSectionMagic.end());
    section.head.key.assign(kUserInfoKey.begin(), kUserInfoKey.end());
    Bytes name = {'A', 'B'};
    name.resize(kSectionNameSize);
    // The two name bytes are zero-padded to kSectionNameSize and passed through unscrambleName
    // with the user information key. right_password_yields_the_plain_file checks that
    // sectionNameText reads the name back as "AB".
    section.head.name = unscrambleName(name, kUserInfoKey);
    section.head.reserved1 = Bytes(2, 0);
    section.head.reserved2 = Bytes(40, 0);
    Bytes payload;
    // i * 7 wraps in uint8_t, for example i = 37 gives 259, stored as 3. This gives 150 varied
    // bytes.
    for (int i = 0; i < 150; ++i)
        payload.push_back(static_cast<uint8_t>(i * 7));
    section.payload = std::move(payload);
    ByteWriter w;
    w.bytes(kFileMagic);
    w.bytes(writeSection(section, 1));
    return w.take();
}

// A password prompt that answers with a fixed password (or cancels) and counts its calls.
struct Prompt {
    std::optional<Text> answer;
    int calls = 0;
    // The lambda captures this, so the Prompt must outlive every use of the callback. calls lets
    // each test check whether the prompt was asked 0 or 1 times.
    PasswordPrompt callback() {
        return [this]() -> std::optional<Text> {
            ++calls;
            return answer;
        };
    }
};

// The temporary file exists only while readSourceFile runs and is removed when this returns.
ReadResult readWith(ByteView fileBytes, Prompt& prompt) {
    const TempFile file(fileBytes);
    return readSourceFile(file.path(), prompt.callback());
}

Bytes concat(std::initializer_list<ByteView> parts) {
    Bytes out;
    for (ByteView p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(protected_file_test, right_password_yields_the_plain_file) {
    const Bytes plain = plainSourceFile();
    const Bytes stored = fixtures::protectedFile(plain, kPassword);
    // Nothing of the plain file is left in the clear.
    ASSERT_EQ(stored.size(), 40 + plain.size());
    EXPECT_NE(Bytes(stored.begin() + 40, stored.end()), plain);
    EXPECT_EQ(std::search(stored.begin(), stored.end(), kFileMagic.begin(), kFileMagic.end()),
              stored.end());

    // Asked exactly once, the prompt's answer alone must unlock the file.
    Prompt prompt{kPassword};
    const ReadResult r = readWith(stored, prompt);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.bytes, plain);
    EXPECT_EQ(prompt.calls, 1);
    // The deciphered bytes must also parse as a container, not merely match byte for byte.
    const SplitResult split = splitSections(r.bytes);
    EXPECT_EQ(split.error, "");
    ASSERT_EQ(split.container.sections.size(), 1u);
    EXPECT_EQ(sectionNameText(split.container.sections[0].head), "AB");
}

TEST(protected_file_test, the_empty_password_is_a_password) {
    const Bytes stored = fixtures::protectedFile(plainSourceFile(), "");
    // An engaged but empty Text is a real password. Only std::nullopt counts as cancelling (see
    // the kNoPassword case below).
    Prompt empty{Text{}};
    const ReadResult r = readWith(stored, empty);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.bytes, plainSourceFile());
    Prompt other{Text{"x"}};
    EXPECT_EQ(readWith(stored, other).error, messages::kWrongPassword);
}

TEST(protected_file_test, failures_carry_their_texts) {
    const Bytes plain = plainSourceFile();
    const Bytes source(kProtectedSourceVersion.begin(), kProtectedSourceVersion.end());
    const Text check = passwordCheckText(kPassword);
    Text upperCheck = check;
    for (char& c : upperCheck)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // If the check text had no letters, upper-casing it would change nothing and the "differs in
    // case" case would test nothing.
    ASSERT_NE(upperCheck, check);
    const Bytes magic(kFileMagic.begin(), kFileMagic.end());
    // A protected file with nothing embedded is just its header. Its first 39 bytes give a check
    // text one byte short.
    const Bytes empty = fixtures::protectedFile({}, kPassword);
    struct Case {
        const char* what;
        Bytes file;
        std::optional<Text> answer;
        // Failures come from two enums, one for the protected wrapper and one for reading the
        // embedded file, so the expected kind is a variant.
        std::variant<FileReadError, ProtectedFileError> kind;
        const ProgramText* error;
        int calls;
    };
    using P = ProtectedFileError;
    using F = FileReadError;
    // Version and module-file failures expect 0 prompt calls, because the header is refused before
    // a password is asked. Every other case expects 1 call. Any version other than the exact
    // source version fails, even 01 00 00 01. The wrong password is only the first four bytes of
    // kPassword, so a prefix does not match.
    const Case cases[] = {
        {"module file, refused before asking",
         fixtures::protectedFile(plain, kPassword, asBytes(check), kProtectedModuleVersion),
         kPassword, P::kModuleFile, &messages::kModuleFileRefused, 0},
        {"other version", fixtures::protectedFile(plain, kPassword, asBytes(check), {2, 0, 0, 0}),
         kPassword, P::kUnknownVersion, &messages::kUnknownVersion, 0},
        {"version 01 00 00 01",
         fixtures::protectedFile(plain, kPassword, asBytes(check), {1, 0, 0, 1}), kPassword,
         P::kUnknownVersion, &messages::kUnknownVersion, 0},
        {"no version", concat({kProtectedMagic}), kPassword, P::kUnknownVersion,
         &messages::kUnknownVersion, 0},
        {"three version bytes", concat({kProtectedMagic, Bytes{1, 0, 0}}), kPassword,
         P::kUnknownVersion, &messages::kUnknownVersion, 0},
        {"prompt cancelled", fixtures::protectedFile(plain, kPassword), std::nullopt,
         P::kNoPassword, &messages::kNoPassword, 1},
        {"wrong password", fixtures::protectedFile(plain, kPassword), Text{"\xc3\xdc\xc2\xeb"},
         P::kWrongPassword, &messages::kWrongPassword, 1},
        {"header only", concat({kProtectedMagic, source}), kPassword, P::kWrongPassword,
         &messages::kWrongPassword, 1},
        {"check text cut short", Bytes(empty.begin(), empty.begin() + 39), kPassword,
         P::kWrongPassword, &messages::kWrongPassword, 1},
        {"check text differs in case",
         fixtures::protectedFile(plain, kPassword, asBytes(upperCheck)), kPassword,
         P::kWrongPassword, &messages::kWrongPassword, 1},
        {"check text ends early",
         fixtures::protectedFile(plain, kPassword, asBytes(check.substr(0, 31))), kPassword,
         P::kWrongPassword, &messages::kWrongPassword, 1},
        {"no embedded file", fixtures::protectedFile({}, kPassword), kPassword, F::kBadMagic,
         &messages::kBadFileMagic, 1},
        {"embedded file shorter than its magic",
         fixtures::protectedFile(Bytes(magic.begin(), magic.begin() + 7), kPassword), kPassword,
         F::kBadMagic, &messages::kBadFileMagic, 1},
        {"embedded file with a wrong magic",
         fixtures::protectedFile(concat({Bytes{'C', 'N', 'W', 'T', 'E', 'P', 'R', 'X'}, plain}),
                                 kPassword),
         kPassword, F::kBadMagic, &messages::kBadFileMagic, 1},
    };
    // Each case gets a fresh Prompt and temporary file. Every failure must leave bytes empty.
    for (const Case& c : cases) {
        Prompt prompt{c.answer};
        const ReadResult r = readWith(c.file, prompt);
        ASSERT_TRUE(r.failure) << c.what;
        EXPECT_EQ(r.failure->kind, c.kind) << c.what;
        EXPECT_EQ(r.error, *c.error) << c.what;
        EXPECT_TRUE(r.bytes.empty()) << c.what;
        EXPECT_EQ(prompt.calls, c.calls) << c.what;
    }
}

// Everything from the first zero byte of the stored check text onward is ignored, so the text
// still matches.
TEST(protected_file_test, a_check_text_ended_by_a_zero_byte_matches) {
    const Bytes stored = fixtures::protectedFile(plainSourceFile(), "pw",
                                                 asBytes(passwordCheckText("pw") + '\0' + "junk"));
    Prompt prompt{Text{"pw"}};
    EXPECT_EQ(readWith(stored, prompt).bytes, plainSourceFile());
}

// An embedded file that is only the magic, with nothing after it, is accepted as it stands.
TEST(protected_file_test, an_embedded_magic_alone_reads_as_eight_bytes) {
    const Bytes magic(kFileMagic.begin(), kFileMagic.end());
    Prompt prompt{kPassword};
    const ReadResult r = readWith(fixtures::protectedFile(magic, kPassword), prompt);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.bytes, magic);
}

TEST(protected_file_test, a_file_gone_before_reopening_cannot_be_opened) {
    const TempFile file(fixtures::protectedFile(plainSourceFile(), kPassword));
    bool removed = false;
    // The callback deletes the file while it is open for reading. The read after the prompt must
    // then fail to reopen it, report kFileLocked and carry the system's nonzero error code.
    const ReadResult r = readSourceFile(file.path(), [&]() -> std::optional<Text> {
        std::error_code ec;
        removed = std::filesystem::remove(file.path(), ec);
        return kPassword;
    });
    // Where an open file cannot be removed, the situation cannot be produced, so the test is
    // skipped.
    if (!removed)
        GTEST_SKIP() << "this system does not remove a file that is open for reading";
    ASSERT_TRUE(r.failure);
    EXPECT_EQ(r.failure->kind,
              (std::variant<FileReadError, ProtectedFileError>(ProtectedFileError::kFileLocked)));
    EXPECT_NE(r.failure->systemCode, 0);
    EXPECT_EQ(r.error, messages::kProtectedFileLocked);
    EXPECT_TRUE(r.bytes.empty());
}

// The check text is the MD5 digest backwards: its first two characters are the 16th byte.
TEST(protected_file_test, check_text_starts_with_the_last_digest_byte) {
    // MD5("") = d41d8cd98f00b204e9800998ecf8427e, MD5("abc") = 900150983cd24fb0d6963f7d28e17f72
    EXPECT_EQ(passwordCheckText(""), "7eb3862aff870d2fd77366e7b9718027");
    EXPECT_EQ(passwordCheckText("abc"), "7269577a5a1776cfb121f55e3dc4078e");
    // The GBK bytes of the password are hashed as they are.
    EXPECT_EQ(passwordCheckText("\xc3\xdc\xc2\xeb"), "3c3fadbbde856829cb00b2d0db1afbe5");
}

TEST(protected_file_test, deciphering_stream_reads_from_any_offset) {
    const Bytes plain = plainSourceFile();
    const Bytes stored = fixtures::protectedFile(plain, kPassword);
    // The stream yields the first 8 stored bytes in the clear, then the 32-character check text,
    // then the plain file.
    const Bytes expected =
        concat({ByteView(stored).first(8), asBytes(passwordCheckText(kPassword)), plain});
    const TempFile file(stored);
    auto stream = DecipheringFileStream::open(file.path(), kPassword, kProtectedPlainBytes);
    ASSERT_TRUE(stream);
    const auto length = static_cast<int64_t>(expected.size());
    EXPECT_EQ(stream->length(), length);
    // A read longer than the data returns only what is there and leaves the position at the end. A
    // further read is empty.
    EXPECT_EQ(stream->read(length + 5), expected);
    EXPECT_EQ(stream->tell(), length);
    EXPECT_TRUE(stream->read(1).empty());

    // Several reads start inside the data and cross offsets 40, 72 and 136, so a read that begins
    // midway must still decipher correctly.
    const std::pair<int64_t, int64_t> reads[] = {
        {0, 8},   {5, 10},   {8, 1},          {39, 2},     {71, 2},        {72, 64},
        {135, 3}, {100, 90}, {length - 1, 5}, {length, 1}, {length + 9, 1}};
    for (const auto& [at, n] : reads) {
        ASSERT_TRUE(stream->seek(at)) << at;
        // The wanted range is clamped to the length. For example, at = length - 1 with n = 5 wants
        // 1 byte. at = length or length + 9 wants none, though the seek itself succeeds.
        const int64_t end = std::min(at + n, length);
        const Bytes want =
            at < length ? Bytes(expected.begin() + at, expected.begin() + end) : Bytes{};
        EXPECT_EQ(stream->read(n), want) << "at " << at << ", " << n << " bytes";
    }
    // Seeking past the end is allowed, but a negative offset is refused.
    EXPECT_FALSE(stream->seek(-1));

    // After close, seeking fails and reads return nothing.
    stream->close();
    EXPECT_FALSE(stream->seek(0));
    EXPECT_TRUE(stream->read(8).empty());
}

TEST(protected_file_test, deciphering_stream_fails_on_a_missing_file) {
    // A path that does not exist makes open return nullptr rather than a stream.
    EXPECT_EQ(DecipheringFileStream::open(
                  std::filesystem::temp_directory_path() / "ramulet_no_such_protected_file.e",
                  kPassword, kProtectedPlainBytes),
              nullptr);
}

}  // namespace
}  // namespace ramulet
