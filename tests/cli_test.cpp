#include "cli/commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#ifndef _WIN32
#include <cerrno>
#endif

#include "cli/tree_printer.h"
#include "container/atomic_file.h"
#include "container/protected_file.h"
#include "fixtures/program_records.h"
#include "fixtures/protected_fixture.h"
#include "fixtures/sample_project.h"
#include "ramulet_version.h"
#include "tests/id_list_bytes.h"
#include "tests/small_disk.h"
#include "tree/cli_texts.h"

namespace ramulet {
namespace {

namespace fs = std::filesystem;

class cli_test : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("ramulet-cli-" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        sample_ = (dir_ / "sample.e").string();
        ASSERT_FALSE(writeFileAtomically(sample_, makeSampleProject()));
    }
    void TearDown() override { fs::remove_all(dir_); }

    int run(std::vector<std::string> args) {
        out_.str({});
        err_.str({});
        return runCli(args, out_, err_, [] { return std::nullopt; });
    }
    static Bytes read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> topLevelNames(const std::string& file) {
        EXPECT_EQ(run({"show", file}), 0);
        std::vector<std::string> names;
        std::istringstream lines(out_.str().substr(out_.str().find("----\n") + 5));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("  ", 0) == 0 && line[2] != ' ') {
                names.push_back(line.substr(line.rfind('\t') + 1));
            }
        }
        return names;
    }

    // The texts of the nodes under top-level node `item` (1-based), as show prints them.
    std::vector<std::string> childNames(const std::string& file, int item) {
        EXPECT_EQ(run({"show", file}), 0);
        std::vector<std::string> names;
        std::istringstream lines(out_.str().substr(out_.str().find("----\n") + 5));
        int top = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("  ", 0) == 0 && line[2] != ' ') {
                ++top;
            } else if (top == item && line.rfind("    ", 0) == 0 && line[4] != ' ') {
                names.push_back(line.substr(line.rfind('\t') + 1));
            }
        }
        return names;
    }

    fs::path dir_;
    std::string sample_;
    std::ostringstream out_, err_;
};

