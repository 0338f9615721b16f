// ramulet-cli: reorders the lists of an Easy Language source file from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/password_prompt.h"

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
        return ramulet::runCli(args, std::cout, std::cerr, ramulet::askPasswordOnTerminal);
    } catch (...) {
        // Caught only so that the code page is put back on the way out; the program still ends
        // as an uncaught exception ends it.
        throw;
    }
}
#else
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return ramulet::runCli(args, std::cout, std::cerr, ramulet::askPasswordOnTerminal);
}
#endif
