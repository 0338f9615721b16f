// The commands of ramulet-cli, on the same core as the window program.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "container/source_file.h"
#include "tree/language.h"

namespace ramulet {

// Runs one command line (without the program name). Output and messages are UTF-8.
// `terminalPrompt` asks for a password when none was given with --password.
// Exit status: one of cli/exit_codes.h. Every text is in `language`, decided once by the caller
// (main: the user's interface language); nothing here reads the environment.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const PasswordPrompt& terminalPrompt, Language language = Language::kEnglish);

}  // namespace ramulet