TEST_F(cli_test, show_prints_information_then_the_tree) {
    ASSERT_EQ(run({"show", sample_}), 0);
    const std::string text = out_.str();
    EXPECT_NE(text.find("项目语言：中文(GBK)\n"), std::string::npos);
    EXPECT_NE(text.find("=========================\n程序名称：示例项目\n"), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_NE(text.find("----\n0\t0x00000000\t程序数据\n  2\t0x19000001\t窗口程序集_启动窗口\n"
                        "    11\t0x04000001\t_启动窗口_创建完毕\n"),
              std::string::npos);
    EXPECT_NE(text.find("    9\t0x00000000\t网络模块 - 网络模块.ec\n"), std::string::npos);
    // The item set apart by the mark table is not shown.
    EXPECT_EQ(text.find("程序集_内部"), std::string::npos);
}

// One line of show --paths: the node's path, and the line show prints for it.
struct PathLine {
    std::string path;
    std::string line;
    int depth() const { return static_cast<int>(line.find_first_not_of(' ') / 2); }
    std::string tag() const {
        const size_t tab = line.find('\t');
        return line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
    }
    std::string text() const { return line.substr(line.rfind('\t') + 1); }
};

// The tree part of show --paths output (after "----").
std::vector<PathLine> pathLines(const std::string& shown) {
    std::vector<PathLine> lines;
    std::istringstream in(shown.substr(shown.find("\n----\n") + 6));
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        lines.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return lines;
}

TEST_F(cli_test, show_paths_puts_each_node_s_path_before_its_line) {
    ASSERT_EQ(run({"show", sample_}), 0);
    const std::string plain = out_.str();
    ASSERT_EQ(run({"show", sample_, "--paths"}), 0) << err_.str();
    const std::string withPaths = out_.str();
    EXPECT_NE(
        withPaths.find("----\n0\t0\t0x00000000\t程序数据\n1\t  2\t0x19000001\t窗口程序集_启动窗口\n"
                       "1.1\t    11\t0x04000001\t_启动窗口_创建完毕\n"),
        std::string::npos);
    // The information and "----" as show prints them; then each line as show prints it, behind
    // a path that counts the node's place among its siblings, from 1, under its parent's path.
    const size_t tree = plain.find("\n----\n") + 6;
    EXPECT_EQ(withPaths.substr(0, tree), plain.substr(0, tree));
    std::string lines;
    std::vector<int> place;  // place[d]: the position of the last node seen at depth d
    for (const PathLine& l : pathLines(withPaths)) {
        lines += l.line + "\n";
        const auto depth = static_cast<size_t>(l.depth());
        place.resize(depth + 1);
        ++place[depth];
        std::string expected = depth == 0 ? "0" : "";
        for (size_t d = 1; d <= depth; ++d)
            expected += (d == 1 ? "" : ".") + std::to_string(place[d]);
        EXPECT_EQ(l.path, expected) << l.line;
    }
    EXPECT_EQ(lines, plain.substr(tree));

    // Only show takes it.
    EXPECT_EQ(run({"save", sample_, "--paths", "-o", (dir_ / "out.e").string()}), 2);
    EXPECT_FALSE(fs::exists(dir_ / "out.e"));
}

// Node texts are printed with the escaping of order files (tree/order/name_escapes.h), which
// order_file_test checks in full; show's own lines keep every node on one line.
TEST(cli_printer_test, node_texts_are_decoded_then_escaped_on_one_line) {
    struct Case {
        std::string_view gbk;
        std::string_view shown;
    };
    const Case cases[] = {
        {"a\r\nb\tc\x01\x7f", "a\\r\\nb\\tc\\x01\\x7f"},
        {"\xd6\xd0", "中"},
        // A byte that starts no GBK character is written as its value, so that it matches back.
        {"\xff"
         "a\x81",
         "\\xffa\\x81"},
        // A lead byte before a control byte: escaped first, 81 would pair with the backslash of
        // "\x01" into the character 81 5C.
        {"\x81\x01", "\\x81\\x01"},
        {"\xd6\xd0\xfe\r\n", "中\\xfe\\r\\n"},
        {"C:\\dir", "C:\\\\dir"},
    };
    for (const Case& c : cases) {
        ProgramTreeContent tree;
        tree.root.text = Text(c.gbk);
        EXPECT_EQ(describeTree(tree), "----\n0\t0x00000000\t" + std::string(c.shown) + "\n");
    }
}

TEST_F(cli_test, save_without_change_and_check) {
    const std::string out = (dir_ / "out.e").string();
    ASSERT_EQ(run({"save", sample_, "-o", out}), 0) << err_.str();
    // The sample has an item set apart: it moves to the end of its tables.
    EXPECT_EQ(run({"check", sample_}), 1);
    EXPECT_NE(out_.str().find("items set apart"), std::string::npos);
    // The saved file is canonical: saving it again changes nothing.
    EXPECT_EQ(run({"check", out}), 0) << out_.str();
    EXPECT_NE(out_.str().find("\nbyte-identical\n"), std::string::npos);
}

TEST_F(cli_test, sort_orders_by_name_length) {
    const std::string out = (dir_ / "sorted.e").string();
    ASSERT_EQ(run({"sort", sample_, "-o", out}), 0) << err_.str();
    EXPECT_EQ(
        topLevelNames(out),
        (std::vector<std::string>{"甲", "程序集_工具", "类_文件读写", "窗口程序集_启动窗口",
                                  "程序集_网络通信模块", "全局变量", "自定义数据类型", "Dll命令",
                                  "窗口", "常量表...", "资源表", "模块引用表", "外部文件记录表"}));
}

TEST_F(cli_test, move_as_a_drag_would) {
    const std::string out = (dir_ / "moved.e").string();
    ASSERT_EQ(run({"move", sample_, "1", "3", "--after", "-o", out}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "Tip：[窗口程序集]“窗口程序集_启动窗口”  > >  [程序集]“甲”\nsaved " +
                              out + " (" + std::to_string(fs::file_size(out)) + " bytes)\n");
    const auto names = topLevelNames(out);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[2], "窗口程序集_启动窗口");

    // Onto a group node: refused with the tree's text, nothing written.
    const std::string refused = (dir_ / "refused.e").string();
    EXPECT_EQ(run({"move", sample_, "1", "6", "--after", "-o", refused}), 1);
    EXPECT_EQ(err_.str(), "Tip：非程序集的项目移动并没有意义。\n");
    EXPECT_FALSE(fs::exists(refused));

    // Onto the root node (0): first, as a drop onto "程序数据" in the window.
    ASSERT_EQ(run({"move", sample_, "3", "0", "-o", out}), 0) << err_.str();
    EXPECT_EQ(topLevelNames(out)[0], "甲");

    // Positions that do not exist name the ones that do; nothing is written.
    const struct {
        const char* from;
        const char* to;
        std::string error;
    } outside[] = {
        {"1", "99",
         "there is no top-level node 99 to drop onto: positions run from 1 to 13, "
         "and 0 is the root node"},
        {"14", "1", "there is no top-level node 14 to move: positions run from 1 to 13"},
        {"0", "2", "there is no top-level node 0 to move: positions run from 1 to 13"},
    };
    for (const auto& c : outside) {
        EXPECT_EQ(run({"move", sample_, c.from, c.to, "-o", refused}), 2);
        EXPECT_EQ(err_.str(), "ramulet-cli: " + c.error + "\n");
        EXPECT_FALSE(fs::exists(refused));
    }
}

// The sample's class (item 4) has the subs 读入文件, 写出文件, 关闭 in its table, and its idList
// puts 关闭 second.
TEST_F(cli_test, show_lists_subs_in_the_authors_order) {
    EXPECT_EQ(childNames(sample_, 4), (std::vector<std::string>{"读入文件", "关闭", "写出文件"}));
}

TEST_F(cli_test, move_sub_as_a_drag_would) {
    const std::string plain = (dir_ / "plain.e").string();
    ASSERT_EQ(run({"save", sample_, "-o", plain}), 0) << err_.str();
    const std::string out = (dir_ / "moved.e").string();
    ASSERT_EQ(run({"move-sub", sample_, "4", "1", "3", "--after", "-o", out}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "Tip：[子程序或方法]“读入文件”  > >  [子程序或方法]“写出文件”\nsaved " +
                              out + " (" + std::to_string(fs::file_size(out)) + " bytes)\n");
    EXPECT_EQ(childNames(out, 4), (std::vector<std::string>{"关闭", "写出文件", "读入文件"}));
    // Only the class's idList differs from a save without the move.
    EXPECT_EQ(read(out), withIdListReplaced(read(plain), {0x04000003, 0x04000008, 0x04000005},
                                            {0x04000008, 0x04000005, 0x04000003}));

    // TO 0 is the class's own node: before its first sub.
    ASSERT_EQ(run({"move-sub", sample_, "4", "3", "0", "-o", out}), 0) << err_.str();
    EXPECT_EQ(childNames(out, 4), (std::vector<std::string>{"写出文件", "读入文件", "关闭"}));

    // Where it already stands: no move, and the file is saved as it was.
    ASSERT_EQ(run({"move-sub", sample_, "4", "1", "2", "-o", out}), 0) << err_.str();
    EXPECT_EQ(out_.str().rfind("no move: the item already stands there\n", 0), 0u);
    EXPECT_EQ(read(out), read(plain));
}

TEST_F(cli_test, sort_subs_orders_one_assembly) {
    const std::string out = (dir_ / "sorted.e").string();
    ASSERT_EQ(run({"sort-subs", sample_, "4", "-o", out}), 0) << err_.str();
    EXPECT_EQ(out_.str().rfind("Tip：子程序已按名称长度排序：[类]“类_文件读写”\n", 0), 0u);
    EXPECT_EQ(childNames(out, 4), (std::vector<std::string>{"关闭", "读入文件", "写出文件"}));
    // 甲 has one sub: nothing to sort, the file is saved all the same.
    ASSERT_EQ(run({"sort-subs", sample_, "3", "-o", out}), 0) << err_.str();
    EXPECT_EQ(out_.str().rfind("no change: the items already stand in that order\n", 0), 0u);
}

// Positions that do not exist name the valid range; refusals give the window's status text;
// neither writes OUT.
TEST_F(cli_test, move_sub_and_sort_subs_refusals) {
    // The sample with 关闭 missing from the class's idList, and an assembly without subs
    // after the class.
    ProjectModel model = sampleProjectModel();
    model.workingProgram().assemblies[3].idList = {0x04000003, 0x04000005};
    model.workingProgram().assemblies.insert(model.workingProgram().assemblies.begin() + 4,
                                             fixtureAssembly(0x09000009, "empty"));
    const std::string file = (dir_ / "unlisted.e").string();
    ASSERT_FALSE(writeFileAtomically(file, writeProjectFile(model)));
    const std::string out = (dir_ / "out.e").string();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string error;
    };
    const Case cases[] = {
        {{"move-sub", sample_, "99", "1", "2"},
         2,
         "ramulet-cli: there is no top-level node 99: positions run from 1 to 13\n"},
        {{"move-sub", sample_, "4", "4", "1"},
         2,
         "ramulet-cli: there is no node 4 under top-level node 4 to move: positions run from 1 "
         "to 3\n"},
        {{"move-sub", sample_, "4", "1", "4", "--after"},
         2,
         "ramulet-cli: there is no node 4 under top-level node 4 to drop onto: positions run "
         "from 1 to 3, and 0 is top-level node 4 itself\n"},
        {{"move-sub", file, "5", "1", "0"},
         2,
         "ramulet-cli: there is no node 1 under top-level node 5 to move: it has no nodes under "
         "it\n"},
        {{"sort-subs", sample_, "14"},
         2,
         "ramulet-cli: there is no top-level node 14: positions run from 1 to 13\n"},
        // Under the group of global variables nothing moves.
        {{"move-sub", sample_, "6", "1", "2"}, 1, "Tip：暂不支持移动\n"},
        {{"sort-subs", sample_, "6"}, 1, "Tip：该节点下没有可以排序的列表。\n"},
        {{"move-sub", file, "4", "3", "1"},
         1,
         "Tip：该子程序不在所属程序集的子程序顺序表中，暂不支持移动。\n"},
        {{"move-sub", file, "4", "1", "3", "--after"},
         1,
         "Tip：目标子程序不在所属程序集的子程序顺序表中，暂不支持移动。\n"},
        {{"sort-subs", file, "4"},
         1,
         "Tip：有子程序不在该程序集的子程序顺序表中，暂不支持排序。\n"},
        {{"move-sub", sample_, "4", "x", "1"}, 2, ""},
        {{"move-sub", sample_, "4", "1"}, 2, ""},
        {{"sort-subs", sample_, "4", "--after"}, 2, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", out});
        EXPECT_EQ(run(args), c.status) << c.args[2];
        if (!c.error.empty()) {
            EXPECT_EQ(err_.str(), c.error);
        }
        EXPECT_FALSE(fs::exists(out)) << c.args[2];
    }
    // A drop before the unlisted sub is a drop after the sub above it, which is listed.
    ASSERT_EQ(run({"move-sub", file, "4", "1", "3", "-o", out}), 0) << err_.str();
    EXPECT_EQ(childNames(out, 4), (std::vector<std::string>{"写出文件", "读入文件", "关闭"}));
}

TEST_F(cli_test, failures_leave_out_untouched) {
    const std::string out = (dir_ / "existing.e").string();
    const Bytes old = {'o', 'l', 'd'};
    ASSERT_FALSE(writeFileAtomically(out, old));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string error;
    };
    const std::string bad = (dir_ / "bad.e").string();
    ASSERT_FALSE(writeFileAtomically(bad, asBytes("CNWTEPRX")));
    const Case cases[] = {
        {{"save", (dir_ / "missing.e").string(), "-o", out}, 3, "文件路径错误或文件不存在\n"},
        {{"save", dir_.string(), "-o", out}, 3, "文件路径错误或文件不存在\n"},
        {{"sort", bad, "-o", out}, 3, "分析文件失败，文件标志头不正确\n"},
        {{"save", sample_}, 2, ""},
        {{"move", sample_, "0", "2", "-o", out}, 2, ""},
        {{"frobnicate", sample_}, 2, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), c.status) << c.args[0];
        // A file error names the file it concerns first.
        if (!c.error.empty()) {
            EXPECT_EQ(err_.str(), "ramulet-cli: " + c.args[1] + ": " + c.error);
        }
        EXPECT_EQ(read(out), old);
    }
    // A folder that does not exist: the write fails and says so.
    EXPECT_EQ(run({"save", sample_, "-o", (dir_ / "no" / "such.e").string()}), 5);
    EXPECT_NE(err_.str().find("cannot write"), std::string::npos);
    EXPECT_EQ(fs::directory_entry(dir_ / "no").exists(), false);
}

