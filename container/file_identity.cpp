/*
 * Records a file's stamp with the SHA-256 of its bytes and later says whether the file is gone,
 * unreadable, unchanged or changed. lookAgain compares stamps first and hashes again only when
 * they differ, so a file whose stamp moved but whose bytes match still counts as unchanged.
 */
#include "container/file_identity.h"

#include <memory>
#include <system_error>

#include "container/file_stream.h"

namespace ramulet {

std::optional<FileIdentity> identifyFile(const std::filesystem::path& path) {
    // The stream keeps others from writing while it reads, so the time taken before and after
    // belongs to these bytes unless they differ.
    const std::unique_ptr<PlainFileStream> stream = PlainFileStream::open(path);
    if (!stream)
        return std::nullopt;
    const std::optional<FileStamp> before = fileStamp(path);
    if (!before)
        return std::nullopt;
    const Bytes bytes = stream->read(stream->length());
    if (fileStamp(path) != before || bytes.size() != before->size)
        return std::nullopt;  // being written while we read
    return FileIdentity{*before, sha256(bytes)};
}

std::optional<FileIdentity> identifyWrittenFile(const std::filesystem::path& path,
                                                ByteView writtenBytes) {
    const std::optional<FileStamp> stamp = fileStamp(path);
    // Only the size is checked; the hash is of the caller's bytes, not of a reread.
    if (!stamp || stamp->size != writtenBytes.size())
        return std::nullopt;
    return FileIdentity{*stamp, sha256(writtenBytes)};
}

FileLookResult lookAgain(const std::filesystem::path& path, const FileIdentity& known) {
    std::error_code error;
    // A failed existence check with an error set is not taken as gone; it goes on to the stamp.
    if (!std::filesystem::exists(path, error) && !error)
        return {FileLook::kGone, std::nullopt};
    const std::optional<FileStamp> stamp = fileStamp(path);
    if (!stamp)
        return {FileLook::kUnreadable, std::nullopt};
    if (*stamp == known.stamp)
        return {FileLook::kUnchanged, known};
    const std::optional<FileIdentity> now = identifyFile(path);
    if (!now)
        return {FileLook::kUnreadable, std::nullopt};
    // The fresh identity is returned in both cases, so its new stamp can replace the known one.
    return {now->hash == known.hash ? FileLook::kUnchanged : FileLook::kChanged, now};
}

}  // namespace ramulet
