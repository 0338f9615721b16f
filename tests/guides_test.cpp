// The two guides of the download, 使用说明.txt (Chinese) and README.txt (English), as they are
// kept beside the code: each describes every command and option of ramulet-cli, taken from the
// program's own table, and its exit codes. (The window's keys and menu entries are checked
// against the window program's tables by app_help_test.)
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/command_names.h"
#include "cli/commands.h"

namespace ramulet {
namespace {

const std::filesystem::path kDocs = RAMULET_DOCS_DIR;

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether the text holds the word as a word of its own: not the start of a longer one
// ("-h" in "--help" does not count).
bool namesWord(const std::string& text, std::string_view word) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const size_t end = at + word.size();
        const bool endsThere =
            end == text.size() ||
            !(std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-');
        const bool startsThere = at == 0 || text[at - 1] != '-';
        if (endsThere && startsThere)
            return true;
    }
    return false;
}

struct Guide {
    const char* name;
    std::filesystem::path path;
};

const Guide kGuides[] = {
    {"Chinese", kDocs / std::filesystem::path(u8"使用说明.txt.in")},
    {"English", kDocs / "README.txt.in"},
};

TEST(guides_test, both_start_with_a_byte_order_mark_and_name_the_version) {
    for (const Guide& guide : kGuides) {
        SCOPED_TRACE(guide.name);
        const std::string text = readText(guide.path);
        ASSERT_FALSE(text.empty()) << guide.path;
        EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF"));
        EXPECT_NE(text.find("Ramulet @PROJECT_VERSION@"), std::string::npos);
    }
}

TEST(guides_test, both_describe_every_command_option_and_exit_code_of_the_command_line) {
    std::ostringstream usage;
    std::ostringstream errors;
    ASSERT_EQ(runCli({"-h"}, usage, errors, [] { return std::nullopt; }), 0);
    for (const Guide& guide : kGuides) {
        SCOPED_TRACE(guide.name);
        const std::string text = readText(guide.path);
        for (const std::string_view command : kCliCommands) {
            const std::string line = "ramulet-cli " + std::string(command) + " FILE";
            EXPECT_NE(text.find(line), std::string::npos) << line;
            EXPECT_NE(usage.str().find("  " + std::string(command) + " FILE"), std::string::npos)
                << command << " is missing from -h";
        }
        for (const std::string_view option : kCliOptions) {
            EXPECT_TRUE(namesWord(text, option)) << option;
            EXPECT_NE(usage.str().find(option), std::string::npos)
                << option << " is missing from -h";
        }
        for (const char code : std::string_view("012345"))
            EXPECT_NE(text.find("\n  " + std::string(1, code) + "  "), std::string::npos)
                << "exit code " << code;
    }
}

}  // namespace
}  // namespace ramulet
