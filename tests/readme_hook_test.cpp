// ramulet-cli where a team meets it, run natively in git and sh: the two pre-commit hooks that
// README.md gives and its lines for git diff, each exactly as written there, in a scratch
// repository; and the language the program picks from the environment. Needs git and sh (CI
// installs git); without them the test fails rather than skips.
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

// The text between README.md's markers "<!-- NAME: begin -->" and "<!-- NAME: end -->",
// without the lines of the code fence.
std::string readmeBlock(const std::string& name) {
    const std::string readme = readText(RAMULET_README);
    const std::string begin = "<!-- " + name + ": begin -->";
    const std::string end = "<!-- " + name + ": end -->";
    const size_t from = readme.find(begin);
    const size_t to = readme.find(end);
    if (from == std::string::npos || to == std::string::npos || to < from)
        return {};
    std::istringstream lines(readme.substr(from + begin.size(), to - from - begin.size()));
    std::string block;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("```"))
            block += line + "\n";
    }
    const size_t first = block.find_first_not_of('\n');
    return first == std::string::npos ? std::string() : block.substr(first);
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

// A scratch repository with git's own configuration only and ramulet-cli first on the path.
class ScratchRepository {
  public:
    explicit ScratchRepository(const std::string& name)
        : repo_(fs::temp_directory_path() / name), log_(repo_.string() + ".log") {
        fs::remove_all(repo_);
        fs::remove(log_);
        fs::create_directories(repo_);
        EXPECT_EQ(git("init -q"), 0);
        EXPECT_EQ(git("config user.name Ramulet"), 0);
        EXPECT_EQ(git("config user.email r@example.com"), 0);
    }
    ~ScratchRepository() {
        fs::remove_all(repo_);
        fs::remove(log_);
    }

