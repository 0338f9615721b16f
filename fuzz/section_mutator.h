// Structure-aware mutation of plain source files for the fuzzers.
//
// Byte mutation alone rarely keeps a file's framing: a byte inserted into a payload leaves the
// section's stored data length behind, and everything after it stops splitting. These
// mutations change one section's payload or head, the records of the program or resource
// section, or the list of sections, and then frame the file again with the container's own
// section writer (index, lengths and checksums recomputed), so the readers behind the framing
// see the changes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "container/bytes.h"
#include "container/container.h"

namespace ramulet::fuzz {

// Mutates data[0, size) in place, with room for maxSize bytes, and returns the new size:
// libFuzzer's LLVMFuzzerMutate.
using ByteMutator = size_t (*)(uint8_t* data, size_t size, size_t maxSize);

// The file of a container: its magic, then every section with index, length and checksums
// written afresh by the container's section writer.
Bytes frameSections(SectionContainer& container);

// One mutation of a plain source file, never longer than maxSize. Bytes that do not split into
// sections, and now and then any file, are mutated as plain bytes.
Bytes mutateSourceFile(ByteView file, size_t maxSize, uint32_t seed, ByteMutator mutateBytes);

// A section of `other` put into `file`, in place of one or beside them; a splice of the bytes
// when either does not split. Never longer than maxSize.
Bytes crossOverSourceFiles(ByteView file, ByteView other, size_t maxSize, uint32_t seed);

}  // namespace ramulet::fuzz
