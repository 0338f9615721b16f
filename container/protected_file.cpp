/*
 * Continues reading a password-protected source file once its "WTLE" magic has been seen. It
 * checks the version bytes, asks for the password, and reopens the path through a deciphering
 * stream. It then compares the stored check text with one made from the password, and hands the
 * rest to readMagicAndRest as if it were a plain file. The password, the stored check bytes and
 * both texts are wiped once they are compared.
 */
#include "container/protected_file.h"

#include <algorithm>

#include "container/deciphering_stream.h"
#include "container/md5.h"
#include "container/secure_wipe.h"

namespace ramulet {

namespace {

bool equals(const Bytes& bytes, const std::array<uint8_t, 4>& expected) {
    return std::equal(bytes.begin(), bytes.end(), expected.begin(), expected.end());
}

}  // namespace

Text passwordCheckText(std::string_view password) {
    constexpr char kHex[] = "0123456789abcdef";
    Md5Digest digest = md5(asBytes(password));
    Text text;
    text.reserve(2 * digest.size());
    // The digest is walked from its last byte to its first, high nibble before low. A digest
    // ending in 0x3a therefore starts the text with "3a".
    for (auto it = digest.rbegin(); it != digest.rend(); ++it) {
        text.push_back(kHex[*it >> 4]);
        text.push_back(kHex[*it & 0x0f]);
    }
    wipe(std::span(digest));
    return text;
}

ReadResult readProtectedSourceFile(std::unique_ptr<PlainFileStream> plain,
                                   const std::filesystem::path& path,
                                   const PasswordPrompt& askPassword) {
    const Bytes version = plain->read(4);
    // A module file fails before the password prompt, so no password is asked for a file that
    // would be refused anyway.
    if (equals(version, kProtectedModuleVersion))
        return ReadResult::failed({ProtectedFileError::kModuleFile});
    if (!equals(version, kProtectedSourceVersion))
        return ReadResult::failed({ProtectedFileError::kUnknownVersion});

    std::optional<Text> password = askPassword ? askPassword() : std::nullopt;
    if (!password)
        return ReadResult::failed({ProtectedFileError::kNoPassword});
    // Wipes the password on every return below, the failures included.
    const WipeOnExit wipePassword(*password);

    // The offset of the check bytes is taken before the plain stream is closed. The deciphering
    // stream opens the path anew and seeks back to that offset.
    const int64_t checkAt = plain->tell();
    plain.reset();
    int systemCode = 0;
    auto stream = DecipheringFileStream::open(path, *password, kProtectedPlainBytes, &systemCode);
    if (!stream)
        return ReadResult::failed({ProtectedFileError::kFileLocked, systemCode});

    // A file that ends before or inside the check bytes cannot match: the stored text comes out
    // shorter than the 32 characters of every check text.
    Bytes stored = stream->seek(checkAt) ? stream->read(kPasswordCheckSize) : Bytes{};
    Text storedText = textUpToZero(stored);
    Text expected = passwordCheckText(*password);
    // The comparison is kept in a flag so that all three buffers are wiped whether or not it
    // matches.
    const bool matches = storedText == expected;
    wipe(std::span(stored));
    wipe(storedText);
    wipe(expected);
    if (!matches)
        return ReadResult::failed({ProtectedFileError::kWrongPassword});

    // The embedded plain source file begins at offset 40; from here on it reads as a plain one.
    ReadResult result = readMagicAndRest(*stream, stream->read(4));
    // Closed here only on success; the early failure returns leave the stream to its owner.
    stream->close();
    return result;
}

}  // namespace ramulet