// --backup keeps an existing OUT beside it as NAME.bak.e before it is replaced; by default, and
// for an OUT that does not exist yet, no backup is made. A backup that cannot be written stops
// the save: status 5, OUT keeps its bytes.
TEST_F(cli_test, backup_keeps_the_replaced_out_beside_it) {
    const fs::path out = dir_ / "out.e";
    const fs::path backup = dir_ / "out.bak.e";
    const Bytes old = {'o', 'l', 'd'};
    ASSERT_EQ(run({"save", sample_, "--backup", "-o", out.string()}), 0) << err_.str();
    EXPECT_FALSE(fs::exists(backup));
    ASSERT_FALSE(writeFileAtomically(out, old));
    ASSERT_EQ(run({"save", sample_, "-o", out.string()}), 0) << err_.str();
    EXPECT_FALSE(fs::exists(backup));

    ASSERT_FALSE(writeFileAtomically(out, old));
    ASSERT_EQ(run({"move", sample_, "3", "0", "--backup", "-o", out.string()}), 0) << err_.str();
    EXPECT_EQ(read(backup), old);
    EXPECT_NE(out_.str().find("\nbackup " + backup.string() + "\nsaved " + out.string()),
              std::string::npos)
        << out_.str();
    const Bytes moved = read(out);
    ASSERT_EQ(run({"move", sample_, "3", "0", "-o", (dir_ / "plain.e").string()}), 0);
    EXPECT_EQ(read(dir_ / "plain.e"), moved);  // the backup changes nothing in OUT

    fs::remove(backup);
    fs::create_directory(backup);
    EXPECT_EQ(run({"save", sample_, "--backup", "-o", out.string()}), 5);
    EXPECT_EQ(
        err_.str().rfind(
            "ramulet-cli: " + out.string() + ": cannot back up to " + backup.string() + ": ", 0),
        0u)
        << err_.str();
    EXPECT_EQ(read(out), moved);
    EXPECT_TRUE(fs::is_directory(backup));

    // Only a command that writes OUT takes it.
    EXPECT_EQ(run({"show", sample_, "--backup"}), 2);
}

