// ramulet-cli: reorders the lists of an Easy Language source file from the command line. The
// language of its texts is decided here, once: RAMULET_LANG=zh or en when set; otherwise Chinese
// when the user's interface language is (on Windows the user's default UI language, elsewhere
// the locale settings); English otherwise.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/password_prompt.h"
#include "tree/language.h"

namespace {

std::optional<std::string_view> environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string_view>(value) : std::nullopt;
}

}  // namespace

#ifdef _WIN32
#include <windows.h>

namespace {

// The console shows the program's UTF-8 output while this lives; the code page the console had
// before is put back when it ends, on every way out of wmain, so that the programs that run in
// the same console afterwards see the one they expect.
class ConsoleOutputCodePage {
  public:
    explicit ConsoleOutputCodePage(UINT codePage) : before_(GetConsoleOutputCP()) {
        SetConsoleOutputCP(codePage);
    }
    ~ConsoleOutputCodePage() {
        // What is still buffered is written in the code page it was made for.
        std::cout.flush();
        std::cerr.flush();
        if (before_ != 0)  // 0: no console to put back
            SetConsoleOutputCP(before_);
    }
    ConsoleOutputCodePage(const ConsoleOutputCodePage&) = delete;
    ConsoleOutputCodePage& operator=(const ConsoleOutputCodePage&) = delete;

  private:
    UINT before_;
};

// The user's default UI language stands where the locale settings stand elsewhere.
ramulet::Language userLanguage() {
    const bool chinese = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE;
    return ramulet::languageOfSettings(environment("RAMULET_LANG"),
                                       {std::string_view(chinese ? "zh" : "en")});
}

}  // namespace

// Arguments arrive as UTF-16 so that paths outside the system code page work; the commands
// take UTF-8.
int wmain(int argc, wchar_t** argv) {
    try {
        const ConsoleOutputCodePage utf8Output(CP_UTF8);
        std::vector<std::string> args;
        for (int i = 1; i < argc; ++i) {
            const int n =
                WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
            std::string a(static_cast<size_t>(n > 0 ? n : 1), '\0');
            WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, a.data(), n, nullptr, nullptr);
            a.resize(a.size() - 1);
            args.push_back(a);
        }
        return ramulet::runCli(args, std::cout, std::cerr, ramulet::askPasswordOnTerminal,
                               userLanguage());
    } catch (...) {
        // Caught only so that the code page is put back on the way out; the program still ends
        // as an uncaught exception ends it.
        throw;
    }
}
#else
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const ramulet::Language language = ramulet::languageOfSettings(
        environment("RAMULET_LANG"),
        {environment("LC_ALL"), environment("LC_MESSAGES"), environment("LANG")});
    return ramulet::runCli(args, std::cout, std::cerr, ramulet::askPasswordOnTerminal, language);
}
#endif
