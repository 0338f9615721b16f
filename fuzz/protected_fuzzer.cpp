// Fuzz target: any byte string as a file on disk, read the way a dropped file is read, with
// the fuzz password typed at the prompt. The result must be what the file's layout says: the
// refusals of protected files by version, password and magic, or the embedded plain file
// deciphered in memory in one piece. A file that reads goes on through the load pipeline checks.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "container/container.h"
#include "container/protected_file.h"
#include "fuzz/pipeline_check.h"
#include "fuzz/protected_input.h"
#include "tree/open_project.h"

namespace {

using namespace ramulet;
namespace fs = std::filesystem;

// The protected branch reads through file streams, so every input becomes this file. One per
// process, so that parallel fuzzing jobs do not share it; removed when the process ends.
class ScratchFile {
  public:
    ScratchFile()
        : path_(fs::temp_directory_path() /
                ("ramulet-protected-fuzz-" + std::to_string(getpid()) + ".e")) {}
    ~ScratchFile() {
        std::error_code ec;
        fs::remove(path_, ec);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const fs::path& write(ByteView bytes) {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path_.c_str());
            std::abort();
        }
        return path_;
    }

  private:
    fs::path path_;
};

bool startsWith(ByteView bytes, ByteView prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

using ReadKind = std::variant<FileReadError, ProtectedFileError>;

// What reading a file must give: its plain bytes, or the kind of failure.
struct ExpectedRead {
    Bytes bytes;
    std::optional<ReadKind> failure;
};

// A plain source file from its magic to the end of the file.
ExpectedRead expectedPlainRead(ByteView content) {
    if (!startsWith(content, kFileMagic))
        return {{}, FileReadError::kBadMagic};
    return {Bytes(content.begin(), content.end()), std::nullopt};
}

// What reading the file must give, worked out from its bytes in memory.
ExpectedRead expectedRead(ByteView file, bool passwordGiven) {
    if (!startsWith(file, kProtectedMagic))
        return expectedPlainRead(file);
    if (startsWith(file.subspan(4), kProtectedModuleVersion))
        return {{}, ProtectedFileError::kModuleFile};
    if (!startsWith(file.subspan(4), kProtectedSourceVersion))
        return {{}, ProtectedFileError::kUnknownVersion};
    if (!passwordGiven)
        return {{}, ProtectedFileError::kNoPassword};
    const Bytes deciphered = fuzz::toggleFuzzCipher(file);
    const ByteView afterHeader = ByteView(deciphered).subspan(8);
    const ByteView check = afterHeader.first(std::min<size_t>(afterHeader.size(), 32));
    if (textUpToZero(check) != passwordCheckText(fuzz::kFuzzPassword))
        return {{}, ProtectedFileError::kWrongPassword};
    return expectedPlainRead(afterHeader.subspan(32));
}

std::optional<ReadKind> kindOf(const ReadResult& read) {
    if (!read.failure)
        return std::nullopt;
    return read.failure->kind;
}

// The kind of an open's failure; for a file that does not split, also where the bad section
// begins.
using OpenKind = std::variant<std::monostate, ReadKind, std::pair<ContainerError, int64_t>>;

OpenKind kindOf(const OpenedProject& opened) {
    if (!opened.failure)
        return {};
    if (const auto* read = std::get_if<ReadFailure>(&*opened.failure))
        return read->kind;
    const auto& split = std::get<ContainerFailure>(*opened.failure);
    return std::pair(split.kind, split.offset);
}

// A failure comes with its message, and success without one.
void checkFailureHasText(bool failed, const Text& text) {
    if (failed == text.empty()) {
        std::fprintf(stderr, "a failure without its message, or a message without a failure\n");
        std::abort();
    }
}

bool sameSections(const SectionContainer& a, const SectionContainer& b) {
    return a.fileMagic == b.fileMagic &&
           std::equal(a.sections.begin(), a.sections.end(), b.sections.begin(), b.sections.end(),
                      [](const SectionRecord& x, const SectionRecord& y) {
                          return x.magic == y.magic && x.headChecksum == y.headChecksum &&
                                 x.head == y.head && x.payload == y.payload;
                      });
}

// The load function of the window and the command line gives what the same function gives for
// the file's bytes as worked out in memory.
void checkOpen(const fs::path& path, const ExpectedRead& expected) {
    const OpenedProject opened = openProjectFile(path, [] { return Text(fuzz::kFuzzPassword); });
    checkFailureHasText(opened.failure.has_value(), opened.error);
    const OpenedProject fromBytes =
        expected.failure ? OpenedProject{} : openProjectBytes(expected.bytes);
    const OpenKind kind = expected.failure ? OpenKind(*expected.failure) : kindOf(fromBytes);
    if (kindOf(opened) != kind || !sameSections(opened.container, fromBytes.container) ||
        opened.tree.root != fromBytes.tree.root ||
        opened.tree.infoText != fromBytes.tree.infoText) {
        std::fprintf(stderr, "opening a file gave another result than its bytes say\n");
        std::abort();
    }
}

void checkRead(const fs::path& path, ByteView file, bool passwordGiven) {
    int asked = 0;
    const ReadResult read = readSourceFile(path, [&]() -> std::optional<Text> {
        ++asked;
        if (!passwordGiven)
            return std::nullopt;
        return Text(fuzz::kFuzzPassword);
    });
    checkFailureHasText(read.failure.has_value(), read.error);
    const ExpectedRead expected = expectedRead(file, passwordGiven);
    // The password is asked for exactly when the version is that of a protected source file.
    const bool asks = fuzz::isProtectedSourceFile(file);
    if (kindOf(read) != expected.failure || read.bytes != expected.bytes ||
        asked != (asks ? 1 : 0)) {
        std::fprintf(stderr, "reading a file gave another result than its bytes say\n");
        std::abort();
    }
    if (!passwordGiven)
        return;
    checkOpen(path, expected);
    if (!read.failure)
        fuzz::checkLoadAndSave(read.bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScratchFile scratch;
    const ByteView file(data, size);
    const fs::path& path = scratch.write(file);
    checkRead(path, file, true);
    checkRead(path, file, false);
    return 0;
}
