#include "container/backup_file.h"

#include <system_error>

namespace ramulet {

std::filesystem::path backupPathOf(const std::filesystem::path& file) {
    // A name that begins with its only dot (".e") has no extension: ".e.bak".
    std::filesystem::path name = file.filename().stem();
    name += ".bak";
    name += file.filename().extension();
    return file.parent_path() / name;
}

BackedUpWrite writeFileKeepingBackup(const std::filesystem::path& target, ByteView bytes,
                                     bool keepBackup) {
    BackedUpWrite result;
    std::error_code error;
    if (keepBackup && std::filesystem::is_regular_file(target, error)) {
        // A save that would be refused makes no backup.
        if (WriteFailure refused = refusalOf(target)) {
            result.failure = std::move(refused);
            return result;
        }
        if (WriteFailure failed = copyFileAtomically(target, backupPathOf(target))) {
            result.failure = std::move(failed);
            result.backupFailed = true;
            return result;
        }
        result.backupMade = true;
    }
    result.failure = writeFileAtomically(target, bytes);
    return result;
}

}  // namespace ramulet
