// The two guides of the download, 使用说明.txt (Chinese) and README.txt (English), as they are
// kept beside the code, and the usage text of ramulet-cli -h: each describes every command,
// option and exit status of ramulet-cli, taken from the program's own tables, and names no
// command, option or exit status the program does not have. (The window's keys and menu entries
// are checked against the window program's tables by app_help_test.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_names.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "container/gbk.h"
#include "fixtures/sample_project.h"
#include "tree/cli_texts.h"
#include "tree/open_project.h"
#include "tree/order/list_kinds.h"
#include "tree/order/list_source.h"
#include "tree/order/order_engine.h"
#include "tree/order/order_file_arrangement.h"

namespace ramulet {
namespace {

const std::filesystem::path kDocs = RAMULET_DOCS_DIR;

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string usageText(Language language) {
    std::ostringstream usage;
    std::ostringstream errors;
    EXPECT_EQ(runCli(
                  {"-h"}, usage, errors, [] { return std::nullopt; }, language),
              0);
    return usage.str();
}

bool isLowerOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// What a text names of the command line.
struct CliWords {
    std::set<std::string> afterProgram;  // the word after each "ramulet-cli "
    std::set<std::string> options;       // every word that looks like an option: -x, --word
    std::set<std::string> commandLines;  // the word before " FILE" on a line "  WORD FILE"
    std::set<int> exitCodes;             // the number of each line "  N  text"
};

CliWords cliWordsOf(const std::string& text) {
    CliWords words;
    static constexpr std::string_view kProgram = "ramulet-cli ";
    for (size_t at = text.find(kProgram); at != std::string::npos;
         at = text.find(kProgram, at + 1)) {
        const size_t start = at + kProgram.size();
        const size_t end = text.find_first_of(" \t\r\n\"", start);
        words.afterProgram.insert(text.substr(start, end - start));
    }
    // An option starts after a space, a bracket, a quote or a character outside ASCII (the
    // Chinese text's own punctuation), with one or two dashes and a small letter.
    for (size_t at = 0; at < text.size(); ++at) {
        const auto before = at == 0 ? ' ' : static_cast<unsigned char>(text[at - 1]);
        if (text[at] != '-' ||
            !(before >= 0x80 || std::string_view(" \t\n([\"'").find(static_cast<char>(before)) !=
                                    std::string_view::npos))
            continue;
        const size_t letter = text.compare(at, 2, "--") == 0 ? at + 2 : at + 1;
        if (letter >= text.size() || text[letter] < 'a' || text[letter] > 'z')
            continue;
        size_t end = letter;
        while (end < text.size() && (isLowerOrDigit(text[end]) || text[end] == '-'))
            ++end;
        words.options.insert(text.substr(at, end - at));
        at = end;
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.starts_with("  ") || line.size() < 3 || line[2] == ' ')
            continue;
        const std::string entry = line.substr(2);
        const size_t digits = entry.find_first_not_of("0123456789");
        if (digits != 0 && digits != std::string::npos && entry.compare(digits, 2, "  ") == 0)
            words.exitCodes.insert(std::stoi(entry.substr(0, digits)));
        const size_t file = entry.find(" FILE");
        if (file != std::string::npos && file != 0 &&
            std::all_of(entry.begin(), entry.begin() + static_cast<std::ptrdiff_t>(file),
                        [](char c) { return isLowerOrDigit(c) || c == '-'; }))
            words.commandLines.insert(entry.substr(0, file));
    }
    return words;
}

std::set<std::string> known(std::span<const std::string_view> words) {
    return {words.begin(), words.end()};
}

// What a guide names that the program does not have, and what of the program it leaves out,
// one line each; empty when the guide and the program agree.
std::vector<std::string> guideDisagreements(const std::string& guide) {
    const CliWords named = cliWordsOf(guide);
    const std::set<std::string> commands = known(kCliCommands);
    const std::set<std::string> options = known(kCliOptions);
    const std::set<int> codes(std::begin(exitcode::kAll), std::end(exitcode::kAll));
    std::vector<std::string> problems;
    for (const std::string& word : named.afterProgram)
        if (!commands.contains(word) && !options.contains(word))
            problems.push_back("names the command \"" + word + "\", which does not exist");
    for (const std::string& option : named.options)
        if (!options.contains(option))
            problems.push_back("names the option " + option + ", which does not exist");
    for (const int code : named.exitCodes)
        if (!codes.contains(code))
            problems.push_back("names the exit status " + std::to_string(code) +
                               ", which does not exist");
    for (const std::string_view command : kCliCommands)
        if (guide.find("ramulet-cli " + std::string(command) + " FILE") == std::string::npos)
            problems.push_back("has no line \"ramulet-cli " + std::string(command) + " FILE\"");
    for (const std::string& option : options)
        if (!named.options.contains(option))
            problems.push_back("leaves out the option " + option);
    for (const int code : codes)
        if (!named.exitCodes.contains(code))
            problems.push_back("leaves out the exit status " + std::to_string(code));
    return problems;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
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

TEST(guides_test, both_describe_the_command_line_exactly) {
    for (const Guide& guide : kGuides) {
        SCOPED_TRACE(guide.name);
        const std::string text = readText(guide.path);
        ASSERT_FALSE(text.empty()) << guide.path;
        EXPECT_EQ(joined(guideDisagreements(text)), "");
    }
}

// The checker itself: a guide that names what the program does not have, or leaves out what it
// has, does not pass.
TEST(guides_test, a_guide_that_names_what_is_not_there_fails) {
    const std::string guide = readText(kGuides[1].path);
    ASSERT_EQ(joined(guideDisagreements(guide)), "");
    const struct {
        std::string from;
        std::string to;
        std::string problem;
    } cases[] = {
        {"  ramulet-cli check FILE", "  ramulet-cli verify FILE\n  ramulet-cli check FILE",
         "names the command \"verify\", which does not exist"},
        {"Options: --password TEXT", "Options: --force; --password TEXT",
         "names the option --force, which does not exist"},
        {"\n  5  ", "\n  9  not a status\n  5  ", "names the exit status 9, which does not exist"},
        {"\n  ramulet-cli sort-subs FILE ITEM -o OUT", "\n",
         "has no line \"ramulet-cli sort-subs FILE\""},
        {"\n  4  ", "\n  four  ", "leaves out the exit status 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        std::string copy = guide;
        const size_t at = copy.find(c.from);
        ASSERT_NE(at, std::string::npos);
        copy.replace(at, c.from.size(), c.to);
        const std::vector<std::string> problems = guideDisagreements(copy);
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end())
            << joined(problems);
    }
    // An option taken out wherever it is named.
    std::string copy = guide;
    for (size_t at = copy.find("--after"); at != std::string::npos; at = copy.find("--after"))
        copy.replace(at, 7, "after");
    const std::vector<std::string> problems = guideDisagreements(copy);
    EXPECT_NE(std::find(problems.begin(), problems.end(), "leaves out the option --after"),
              problems.end());
}

// Either language's usage: every command, option and exit status, and nothing else.
TEST(guides_test, usage_lists_every_command_option_and_exit_status_and_no_other) {
    for (const Language language : {Language::kChinese, Language::kEnglish}) {
        SCOPED_TRACE(language == Language::kChinese ? "Chinese" : "English");
        const std::string usage = usageText(language);
        const CliWords named = cliWordsOf(usage);
        EXPECT_EQ(named.commandLines, known(kCliCommands));
        EXPECT_EQ(named.options, known(kCliOptions));
        EXPECT_EQ(named.exitCodes,
                  std::set<int>(std::begin(exitcode::kAll), std::end(exitcode::kAll)));
        for (const std::string& word : named.afterProgram)
            EXPECT_TRUE(word == "COMMAND" || known(kCliCommands).contains(word)) << word;
        // Each option has a line of its own under the options' heading, --help beside -h.
        const size_t heading = usage.find(clitext::kUsageOptions.in(language));
        ASSERT_NE(heading, std::string::npos);
        const std::string options = usage.substr(heading);
        for (const std::string_view option : kCliOptions)
            EXPECT_NE(
                options.find("\n  " + std::string(option == "--help" ? "-h, --help" : option)),
                std::string::npos)
                << option;
    }
}

// The guides show git the order of a project: the lines of the text conversion, as written.
TEST(guides_test, both_show_the_lines_for_git_diff) {
    for (const Guide& guide : kGuides) {
        SCOPED_TRACE(guide.name);
        const std::string text = readText(guide.path);
        for (const char* line : {"  git config diff.ramulet.textconv \"ramulet-cli order\"\n",
                                 "  *.e diff=ramulet\n", "  *.ec diff=ramulet\n"})
            EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

// The example order file of each guide: its item lines change the sample project, each list
// as the guide says, also without its sort line.
TEST(guides_test, the_example_order_file_changes_the_sample) {
    for (const Guide& guide : kGuides) {
        SCOPED_TRACE(guide.name);
        const std::string text = readText(guide.path);
        // The example: the indented lines from the first "    [程序集]" on, up to the sort line.
        const size_t from = text.find("\n    [程序集]\n");
        ASSERT_NE(from, std::string::npos);
        const size_t to = text.find("\n    @按名称排序", from);
        ASSERT_NE(to, std::string::npos);
        std::istringstream lines(text.substr(from + 1, to - from));
        std::string example;
        for (std::string line; std::getline(lines, line);)
            if (!line.ends_with("[Dll命令]"))
                example += line.substr(line.find_first_not_of(' ')) + "\n";
        const OpenedProject sample = openProjectBytes(makeSampleProject());
        ASSERT_FALSE(sample.failure);
        const ProjectModel& model = sample.model;
        const OrderFileArrangement arrangement = arrangeByOrderFile(model, example);
        ASSERT_FALSE(arrangement.error) << example;
        EXPECT_TRUE(arrangement.missing.empty());
        ASSERT_EQ(arrangement.steps.size(), 2u) << example;
        ProjectModel after = model;
        for (const EditStep& step : arrangement.steps)
            ASSERT_TRUE(applyStep(after, step, StepDirection::kForward));
        // The program items and the class's subs as the guide gives them after the example.
        const auto names = [&](const OrderScope& scope) {
            std::vector<std::string> utf8;
            const std::optional<OrderList> list = orderList(after, scope);
            if (list) {
                for (const Text& name : list->names)
                    utf8.push_back(gbkToUtf8(name));
            }
            return utf8;
        };
        const std::vector<std::string> items = names({OrderScope::Kind::kTopLevelItems, 0});
        const std::vector<std::string> guideSays = {"类_文件读写", "程序集_网络通信模块",
                                                    "窗口程序集_启动窗口", "程序集_工具"};
        std::vector<std::string> shown;
        for (const std::string& item : items)
            if (std::find(guideSays.begin(), guideSays.end(), item) != guideSays.end())
                shown.push_back(item);
        EXPECT_EQ(shown, guideSays);
        const auto& assemblies = after.workingProgram().assemblies;
        const auto owner = std::find_if(assemblies.begin(), assemblies.end(), [](const auto& a) {
            return gbkToUtf8(a.name) == "类_文件读写";
        });
        ASSERT_NE(owner, assemblies.end());
        const size_t ownerIndex = static_cast<size_t>(owner - assemblies.begin());
        EXPECT_EQ(names({OrderScope::Kind::kSubsOfAssembly, ownerIndex}),
                  (std::vector<std::string>{"写出文件", "读入文件", "关闭"}));
        EXPECT_TRUE(checkOrderFile(after, example).differences.empty());
    }
}

}  // namespace
}  // namespace ramulet
