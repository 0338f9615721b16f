// The git pre-commit hook that README.md gives, run exactly as written there: in a repository
// that keeps a project and its order file, a commit of the project in that order goes through,
// and one out of it is stopped with what stands elsewhere listed. Needs git and sh (CI installs
// git); without them the test fails rather than skips.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/commands.h"
#include "container/atomic_file.h"
#include "fixtures/sample_project.h"

namespace ramulet {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The hook between README.md's markers, without the lines of the code fence.
std::string readmeHook() {
    const std::string readme = readText(RAMULET_README);
    const std::string begin = "<!-- pre-commit hook: begin -->";
    const std::string end = "<!-- pre-commit hook: end -->";
    const size_t from = readme.find(begin);
    const size_t to = readme.find(end);
    if (from == std::string::npos || to == std::string::npos || to < from)
        return {};
    std::istringstream lines(readme.substr(from + begin.size(), to - from - begin.size()));
    std::string hook;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("```"))
            hook += line + "\n";
    }
    return hook.substr(hook.find_first_not_of('\n'));
}

// Runs a command line in sh; its exit status, or -1 when it did not end normally.
int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int cli(std::vector<std::string> args) {
    std::ostringstream out, err;
    return runCli(args, out, err, [] { return std::nullopt; });
}

TEST(readme_hook_test, the_readmes_hook_stops_a_commit_out_of_order) {
    ASSERT_EQ(shell("command -v git >/dev/null && command -v sh >/dev/null"), 0)
        << "git and sh must be installed (scripts/install-deps.sh installs git)";
    const std::string hook = readmeHook();
    ASSERT_TRUE(hook.starts_with("#!/bin/sh\n")) << hook;

    const fs::path repo = fs::temp_directory_path() / "ramulet-readme-hook";
    fs::remove_all(repo);
    fs::create_directories(repo);
    const std::string project = (repo / "项目.e").string();
    const std::string order = (repo / "项目.order.txt").string();
    ASSERT_FALSE(writeFileAtomically(project, makeSampleProject()));
    ASSERT_EQ(cli({"save", project, "-o", project}), 0);
    ASSERT_EQ(cli({"order", project, "-o", order}), 0);

    // git with no configuration but its own, ramulet-cli first on the path.
    const std::string git = "cd '" + repo.string() + "' && env HOME='" + repo.string() +
                            "' GIT_CONFIG_NOSYSTEM=1 PATH='" RAMULET_CLI_DIR "':\"$PATH\" git ";
    const std::string log = " >>'" + (repo / ".." / "ramulet-readme-hook.log").string() + "' 2>&1";
    ASSERT_EQ(shell(git + "init -q" + log), 0);
    ASSERT_EQ(shell(git + "config user.name Ramulet && " + git + "config user.email r@example.com"),
              0);
    const fs::path hookPath = repo / ".git" / "hooks" / "pre-commit";
    ASSERT_FALSE(writeFileAtomically(hookPath, asBytes(hook)));
    fs::permissions(hookPath,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    const auto commits = [&](int count) {
        return shell(git + "rev-list --count HEAD | grep -qx " + std::to_string(count)) == 0;
    };

    // In order: the commit goes through.
    EXPECT_EQ(shell(git + "add -A && " + git + "commit -q -m 'in order'" + log), 0);
    EXPECT_TRUE(commits(1));

    // The first program item moved after the third: stopped, and the move named.
    ASSERT_EQ(cli({"move", project, "1", "3", "--after", "-o", project}), 0);
    fs::remove(repo / ".." / "ramulet-readme-hook.log");
    EXPECT_NE(shell(git + "add -A && " + git + "commit -q -m 'out of order'" + log), 0);
    EXPECT_TRUE(commits(1));
    const std::string said = readText(repo / ".." / "ramulet-readme-hook.log");
    EXPECT_NE(said.find("[程序集] 窗口程序集_启动窗口: at 3, the order file puts it at 1"),
              std::string::npos)
        << said;

    // Put back by its order file, it is the file committed before, and a commit goes through.
    ASSERT_EQ(cli({"apply", project, order, "-o", project}), 0);
    EXPECT_EQ(shell(git + "add -A && " + git + "commit -q --allow-empty -m 'in order again'" + log),
              0);
    EXPECT_TRUE(commits(2));
    fs::remove_all(repo);
    fs::remove(fs::temp_directory_path() / "ramulet-readme-hook.log");
}

}  // namespace
}  // namespace ramulet
