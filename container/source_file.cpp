/*
 * Reads a source file from disk. readSourceFile opens the path and reads its first 4 bytes. On the
 * protected magic it passes the open stream on to readProtectedSourceFile; otherwise the same 4
 * bytes go to readMagicAndRest. readMagicAndRest is shared by both paths: it checks the 8-byte
 * "CNWTEPRG" magic and appends everything after it.
 */
#include "container/source_file.h"

#include <algorithm>
#include <system_error>

#include "container/container.h"
#include "container/file_stream.h"
#include "container/protected_file.h"

namespace ramulet {

ReadResult readMagicAndRest(InputStream& stream, Bytes firstFour) {
    Bytes magic = std::move(firstFour);
    const Bytes more = stream.read(4);
    magic.insert(magic.end(), more.begin(), more.end());
    // A file shorter than 8 bytes reads fewer bytes, and the length mismatch fails this
    // comparison.
    if (!std::equal(magic.begin(), magic.end(), kFileMagic.begin(), kFileMagic.end())) {
        return ReadResult::failed({FileReadError::kBadMagic});
    }
    // A count of zero or less ends the read as a bad length instead of reading nothing.
    const int64_t count = 8 + stream.length() - stream.tell();
    if (count <= 0)
        return ReadResult::failed({FileReadError::kBadLength});
    // A short read at the end of the file is accepted.
    Bytes rest = stream.read(count);
    magic.insert(magic.end(), rest.begin(), rest.end());
    return {std::move(magic), {}, std::nullopt};
}

ReadResult readSourceFile(const std::filesystem::path& path, const PasswordPrompt& askPassword) {
    std::error_code ec;
    // The error_code form does not throw, so a missing path and a directory both fail as
    // kNoSuchFile.
    if (!std::filesystem::is_regular_file(path, ec))
        return ReadResult::failed({FileReadError::kNoSuchFile});
    int systemCode = 0;
    auto stream = PlainFileStream::open(path, &systemCode);
    if (!stream)
        return ReadResult::failed({FileReadError::kFileLocked, systemCode});
    Bytes firstFour = stream->read(4);
    if (std::equal(firstFour.begin(), firstFour.end(), kProtectedMagic.begin(),
                   kProtectedMagic.end())) {
        ReadResult read = readProtectedSourceFile(std::move(stream), path, askPassword);
        // Set only on success: a failed protected read reports wasProtected as false.
        read.wasProtected = !read.failure;
        return read;
    }
    return readMagicAndRest(*stream, std::move(firstFour));
}

}  // namespace ramulet