    std::string file(const std::string& name) const { return (repo_ / name).string(); }
    // A command line run in the repository, its output added to the log.
    int run(const std::string& command) const {
        return shell("cd '" + repo_.string() + "' && export HOME='" + repo_.string() +
                     "' GIT_CONFIG_NOSYSTEM=1 LC_ALL=C RAMULET_LANG=en PATH='" RAMULET_CLI_DIR
                     "':\"$PATH\" && (" +
                     command + ") >>'" + log_ + "' 2>&1");
    }
    int git(const std::string& arguments) const { return run("git " + arguments); }
    // What the commands said since the last call.
    std::string said() {
        const std::string text = readText(log_);
        fs::remove(log_);
        return text;
    }
    void installHook(const std::string& hook) const {
        const fs::path path = repo_ / ".git" / "hooks" / "pre-commit";
        ASSERT_FALSE(writeFileAtomically(path, asBytes(hook)));
        fs::permissions(path,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    }
    int commits() const {
        for (int count = 0; count < 20; ++count)
            if (run("git rev-list --count HEAD | grep -qx " + std::to_string(count)) == 0)
                return count;
        return -1;
    }
    // The bytes of `name` as staged.
    std::string staged(const std::string& name) const {
        const std::string copy =
            (repo_.parent_path() / (repo_.filename().string() + ".staged")).string();
        run("git cat-file blob :" + name + " >'" + copy + "'");
        const std::string text = readText(copy);
        fs::remove(copy);
        return text;
    }

  private:
    fs::path repo_;
    std::string log_;
};

void requireGitAndSh() {
    ASSERT_EQ(shell("command -v git >/dev/null && command -v sh >/dev/null"), 0)
        << "git and sh must be installed (scripts/install-deps.sh installs git)";
}

// The sample saved as the project, and its order file.
void writeProjectAndOrder(const std::string& project, const std::string& order) {
    ASSERT_FALSE(writeFileAtomically(project, makeSampleProject()));
    ASSERT_EQ(cli({"save", project, "-o", project}), 0);
    ASSERT_EQ(cli({"order", project, "-o", order}), 0);
}

// The first program item moved after the third.
void moveOutOfOrder(const std::string& project) {
    ASSERT_EQ(cli({"move", project, "1", "3", "--after", "-o", project}), 0);
}

TEST(readme_hook_test, the_hook_checks_what_is_staged) {
    requireGitAndSh();
    const std::string hook = readmeBlock("pre-commit hook");
    ASSERT_TRUE(hook.starts_with("#!/bin/sh\n")) << hook;
    ScratchRepository repo("ramulet-readme-hook");
    const std::string project = repo.file("项目.e");
    const std::string order = repo.file("项目.order.txt");
    writeProjectAndOrder(project, order);
    const std::string inOrder = readText(project);
    repo.installHook(hook);

    // In order: the commit goes through.
    EXPECT_EQ(repo.git("add -A") + repo.git("commit -q -m in-order"), 0) << repo.said();
    EXPECT_EQ(repo.commits(), 1);

    // Out of order: stopped, the move and the project named, and how to put it right.
    moveOutOfOrder(project);
    repo.said();
    EXPECT_NE(repo.git("add -A") + repo.git("commit -q -m out-of-order"), 0);
    EXPECT_EQ(repo.commits(), 1);
    std::string said = repo.said();
    EXPECT_NE(said.find("[程序集] 窗口程序集_启动窗口: at 3, the order file puts it at 1"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("pre-commit: 项目.e, as staged, is not in the order of 项目.order.txt."),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("ramulet-cli apply \"项目.e\" \"项目.order.txt\" -o \"项目.e\""),
              std::string::npos)
        << said;

    // Staged out of order, the working copy put back in order: the commit would hold the staged
    // copy, and is stopped.
    ASSERT_FALSE(writeFileAtomically(project, asBytes(inOrder)));
    EXPECT_NE(repo.git("commit -q -m staged-out-of-order"), 0);
    EXPECT_EQ(repo.commits(), 1);

    // Staged in order, the working copy out of order: the commit holds what is in order.
    EXPECT_EQ(repo.git("add -A"), 0);
    moveOutOfOrder(project);
    ASSERT_FALSE(writeFileAtomically(repo.file("notes.txt"), asBytes("notes\n")));
    EXPECT_EQ(repo.git("add notes.txt") + repo.git("commit -q -m notes"), 0) << repo.said();
    EXPECT_EQ(repo.commits(), 2);

    // An .ec project with no .e of its name: its order file belongs to it.
    const std::string module = repo.file("模块.ec");
    const std::string moduleOrder = repo.file("模块.order.txt");
    writeProjectAndOrder(module, moduleOrder);
    moveOutOfOrder(module);
    repo.said();
    EXPECT_NE(repo.git("add 模块.ec 模块.order.txt") + repo.git("commit -q -m module"), 0);
    said = repo.said();
    EXPECT_NE(said.find("pre-commit: 模块.ec, as staged"), std::string::npos) << said;
    ASSERT_EQ(cli({"apply", module, moduleOrder, "-o", module}), 0);
    EXPECT_EQ(repo.git("add 模块.ec") + repo.git("commit -q -m module-in-order"), 0) << repo.said();
    EXPECT_EQ(repo.commits(), 3);
}

TEST(readme_hook_test, the_applying_hook_stages_only_the_project_and_never_unstaged_changes) {
    requireGitAndSh();
    const std::string hook = readmeBlock("pre-commit hook, applying");
    ASSERT_TRUE(hook.starts_with("#!/bin/sh\n")) << hook;
    ScratchRepository repo("ramulet-readme-hook-applying");
    const std::string project = repo.file("项目.e");
    const std::string order = repo.file("项目.order.txt");
    writeProjectAndOrder(project, order);
    const std::string inOrder = readText(project);
    ASSERT_FALSE(writeFileAtomically(repo.file("notes.txt"), asBytes("notes\n")));
    EXPECT_EQ(repo.git("add -A") + repo.git("commit -q -m start"), 0) << repo.said();
    repo.installHook(hook);

    // Staged out of order, with changes that are not staged (the working copy moved again, and
    // notes.txt changed): stopped, nothing staged, the working copy untouched.
    moveOutOfOrder(project);
    EXPECT_EQ(repo.git("add 项目.e"), 0);
    const std::string staged = repo.staged("项目.e");
    ASSERT_EQ(cli({"move", project, "2", "4", "-o", project}), 0);
    const std::string working = readText(project);
    ASSERT_FALSE(writeFileAtomically(repo.file("notes.txt"), asBytes("more notes\n")));
    repo.said();
    EXPECT_NE(repo.git("commit -q -m unstaged"), 0);
    EXPECT_EQ(repo.commits(), 1);
    const std::string said = repo.said();
    EXPECT_NE(said.find("项目.e or 项目.order.txt has changes that are not staged"),
              std::string::npos)
        << said;
    EXPECT_EQ(repo.staged("项目.e"), staged);
    EXPECT_EQ(readText(project), working);
    EXPECT_NE(repo.run("git diff --quiet -- notes.txt"), 0);  // still not staged

    // The project's changes staged (notes.txt, no project, left as it is): the project is put
    // into order and staged, and the commit holds it in order.
    EXPECT_EQ(repo.git("add 项目.e"), 0);
    EXPECT_EQ(repo.git("commit -q -m applied"), 0) << repo.said();
    EXPECT_EQ(repo.commits(), 2);
    EXPECT_EQ(repo.staged("项目.e"), inOrder);
    EXPECT_EQ(readText(project), inOrder);
    // notes.txt, which the user did not stage, is not in the commit.
    EXPECT_NE(repo.run("git diff --quiet -- notes.txt"), 0);
}

TEST(readme_hook_test, git_diff_shows_a_moved_item_as_a_removed_and_an_added_line) {
    requireGitAndSh();
    const std::string lines = readmeBlock("git diff");
    ASSERT_NE(lines.find("git config diff.ramulet.textconv \"ramulet-cli order\""),
              std::string::npos)
        << lines;
    ScratchRepository repo("ramulet-readme-diff");
    const std::string project = repo.file("项目.e");
    ASSERT_FALSE(writeFileAtomically(project, makeSampleProject()));
    const fs::path script = repo.file("diff-lines.sh");
    ASSERT_FALSE(writeFileAtomically(script, asBytes(lines)));
    EXPECT_EQ(repo.run("sh diff-lines.sh && rm diff-lines.sh"), 0) << repo.said();
    EXPECT_EQ(repo.git("add -A") + repo.git("commit -q -m start"), 0) << repo.said();
    moveOutOfOrder(project);
    repo.said();
    EXPECT_EQ(repo.git("-c core.quotePath=false diff"), 0);
    const std::string diff = repo.said();
    EXPECT_NE(diff.find("\n-窗口程序集_启动窗口\n"), std::string::npos) << diff;
    EXPECT_NE(diff.find("\n+窗口程序集_启动窗口\n"), std::string::npos) << diff;
    EXPECT_EQ(diff.find("Binary files"), std::string::npos) << diff;

    // A file that cannot be shown as an order does not stop the diff: a note stands for it.
    ASSERT_FALSE(writeFileAtomically(project, asBytes("not a project")));
    EXPECT_EQ(repo.git("-c core.quotePath=false diff"), 0);
    const std::string broken = repo.said();
    EXPECT_NE(broken.find("+; ramulet-cli: "), std::string::npos) << broken;
    EXPECT_NE(broken.find("-窗口程序集_启动窗口\n"), std::string::npos) << broken;
}

// The program itself picks the language from the environment; -h shows which.
TEST(readme_hook_test, the_language_comes_from_the_environment) {
    requireGitAndSh();
    const struct {
        const char* environment;
        const char* start;
    } cases[] = {
        {"LANG=zh_CN.UTF-8", "用法："},
        {"LANG=C", "usage:"},
        {"LANG=C LC_MESSAGES=zh_CN.UTF-8", "用法："},
        {"LANG=zh_CN.UTF-8 LC_ALL=en_US.UTF-8", "usage:"},
        {"LANG=C RAMULET_LANG=zh", "用法："},
        {"LANG=zh_CN.UTF-8 RAMULET_LANG=en", "usage:"},
    };
    const fs::path out = fs::temp_directory_path() / "ramulet-language.txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        ASSERT_EQ(
            shell(std::string("env -u LC_ALL -u LC_MESSAGES -u LANG -u RAMULET_LANG ") +
                  c.environment + " '" RAMULET_CLI_DIR "/ramulet-cli' -h >'" + out.string() + "'"),
            0);
        EXPECT_TRUE(readText(out).starts_with(c.start)) << readText(out).substr(0, 40);
    }
    fs::remove(out);
}

}  // namespace
}  // namespace ramulet