// One exit status per thing a script may act on, and nothing written unless it is 0. check
// answers as cmp does.
TEST_F(cli_test, exit_status_says_what_went_wrong) {
    const auto file = [&](const char* name, const Bytes& bytes) {
        const std::string path = (dir_ / name).string();
        EXPECT_FALSE(writeFileAtomically(path, bytes));
        return path;
    };
    const Bytes sample = makeSampleProject();
    const std::string check = passwordCheckText("pw");
    Bytes broken = sample;
    broken.push_back(0x19);  // a stray byte where a section should begin
    const std::string locked = file("locked.e", fixtures::protectedFile(sample, "pw"));
    const std::string module = file(
        "module.e", fixtures::protectedFile(sample, "pw", asBytes(check), kProtectedModuleVersion));
    const std::string future =
        file("future.e", fixtures::protectedFile(sample, "pw", asBytes(check), {2, 0, 0, 0}));
    const std::string notSource = file("program.exe", Bytes(200, 'M'));
    const std::string empty = file("empty.e", {});
    const std::string brokenFile = file("broken.e", broken);
    const std::string same = (dir_ / "same.e").string();
    ASSERT_EQ(run({"save", sample_, "-o", same}), 0) << err_.str();
    const std::string out = (dir_ / "out.e").string();
    const std::string missing = (dir_ / "missing.e").string();

    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"save", sample_, "-o", out}, 0},
        {{"move", sample_, "3", "0", "-o", out}, 0},
        {{"check", same}, 0},
        {{"show", locked, "--password", "pw"}, 0},
        // Refused as the window refuses; a save would differ.
        {{"move", sample_, "1", "6", "--after", "-o", out}, 1},
        {{"move", sample_, "6.1", "4.1", "-o", out}, 1},
        {{"check", sample_}, 1},
        // Usage, or a position that does not exist.
        {{"frobnicate", sample_}, 2},
        {{"save", sample_}, 2},
        {{"sort", sample_, "--by", "size", "-o", out}, 2},
        {{"move", sample_, "x", "1", "-o", out}, 2},
        {{"move", sample_, "99", "1", "-o", out}, 2},
        {{"move-sub", sample_, "4", "9", "1", "-o", out}, 2},
        {{"save", sample_, "-o"}, 2},
        // Not readable, or not a source file.
        {{"show", missing}, 3},
        {{"save", dir_.string(), "-o", out}, 3},
        {{"check", notSource}, 3},
        {{"check", empty}, 3},
        {{"sort", brokenFile, "-o", out}, 3},
        {{"show", future, "--password", "pw"}, 3},
        // The password: none, wrong, one GBK cannot hold; a protected module file.
        {{"show", locked}, 4},
        {{"check", locked, "--password", "nope"}, 4},
        {{"save", locked, "--password", "p\u00e4", "-o", out}, 4},
        {{"save", module, "--password", "pw", "-o", out}, 4},
        // The output cannot be written.
        {{"save", sample_, "-o", (dir_ / "no" / "such.e").string()}, 5},
        {{"move", sample_, "3", "0", "-o", dir_.string()}, 5},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(out);
        std::string line;
        for (const std::string& a : c.args)
            line += a + ' ';
        EXPECT_EQ(run(c.args), c.status) << line << err_.str();
        const bool writes = std::find(c.args.begin(), c.args.end(), out) != c.args.end();
        EXPECT_EQ(fs::exists(out), writes && c.status == 0) << line;
    }
    EXPECT_EQ(read(sample_), sample);  // no case touched the file it read
}

