// Writing a whole file so that the target is either the old file or the complete new one, never
// a part of either. The window's save and the command line's -o both write through it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "container/bytes.h"

namespace ramulet {

// The steps of a save, in the order they are made.
enum class WriteStep : uint8_t {
    kReadSource,       // a copy (a backup): reading the file it is made from
    kCreateTemporary,  // making the new file beside the target
    kWrite,            // writing the bytes into it
    kFlush,            // flushing them to disk
    kClose,            // closing it (where a late write error can show)
    kReplace,          // moving it over the target; also a read-only target, refused before
};

struct WriteFailure {
    int code = 0;        // the system's error number: errno, or GetLastError() on Windows
    std::string reason;  // the system's words for it, UTF-8
    // Windows: the target could not be replaced because another program holds it open without
    // letting others delete it (an editor, a virus scanner, a backup), or, for a copy, the
    // source could not be read because another program holds it without letting others read;
    // trying again once it is let go can work. Never set for a refusal by permissions.
    bool inUse = false;
    WriteStep step = WriteStep::kCreateTemporary;  // the step that failed

    explicit operator bool() const { return code != 0; }
};

// Writes the bytes to a new temporary file in the target's folder, flushes it to disk and only
// then moves it over the target. A read-only target is refused with the system's access-denied
// error: on Windows a file with the read-only attribute, elsewhere one that nobody may write or
// that we may not. On failure the target is untouched and the temporary file is gone.
WriteFailure writeFileAtomically(const std::filesystem::path& target, ByteView bytes);

// The refusal writeFileAtomically gives before it makes anything (a read-only target); empty
// when the target may be replaced.
WriteFailure refusalOf(const std::filesystem::path& target);

// Writes the bytes `source` holds now to `target` as writeFileAtomically writes them. A source
// that cannot be read fails at WriteStep::kReadSource, and nothing is written.
WriteFailure copyFileAtomically(const std::filesystem::path& source,
                                const std::filesystem::path& target);

// The system's words for one of its error numbers, UTF-8, without a line break at the end.
std::string systemErrorMessage(int code);

}  // namespace ramulet
