// libFuzzer's hooks for the protected-file fuzzer. Mutating the enciphered bytes directly would
// turn the embedded file into noise at the first inserted byte; so the input is deciphered, its
// embedded plain file mutated like any plain file (section_mutator.h), or its check area as
// bytes, and enciphered again. Now and then, and for inputs that are not protected source
// files, the bytes are mutated as they are. Linked only into the libFuzzer build of the target.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/protected_input.h"
#include "fuzz/section_mutator.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using ramulet::Bytes;
using ramulet::ByteView;

constexpr size_t kContentOffset = 40;  // header 8, check area 32

size_t store(const Bytes& bytes, uint8_t* out, size_t maxSize) {
    const size_t n = std::min(bytes.size(), maxSize);
    std::copy_n(bytes.begin(), n, out);
    return n;
}

// The deciphered bytes after the 8 plain leading ones, check area included, mutated as bytes
// (at least one byte, which libFuzzer's mutations need).
Bytes mutateAfterHeader(const Bytes& plain, size_t maxSize) {
    const size_t after = std::max<size_t>(plain.size() - 8, 1);
    Bytes buffer(std::max(maxSize, 8 + after), 0);
    std::copy(plain.begin(), plain.end(), buffer.begin());
    const size_t n = LLVMFuzzerMutate(buffer.data() + 8, after, buffer.size() - 8);
    buffer.resize(8 + n);
    return buffer;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    const ByteView file(data, size);
    if (!ramulet::fuzz::isProtectedSourceFile(file) || seed % 8 == 0 || maxSize <= kContentOffset) {
        if (size == 0) {
            data[0] = 0;  // libFuzzer's mutations need a byte to work on
            size = 1;
        }
        return LLVMFuzzerMutate(data, size, maxSize);
    }

    Bytes plain = ramulet::fuzz::toggleFuzzCipher(file);
    if (plain.size() < kContentOffset || seed % 8 == 1) {
        plain = mutateAfterHeader(plain, maxSize);
    } else {
        const Bytes content =
            ramulet::fuzz::mutateSourceFile(ByteView(plain).subspan(kContentOffset),
                                            maxSize - kContentOffset, seed / 8, LLVMFuzzerMutate);
        plain.resize(kContentOffset);
        plain.insert(plain.end(), content.begin(), content.end());
    }
    return store(ramulet::fuzz::toggleFuzzCipher(plain), data, maxSize);
}
