// The words of ramulet-cli's command line: every command and every option it takes. The parser
// accepts the commands named here; the usage text and the guides of the download describe each.
#pragma once

#include <string_view>

namespace ramulet {

inline constexpr std::string_view kCliCommands[] = {
    "show", "save", "sort", "move", "move-sub", "sort-subs", "check", "order", "apply"};
inline constexpr std::string_view kCliOptions[] = {"-o",      "--password", "--by",    "--after",
                                                   "--paths", "--backup",   "--check", "--version",
                                                   "-h",      "--help"};

}  // namespace ramulet