#ifndef _WIN32
// A real full disk (a small tmpfs, filled up): -o fails with the system's words, and the file it
// would have replaced keeps its bytes, with nothing left beside it. Needs the right to mount.
TEST_F(cli_test, a_full_disk_is_reported_in_the_systems_words) {
    const fs::path disk = dir_ / "disk";
    const testing_disk::SmallDisk smallDisk(disk, "64k");
    if (!smallDisk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << smallDisk.error();
    const fs::path out = disk / "out.e";
    const Bytes old = {'o', 'l', 'd'};
    ASSERT_FALSE(writeFileAtomically(out, old));
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            filler.flush();
    }
    EXPECT_EQ(run({"save", sample_, "-o", out.string()}), 5);
    EXPECT_EQ(err_.str(), "ramulet-cli: " + out.string() +
                              ": cannot write: " + systemErrorMessage(ENOSPC) + "\n");
    EXPECT_EQ(read(out), old);
    EXPECT_EQ(smallDisk.fileNames(), (std::vector<fs::path>{"filler", "out.e"}));
}
// The disk fills up half-way through a save: part of the new file fits, the rest does not.
// Exit status 5, the old file keeps its bytes and no temporary file is left behind.
TEST_F(cli_test, a_disk_full_half_way_through_a_save_exits_5_and_keeps_the_old_file) {
    const fs::path disk = dir_ / "disk";
    const testing_disk::SmallDisk smallDisk(disk, "512k");
    if (!smallDisk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << smallDisk.error();
    const std::string large = (dir_ / "large.e").string();
    const Bytes largeBytes = makeLargeSampleProject();
    ASSERT_FALSE(writeFileAtomically(large, largeBytes));
    const fs::path out = disk / "out.e";
    const Bytes old = {'o', 'l', 'd'};
    ASSERT_FALSE(writeFileAtomically(out, old));
    // Fill the disk until about half of the new file still fits.
    const auto freeBytes = [&] { return fs::space(disk).available; };
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (freeBytes() > largeBytes.size() / 2 &&
               filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            filler.flush();
    }
    ASSERT_GT(freeBytes(), 0u);
    ASSERT_LT(freeBytes(), largeBytes.size());

    EXPECT_EQ(run({"save", large, "-o", out.string()}), 5);
    EXPECT_EQ(err_.str(), "ramulet-cli: " + out.string() +
                              ": cannot write: " + systemErrorMessage(ENOSPC) + "\n");
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(read(out), old);
    EXPECT_EQ(smallDisk.fileNames(), (std::vector<fs::path>{"filler", "out.e"}));
}
#endif

// A protected file behaves as the plain file it holds; what is saved is always plain.
TEST_F(cli_test, protected_file_opens_with_its_password) {
    const std::string locked = (dir_ / "locked.e").string();
    // "密码" typed on a UTF-8 terminal is the GBK password c3 dc c2 eb.
    ASSERT_FALSE(writeFileAtomically(
        locked, fixtures::protectedFile(makeSampleProject(), "\xc3\xdc\xc2\xeb")));
    ASSERT_EQ(run({"show", locked, "--password", "密码"}), 0) << err_.str();
    const std::string shown = out_.str();
    ASSERT_EQ(run({"show", sample_}), 0);
    EXPECT_EQ(shown, out_.str());

    const std::string out = (dir_ / "plain.e").string();
    ASSERT_EQ(run({"sort", locked, "--password", "密码", "-o", out}), 0) << err_.str();
    EXPECT_TRUE(std::equal(kFileMagic.begin(), kFileMagic.end(), read(out).begin()));
    EXPECT_EQ(run({"check", locked, "--password", "密码"}), 1);  // the sample sets an item apart

    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"show", locked, "--password", "密"}, "打开加密文件失败，您输入的文件密码不正确\n"},
        {{"show", locked, "--password", ""}, "打开加密文件失败，您输入的文件密码不正确\n"},
        // No --password and no terminal to ask on.
        {{"show", locked}, "打开文件失败，未提供可用密码！\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), 4);
        EXPECT_EQ(err_.str(), "ramulet-cli: " + locked + ": " + c.error);
    }
}

