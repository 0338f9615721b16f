// The exit statuses of ramulet-cli, one per thing a script may want to act on.
#pragma once

#include "tree/open_project.h"
#include "tree/order/move_refusal.h"

namespace ramulet::exitcode {

inline constexpr int kSuccess = 0;
inline constexpr int kRefused = 1;     // a move or sort the window would refuse as well
inline constexpr int kDiffers = 1;     // check: a save would not give the same bytes (as cmp)
inline constexpr int kUsage = 2;       // wrong arguments, or a position that does not exist
inline constexpr int kUnreadable = 3;  // the file cannot be read or is no source file
inline constexpr int kPassword = 4;    // a protected file whose password is missing or wrong
inline constexpr int kNotWritten = 5;  // the output cannot be written; nothing was replaced
inline constexpr int kDamaged = 6;     // done, on a damaged file: see the lines on stderr

// Every status the program gives (kDiffers shares its number with kRefused); -h and the guides
// describe each.
inline constexpr int kAll[] = {kSuccess,  kRefused,    kUsage,  kUnreadable,
                               kPassword, kNotWritten, kDamaged};

// The status of a command that read a file: a failure (2 to 5) first, then a refusal or a
// difference (1), then the file's damage (6), then success.
constexpr int withDamage(int status, bool damaged) {
    return status == kSuccess && damaged ? kDamaged : status;
}

// The status for a file that did not open. A protected module file counts with the password
// failures: no password opens it here. A protected file of an unknown version is no source file
// that this program can read; one that cannot be opened a second time is unreadable as well.
constexpr int forOpenFailure(const OpenFailure& failure) {
    const auto* read = std::get_if<ReadFailure>(&failure);
    const auto* kind = read ? std::get_if<ProtectedFileError>(&read->kind) : nullptr;
    if (kind == nullptr)
        return kUnreadable;
    switch (*kind) {
        case ProtectedFileError::kModuleFile:
        case ProtectedFileError::kNoPassword:
        case ProtectedFileError::kWrongPassword:
            return kPassword;
        case ProtectedFileError::kUnknownVersion:
        case ProtectedFileError::kFileLocked:
            return kUnreadable;
    }
    return kUnreadable;
}

// The status for a refused move or sort: a position outside its list is the caller's mistake, as
// a path to no node is; every other refusal is the window's own.
constexpr int forRefusal(MoveRefusal kind) {
    return kind == MoveRefusal::kNoSuchPosition ? kUsage : kRefused;
}

}  // namespace ramulet::exitcode
