// The texts of ramulet-cli about a damaged or protected file: one line on standard error per
// damaged section, what check says of each, and the warnings about a protected file.
#pragma once

#include <string_view>

namespace ramulet::clitext {

// "ramulet-cli: section N (NAME) is damaged: WHAT"
inline constexpr std::string_view kDamagedSection = "ramulet-cli: section ";
inline constexpr std::string_view kIsDamaged = " is damaged: ";
inline constexpr std::string_view kCutOff =
    "cut off (the file ends inside it); its lists do not move, and a save writes it as read";
inline constexpr std::string_view kNotUnderstood =
    "not understood (its reading does not account for its bytes); its lists do not move, and a "
    "save writes it as read";
inline constexpr std::string_view kChecksumWrong =
    "checksum wrong; it is read as usual, and a save writes right checksums";
// check: the word after a damaged section's result.
inline constexpr std::string_view kCheckDamaged = " damaged: ";
inline constexpr std::string_view kCheckCutOff = "cut off";
inline constexpr std::string_view kCheckNotUnderstood = "not understood";
inline constexpr std::string_view kCheckChecksumWrong = "checksum wrong";

// check of a protected file.
inline constexpr std::string_view kProtectedCheck =
    "protected: a save writes the file without its password\n";
// A save onto the protected file's own path.
inline constexpr std::string_view kLosesProtection =
    "ramulet-cli: the file is protected; saved onto its own path, it loses its password\n";

}  // namespace ramulet::clitext