// Nodes named by paths: in the sample, 4 is the class 类_文件读写 with three subs, 6 the group
// of global variables (2), 7 the data types (1), 8 the DLL commands (2), 9 the windows.
TEST_F(cli_test, move_and_sort_any_list_by_node_paths) {
    const std::string out = (dir_ / "out.e").string();
    ASSERT_EQ(run({"move", sample_, "6.2", "6.1", "-o", out}), 0) << err_.str();
    EXPECT_EQ(out_.str().substr(0, out_.str().find('\n')),
              "Tip：[全局变量]“全局_配置路径”  > >  [全局变量]“全局_计数”");
    EXPECT_EQ(childNames(out, 6), (std::vector<std::string>{"全局_配置路径", "全局_计数"}));

    // Onto the parent: first, whatever --after says; already first: no move, still written.
    ASSERT_EQ(run({"move", sample_, "8.2", "8", "--after", "-o", out}), 0) << err_.str();
    EXPECT_EQ(childNames(out, 8), (std::vector<std::string>{"Sleep", "信息框"}));
    fs::remove(out);
    ASSERT_EQ(run({"move", sample_, "8.1", "8", "-o", out}), 0) << err_.str();
    EXPECT_EQ(out_.str().rfind("no move", 0), 0u);
    EXPECT_TRUE(fs::exists(out));

    // A sub by its path is the same drop as move-sub.
    const std::string viaSub = (dir_ / "via-sub.e").string();
    ASSERT_EQ(run({"move", sample_, "4.3", "4.1", "-o", out}), 0) << err_.str();
    ASSERT_EQ(run({"move-sub", sample_, "4", "3", "1", "-o", viaSub}), 0) << err_.str();
    EXPECT_EQ(read(out), read(viaSub));
    // The length sort of an assembly's subs is sort-subs.
    ASSERT_EQ(run({"sort", sample_, "4", "-o", out}), 0) << err_.str();
    ASSERT_EQ(run({"sort-subs", sample_, "4", "-o", viaSub}), 0) << err_.str();
    EXPECT_EQ(read(out), read(viaSub));
    EXPECT_EQ(childNames(out, 4), (std::vector<std::string>{"关闭", "读入文件", "写出文件"}));

    // By name: capitals as small letters, then GBK bytes (pinyin order).
    ASSERT_EQ(run({"sort", sample_, "8", "--by", "name", "-o", out}), 0) << err_.str();
    EXPECT_EQ(childNames(out, 8), (std::vector<std::string>{"Sleep", "信息框"}));
    ASSERT_EQ(run({"sort", sample_, "0", "--by", "name", "-o", out}), 0) << err_.str();
    const std::vector<std::string> top = topLevelNames(out);
    EXPECT_EQ(std::vector<std::string>(top.begin(), top.begin() + 6),
              (std::vector<std::string>{"程序集_工具", "程序集_网络通信模块", "窗口程序集_启动窗口",
                                        "甲", "类_文件读写", "全局变量"}));
    fs::remove(out);
    ASSERT_EQ(run({"sort", sample_, "7", "--by", "name", "-o", out}), 0) << err_.str();
    EXPECT_EQ(out_.str().rfind("no change", 0), 0u);
    EXPECT_TRUE(fs::exists(out));
}

TEST_F(cli_test, node_paths_that_do_not_exist_or_cannot_move) {
    const std::string out = (dir_ / "out.e").string();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string error;
    };
    const Case cases[] = {
        {{"move", sample_, "4.0", "4.1"},
         2,
         "ramulet-cli: there is no node 4.0 to move: positions under node 4 run from 1 to 3\n"},
        {{"move", sample_, "6.1", "6.7"},
         2,
         "ramulet-cli: there is no node 6.7 to drop onto: positions under node 6 run from 1 to "
         "2\n"},
        {{"move", sample_, "7.1.1", "7"},
         2,
         "ramulet-cli: there is no node 7.1.1 to move: node 7.1 has no nodes under it\n"},
        {{"sort", sample_, "99"},
         2,
         "ramulet-cli: there is no top-level node 99 to sort: positions run from 1 to 13\n"},
        {{"move", sample_, "6.x", "6.1"}, 2, ""},
        {{"sort", sample_, "6", "--by", "size"}, 2, ""},
        {{"move", sample_, "6.1", "8.1"}, 1, "Tip：暂不支持节点跨越式移动。\n"},
        {{"move", sample_, "6.1", "4"}, 1, "Tip：暂不支持节点跨越式移动。\n"},
        {{"move", sample_, "9.1", "9"},
         1,
         "Tip：第一个窗口是启动窗口，必须保持在第一位，不能移动，也不能把其他窗口移到它前面。\n"},
        {{"move", sample_, "12.1", "12.2", "--after"},
         1,
         "Tip：模块引用表保持原有顺序（引用的先后可能决定同名时用哪个模块），不能移动或排序。\n"},
        {{"sort", sample_, "13"}, 1, "Tip：外部文件记录表保持原有顺序，不能移动或排序。\n"},
        {{"move", sample_, "11.1", "11.2"}, 1, "Tip：暂不支持移动\n"},
        {{"move", sample_, "4.1", "0"}, 1, "Tip：暂不支持节点跨越式移动。\n"},
        // A node whose children are no list that sorts: said in a sort's words.
        {{"sort", sample_, "11"}, 1, "Tip：该节点下没有可以排序的列表。\n"},
        {{"sort", sample_, "6.1", "--by", "name"}, 1, "Tip：该节点下没有可以排序的列表。\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", out});
        EXPECT_EQ(run(args), c.status) << c.args[2];
        if (!c.error.empty()) {
            EXPECT_EQ(err_.str(), c.error) << c.args[2];
        }
        EXPECT_FALSE(fs::exists(out)) << c.args[2];
    }
}

