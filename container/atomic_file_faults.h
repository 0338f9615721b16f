// The atomic writer with one of its system calls made to fail, for the tests that try every way
// a save can go wrong half-way: the temporary file cannot be made, a write stops short or finds
// the disk full, the flush to disk fails, the close reports a late error, the rename is
// refused. The program's saves go through writeFileAtomically, which fails no call on purpose.
#pragma once

#include <cstddef>
#include <filesystem>

#include "container/atomic_file.h"

namespace ramulet {

// The system calls of a save, in the order they are made: the steps a failure names.
using SaveCall = WriteStep;

struct InjectedFault {
    SaveCall call = SaveCall::kCreateTemporary;
    int code = 0;  // what the call reports: an errno, or a GetLastError() code on Windows
    // For kWrite: the bytes really written by the first write before the next one fails, as
    // when a disk fills up part-way (a short write, then the error).
    size_t bytesBeforeFailure = 0;
};

// writeFileAtomically, with the one call of the fault failing as the system would fail it.
WriteFailure writeFileAtomicallyFailing(const std::filesystem::path& target, ByteView bytes,
                                        const InjectedFault& fault);

}  // namespace ramulet
