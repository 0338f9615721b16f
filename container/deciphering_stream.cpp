/*
 * Wraps a PlainFileStream and a StreamCipher so that reads return plain bytes, while seek, tell
 * and length pass straight to the file. Which keystream byte deciphers a byte depends only on that
 * byte's file offset, so reads line up after any seek.
 */
#include "container/deciphering_stream.h"

#include <algorithm>

namespace ramulet {

std::unique_ptr<DecipheringFileStream> DecipheringFileStream::open(
    const std::filesystem::path& path, std::string_view password, int64_t plainLeadingBytes,
    int* systemCode) {
    return open(path, cipherForPassword(password), plainLeadingBytes, systemCode);
}

std::unique_ptr<DecipheringFileStream> DecipheringFileStream::open(
    const std::filesystem::path& path, std::unique_ptr<StreamCipher> cipher,
    int64_t plainLeadingBytes, int* systemCode) {
    // A missing cipher fails before the file is opened, so systemCode is not written here.
    if (!cipher)
        return nullptr;
    auto file = PlainFileStream::open(path, systemCode);
    if (!file)
        return nullptr;
    return std::make_unique<DecipheringFileStream>(std::move(file), std::move(cipher),
                                                   plainLeadingBytes);
}

DecipheringFileStream::DecipheringFileStream(std::unique_ptr<PlainFileStream> file,
                                             std::unique_ptr<StreamCipher> cipher,
                                             int64_t plainLeadingBytes)
    : file_(std::move(file)),
      cipher_(std::move(cipher)),
      plainLeadingBytes_(std::max<int64_t>(plainLeadingBytes, 0)) {}

bool DecipheringFileStream::seek(int64_t offset) {
    return file_ && file_->seek(offset);
}

Bytes DecipheringFileStream::read(int64_t n) {
    if (!file_)
        return {};
    const int64_t start = file_->tell();
    Bytes bytes = file_->read(n);
    // Bytes before the plain leading count stay as stored; the rest is deciphered.
    const int64_t end = start + static_cast<int64_t>(bytes.size());
    if (end > plainLeadingBytes_) {
        // Example: with 100 leading bytes, a 10-byte read at offset 96 gives from 100 and skip 4,
        // so the last 6 bytes are deciphered from keystream byte 0.
        const int64_t from = std::max(start, plainLeadingBytes_);
        const auto skip = static_cast<size_t>(from - start);
        cipher_->apply(static_cast<uint64_t>(from - plainLeadingBytes_),
                       std::span(bytes).subspan(skip));
    }
    return bytes;
}

// Once both are reset, read returns nothing, seek fails, and tell and length give 0.
void DecipheringFileStream::close() {
    file_.reset();
    cipher_.reset();
}

}  // namespace ramulet