// On the real projects: the paths that show --paths prints are the ones move takes. In each file
// the global variables (or, without two of them, the top-level program items) have their first
// item moved after their second by the printed paths, and the saved file shows the two swapped.
TEST_F(cli_test, show_paths_on_real_projects_are_the_paths_move_takes) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(RAMULET_SHARED_DIR "/corpus", ec))
        if (e.path().extension() == ".e" || e.path().extension() == ".ec")
            files.push_back(e.path());
    if (files.empty())
        GTEST_SKIP() << "no corpus at " RAMULET_SHARED_DIR "/corpus";
    std::sort(files.begin(), files.end());
    const std::string out = (dir_ / "moved.e").string();
    int moved = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        if (run({"show", file.string(), "--paths"}) != 0)
            continue;  // a protected file: no password to give
        const std::vector<PathLine> lines = pathLines(out_.str());
        // The first two nodes under the group of global variables, or else the first two
        // program items (assemblies, window assemblies, classes) under the root.
        const auto firstTwo = [&](auto&& take) {
            std::vector<PathLine> two;
            for (const PathLine& l : lines)
                if (take(l) && two.size() < 2)
                    two.push_back(l);
            return two;
        };
        const auto globals = std::find_if(lines.begin(), lines.end(), [](const PathLine& l) {
            return l.depth() == 1 && l.tag() == "0x00000003";
        });
        std::vector<PathLine> two;
        if (globals != lines.end())
            two = firstTwo([&](const PathLine& l) {
                return l.depth() == 2 && l.path.starts_with(globals->path + ".");
            });
        if (two.size() < 2)
            two = firstTwo([](const PathLine& l) {
                return l.depth() == 1 &&
                       (l.tag().starts_with("0x09") || l.tag().starts_with("0x19") ||
                        l.tag().starts_with("0x49"));
            });
        if (two.size() < 2)
            continue;
        ASSERT_EQ(run({"move", file.string(), two[0].path, two[1].path, "--after", "-o", out}), 0)
            << two[0].path << " " << two[1].path << ": " << err_.str();
        ASSERT_EQ(run({"show", out, "--paths"}), 0) << err_.str();
        const std::vector<PathLine> after = pathLines(out_.str());
        const auto at = [&](const std::string& path) {
            const auto found = std::find_if(after.begin(), after.end(),
                                            [&](const PathLine& l) { return l.path == path; });
            return found == after.end() ? std::string() : found->text();
        };
        EXPECT_EQ(at(two[0].path), two[1].text());
        EXPECT_EQ(at(two[1].path), two[0].text());
        ++moved;
    }
    EXPECT_GT(moved, 0);
}

// A usage error is one line saying what is wrong, then one line pointing to -h; nothing else.
TEST_F(cli_test, a_usage_error_says_what_is_wrong_in_one_line) {
    const std::string out = (dir_ / "out.e").string();
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"move", sample_, "1", "2"}, "move writes a file: -o OUT is missing"},
        {{"sort", sample_, "--by", "size", "-o", out}, "--by takes length or name, not \"size\""},
        {{"show", sample_, "--by", "name"}, "--by is not an option of show"},
        {{"save", sample_, "-o"}, "-o needs a value"},
        {{"move", sample_, "1", "-o", out}, "missing argument: move takes FILE PATHS TARGET"},
        {{"apply", sample_}, "missing argument: apply takes FILE ORDER"},
        {{"show"}, "missing argument: show takes FILE"},
        {{"sort", sample_, "1", "2", "-o", out}, "too many arguments: sort takes FILE [NODE]"},
        {{"chek", sample_}, "unknown command \"chek\"; did you mean check?"},
        {{"move_sub", sample_}, "unknown command \"move_sub\"; did you mean move-sub?"},
        {{"frobnicate", sample_}, "unknown command \"frobnicate\""},
        {{}, "no command given"},
        {{"show", sample_, "-o", out}, "-o is not an option of show"},
        {{"save", sample_, "--after", "-o", out}, "--after is not an option of save"},
        {{"order", sample_, "--check"}, "--check is not an option of order"},
        {{"check", sample_, "--backup"}, "--backup is not an option of check"},
        {{"sort", sample_, "--paths", "-o", out}, "--paths is not an option of sort"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.args), 2);
        EXPECT_EQ(err_.str(),
                  "ramulet-cli: " + c.line + "\nramulet-cli -h lists every command and option.\n");
        EXPECT_EQ(out_.str(), "");
        EXPECT_FALSE(fs::exists(out));
    }
    // In Chinese, the same one line and the pointer to -h.
    std::ostringstream said, errors;
    EXPECT_EQ(runCli(
                  {"move", sample_, "1", "2"}, said, errors, [] { return std::nullopt; },
                  Language::kChinese),
              2);
    EXPECT_EQ(errors.str(),
              "ramulet-cli: move 要写出文件，缺少 -o OUT\nramulet-cli -h 列出所有命令和选项。\n");
}

