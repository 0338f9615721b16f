// What the protected-file fuzzer and its seeds share: the password every input is enciphered
// with, and the input's deciphered form, in which the mutator works.
#pragma once

#include <string_view>

#include "container/bytes.h"

namespace ramulet::fuzz {

// The password the fuzzer types at the prompt.
inline constexpr std::string_view kFuzzPassword = "ramulet";

// A protected file's bytes from offset 8 on, enciphered or deciphered with the fuzz password
// (the cipher is its own inverse); the 8 plain leading bytes stay as they are. Bytes that are
// not a protected source file come back unchanged.
Bytes toggleFuzzCipher(ByteView file);

// Whether the bytes begin as a protected source file: "WTLE" and the source-file version.
bool isProtectedSourceFile(ByteView file);

}  // namespace ramulet::fuzz
