/*
 * Lets the protected-file fuzzer and its mutator work on deciphered inputs: it recognises a
 * protected source file by its leading bytes and toggles the fuzz-password cipher over the rest.
 */
#include "fuzz/protected_input.h"

#include <algorithm>
#include <span>

#include "container/protected_file.h"
#include "container/stream_cipher.h"

namespace ramulet::fuzz {

bool isProtectedSourceFile(ByteView file) {
    // The length test runs first, so the comparisons are made only on inputs of at least 8 bytes.
    return file.size() >= 8 &&
           std::equal(kProtectedMagic.begin(), kProtectedMagic.end(), file.begin()) &&
           std::equal(kProtectedSourceVersion.begin(), kProtectedSourceVersion.end(),
                      file.begin() + 4);
}

Bytes toggleFuzzCipher(ByteView file) {
    Bytes bytes(file.begin(), file.end());
    if (isProtectedSourceFile(file)) {
        // The same call enciphers and deciphers, so toggling twice gives back the input; the plain
        // leading bytes are never passed to the cipher.
        cipherForPassword(kFuzzPassword)
            ->apply(0, std::span(bytes).subspan(static_cast<size_t>(kProtectedPlainBytes)));
    }
    return bytes;
}

}  // namespace ramulet::fuzz