// Every text of the command line has both forms, with the same things filled in.
TEST(cli_texts_test, every_text_has_a_chinese_and_an_english_form) {
    const auto placeholders = [](std::string_view text) {
        std::multiset<std::string> found;
        for (size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1))
            if (at + 2 < text.size() && text[at + 2] == '}' && text[at + 1] >= '1' &&
                text[at + 1] <= '9')
                found.insert(std::string(text.substr(at, 3)));
        return found;
    };
    for (const TwoLanguageText* text : clitext::kAll) {
        SCOPED_TRACE(text->english);
        EXPECT_FALSE(text->english.empty());
        EXPECT_FALSE(text->chinese.empty());
        EXPECT_NE(text->chinese, text->english);
        EXPECT_EQ(placeholders(text->chinese), placeholders(text->english));
    }
    EXPECT_EQ(fillText(clitext::kSaved, Language::kChinese, {"a.e", "12"}),
              "已保存 a.e（12 字节）");
    EXPECT_EQ(fillText(clitext::kSaved, Language::kEnglish, {"a.e", "12"}), "saved a.e (12 bytes)");
}

// The language: RAMULET_LANG when it says zh or en, else the first locale setting that is set.
TEST(cli_texts_test, the_language_follows_the_users_settings) {
    using L = Language;
    const std::optional<std::string_view> none;
    EXPECT_EQ(languageOfSettings(none, {"zh_CN.UTF-8", none, "C"}), L::kChinese);
    EXPECT_EQ(languageOfSettings(none, {"", "zh_TW", "C"}), L::kChinese);
    EXPECT_EQ(languageOfSettings(none, {none, none, "C"}), L::kEnglish);
    EXPECT_EQ(languageOfSettings(none, {"C", none, "zh_CN.UTF-8"}), L::kEnglish);
    EXPECT_EQ(languageOfSettings(none, {none, none, none}), L::kEnglish);
    EXPECT_EQ(languageOfSettings("en", {"zh_CN.UTF-8"}), L::kEnglish);
    EXPECT_EQ(languageOfSettings("zh", {"C"}), L::kChinese);
    EXPECT_EQ(languageOfSettings("fr", {"zh_CN"}), L::kChinese);
}

TEST_F(cli_test, each_language_has_its_usage_and_success_lines) {
    std::ostringstream said, errors;
    const auto prompt = [] { return std::nullopt; };
    ASSERT_EQ(runCli({"-h"}, said, errors, prompt, Language::kChinese), 0);
    EXPECT_TRUE(said.str().starts_with("用法：ramulet-cli COMMAND FILE [options]\n")) << said.str();
    said.str({});
    ASSERT_EQ(runCli({"-h"}, said, errors, prompt, Language::kEnglish), 0);
    EXPECT_TRUE(said.str().starts_with("usage: ramulet-cli COMMAND FILE [options]\n"));
    said.str({});
    const std::string out = (dir_ / "out.e").string();
    ASSERT_EQ(
        runCli({"move", sample_, "3", "0", "-o", out}, said, errors, prompt, Language::kChinese),
        0);
    EXPECT_NE(said.str().find("\n已保存 " + out + "（"), std::string::npos) << said.str();
    // The texts the window shares stay as they are: the refusal and the file error.
    said.str({});
    EXPECT_EQ(runCli({"move", sample_, "1", "6", "--after", "-o", out}, said, errors, prompt,
                     Language::kEnglish),
              1);
    EXPECT_TRUE(errors.str().starts_with("Tip：")) << errors.str();
}

TEST_F(cli_test, version_is_the_projects) {
    EXPECT_EQ(run({"--version"}), 0);
    EXPECT_EQ(out_.str(), "ramulet-cli " RAMULET_VERSION_TEXT "\n");
    EXPECT_EQ(err_.str(), "");
}

TEST_F(cli_test, help_explains_the_commands) {
    EXPECT_EQ(run({"-h"}), 0);
    for (const char* word : {"show",
                             "save",
                             "sort",
                             "move",
                             "check",
                             "--password",
                             "--after",
                             "move-sub FILE ITEM FROM TO [--after] -o OUT",
                             "sort-subs FILE ITEM -o OUT",
                             "sort FILE [NODE] [--by length|name] -o OUT",
                             "show FILE [--paths]",
                             "3.2",
                             "exit status:",
                             "0  success",
                             "examples:",
                             "ramulet-cli move project.e 3 5 -o new.e",
                             "for f in *.e; do",
                             "for %f in (*.e) do",
                             "1  the move or sort is refused",
                             "2  wrong arguments",
                             "3  the file cannot be read",
                             "4  a protected file whose password",
                             "5  the output cannot be written",
                             "order FILE [-o ORDER]",
                             "apply FILE ORDER -o OUT",
                             "apply --check FILE ORDER",
                             "order files:",
                             "[子程序 NAME]",
                             "    @按名称排序\n",
                             "#0x04000012"}) {
        EXPECT_NE(out_.str().find(word), std::string::npos) << word;
    }
}

}  // namespace
}  // namespace ramulet
