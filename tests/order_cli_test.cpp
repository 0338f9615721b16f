// ramulet-cli order and apply: the order file written, a project put into it and saved, the
// check a pre-commit hook runs, and every exit status; on every real project, its own order
// file applied saves exactly the bytes of a plain save.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "cli/commands.h"
#include "container/atomic_file.h"
#include "tests/order_file_fixture.h"

namespace ramulet {
namespace {

namespace fs = std::filesystem;

class order_cli_test : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("ramulet-order-" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        project_ = path("project.e");
        ASSERT_FALSE(
            writeFileAtomically(project_, writeProjectFile(orderfiletest::fixtureModel())));
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const char* name) const { return (dir_ / name).string(); }

    int run(std::vector<std::string> args) {
        out_.str({});
        err_.str({});
        return runCli(args, out_, err_, [] { return std::nullopt; });
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void write(const fs::path& p, std::string_view text) {
        ASSERT_FALSE(writeFileAtomically(p, asBytes(text)));
    }
    // The lines of one list of `file`'s order file, after its heading.
    std::vector<std::string> listLines(const std::string& file, const std::string& heading) {
        EXPECT_EQ(run({"order", file}), 0) << err_.str();
        std::istringstream text(out_.str());
        std::vector<std::string> lines;
        bool in = false;
        for (std::string line; std::getline(text, line);) {
            if (line.starts_with("["))
                in = line == heading || line.starts_with(heading + "\t");
            else if (in && !line.empty())
                lines.push_back(line);
        }
        return lines;
    }

    fs::path dir_;
    std::string project_;
    std::ostringstream out_, err_;
};

TEST_F(order_cli_test, order_writes_the_order_file_or_prints_it) {
    const std::string order = path("project.order.txt");
    ASSERT_EQ(run({"order", project_, "-o", order}), 0) << err_.str();
    const std::string written = read(order);
    EXPECT_EQ(out_.str(), "saved " + order + " (" + std::to_string(written.size()) + " bytes)\n");
    EXPECT_TRUE(written.starts_with("\xEF\xBB\xBF; Ramulet"));
    EXPECT_NE(written.find("\r\n[程序集]\r\n窗口程序集_启动窗口\r\n"), std::string::npos);
    // On standard output with the line ends of text output; otherwise the same.
    ASSERT_EQ(run({"order", project_}), 0) << err_.str();
    std::string lf = written;
    lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
    EXPECT_EQ(out_.str(), lf);
    EXPECT_EQ(err_.str(), "");

    EXPECT_EQ(run({"order", project_, "-o", path("no/such/folder.txt")}), 5);
    EXPECT_NE(err_.str().find("cannot write"), std::string::npos);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"order"},
                                                 {"order", project_, order},
                                                 {"order", project_, "--check"},
                                                 {"order", project_, "-o", order, "--backup"}}) {
        EXPECT_EQ(run(args), 2) << args.size();
    }
}

// The lines of a list after an apply, the messages, the status, and whether OUT is written.
TEST_F(order_cli_test, apply_puts_each_named_list_into_its_order) {
    const std::string order = path("wanted.order.txt");
    const std::string out = path("out.e");
    const std::string plain = path("plain.e");
    ASSERT_EQ(run({"save", project_, "-o", plain}), 0) << err_.str();
    struct Case {
        const char* what;
        std::string text;
        std::string heading;
        std::vector<std::string> lines;  // of that list, after
        std::string stdoutStart;
        std::string stderrText;
        int checkStatus;  // of apply --check on the result: 1 while lines name no item
    };
    const Case cases[] = {
        {"added, removed and renamed items",
         "[程序集]\r\n新的程序集\r\n类_文件读写\r\n窗口程序集_启动窗口\r\n程序集_公共\r\n"
         "甲\t#0x09000003\r\n[全局变量]\r\n全局_计数\r\n全局_计数\r\n",
         "[程序集]",
         {"类_文件读写", "程序集_网络通信模块", "甲\t#0x09000007", "窗口程序集_启动窗口",
          "程序集_工具", "甲\t#0x09000003"},
         "Tip：程序集已按顺序文件排列\nsaved ",
         "ramulet-cli: " + order + " line 2: [程序集] 新的程序集: not in the project, skipped\n" +
             "ramulet-cli: " + order +
             " line 5: [程序集] 程序集_公共: not in the project, skipped\n" +
             "ramulet-cli: " + order + " line 9: [全局变量] 全局_计数: named before, skipped\n",
         1},
        {"a sort, with a byte order mark and LF line ends",
         "\xEF\xBB\xBF[Dll命令]\n@按名称排序\n",
         "[Dll命令]",
         {"\\x3bx", "Sleep", "信息框"},
         "Tip：Dll命令已按名称排序\nsaved ",
         "",
         0},
        {"the subs of an item whose name repeats, by its id",
         "[子程序 甲]\t#0x09000007\ngo\n",
         "[子程序 甲]\t#0x09000007",
         {"go"},
         "no change: the lists already stand in that order\nsaved ",
         "",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(order, c.text);
        fs::remove(out);
        ASSERT_EQ(run({"apply", project_, order, "-o", out}), 0) << err_.str();
        EXPECT_EQ(out_.str().substr(0, c.stdoutStart.size()), c.stdoutStart);
        EXPECT_EQ(err_.str(), c.stderrText);
        EXPECT_EQ(listLines(out, c.heading), c.lines);
        // The result stands in that order, and the check says so unless lines name no item.
        EXPECT_EQ(run({"apply", "--check", out, order}), c.checkStatus) << out_.str();
        if (c.checkStatus == 0)
            EXPECT_EQ(out_.str(), "in the order of " + order + "\n");
        else
            EXPECT_EQ(out_.str().find(": at "), std::string::npos) << out_.str();
    }
    // Already in that order: saved unchanged, as a plain save.
    ASSERT_EQ(run({"order", project_, "-o", order}), 0);
    ASSERT_EQ(run({"apply", project_, order, "-o", out}), 0) << err_.str();
    EXPECT_EQ(read(out), read(plain));
}

TEST_F(order_cli_test, check_lists_what_stands_elsewhere_and_writes_nothing) {
    const std::string order = path("wanted.order.txt");
    write(order,
          "[程序集]\n甲\t#0x09000007\n窗口程序集_启动窗口\n没有的程序集\n[Dll命令]\n@按名称排序\n");
    const std::string before = read(project_);
    EXPECT_EQ(run({"apply", "--check", project_, order}), 1);
    EXPECT_EQ(out_.str(),
              "ramulet-cli: " + order + " line 4: [程序集] 没有的程序集: not in the project\n" +
                  "[程序集] 甲 #0x09000007: at 6, the order file puts it at 1\n"
                  "[Dll命令] \\x3bx: at 3, the order file puts it at 1\n"
                  "[Dll命令] 信息框: at 1, the order file puts it at 3\n"
                  "ramulet-cli: " +
                  order +
                  ": the order file names what the project does not have, so it is out of date; "
                  "to write it anew from the project: ramulet-cli order " +
                  project_ + " -o " + order + "\nnot in the order of " + order +
                  ": 3 items stand elsewhere\n");
    EXPECT_EQ(err_.str(), "");
    EXPECT_EQ(read(project_), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

// Every way apply ends without writing OUT: its status and what it says.
TEST_F(order_cli_test, apply_refuses_and_fails_without_writing) {
    // The class's 关闭 missing from its idList: its subs keep their order.
    ProjectModel model = orderfiletest::fixtureModel();
    model.workingProgram().assemblies[3].idList = {0x04000003, 0x04000005};
    const std::string unlisted = path("unlisted.e");
    ASSERT_FALSE(writeFileAtomically(unlisted, writeProjectFile(model)));
    const std::string order = path("wanted.order.txt");
    const std::string out = path("out.e");
    struct Case {
        std::string text;  // the order file; none: it does not exist
        std::vector<std::string> args;
        int status;
        std::string error;  // the start of stderr
    };
    const std::string where = "ramulet-cli: " + order + " line ";
    const Case cases[] = {
        {"[程序集]\n类_文件读写\n[子程序 类_文件读写]\n写出文件\n读入文件\n",
         {"apply", unlisted, order, "-o", out},
         1,
         where + "3: [子程序 类_文件读写] cannot be put in that order:\n"
                 "Tip：有子程序不在该程序集的子程序顺序表中，暂不支持排序。\n"},
        {"[程序集]\n\n[程式集]\n",
         {"apply", project_, order, "-o", out},
         2,
         where + "3: unknown heading (the headings are [程序集], [子程序 NAME], [全局变量], "
                 "[自定义数据类型], [Dll命令], [窗口], [常量], [图片], [声音]): \"[程式集]\"\n"},
        {"[子程序 没有]\n",
         {"apply", project_, order, "-o", out},
         2,
         where + "1: the heading names no item of the project: \"[子程序 没有]\"\n"},
        {"[全局变量]\n甲\t#x1\n", {"apply", "--check", project_, order}, 2, where + "2: no id"},
        {"[全局变量]\n@按名称\n",
         {"apply", project_, order, "-o", out},
         2,
         where + "2: unknown sort"},
        {"",
         {"apply", project_, path("missing.txt"), "-o", out},
         3,
         "ramulet-cli: " + path("missing.txt") + ": cannot read the order file\n"},
        {"",
         {"apply", project_, dir_.string(), "-o", out},
         3,
         "ramulet-cli: " + dir_.string() + ": cannot read"},
        {"[程序集]\n", {"apply", path("missing.e"), order, "-o", out}, 3, ""},
        {"[程序集]\n",
         {"apply", project_, order},
         2,
         "ramulet-cli: apply writes a file: -o OUT is missing\n"
         "ramulet-cli -h lists every command and option.\n"},
        {"; [程序集]\r\n",
         {"apply", project_, order, "-o", out},
         1,
         "ramulet-cli: " + order + ": the order file asks for nothing"},
        {"[程序集]\n", {"apply", "--check", project_, order, "-o", out}, 2, ""},
        {"[程序集]\n", {"apply", project_, "-o", out}, 2, ""},
        {"[程序集]\n", {"save", project_, "--check", "-o", out}, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write(order, c.text);
        EXPECT_EQ(run(c.args), c.status) << err_.str();
        EXPECT_EQ(err_.str().substr(0, c.error.size()), c.error);
        EXPECT_FALSE(fs::exists(out));
    }
}

// The order files a check used to pass: each ends it with 1 or 2, naming its line; apply keeps
// going past names it cannot find, and stops on all the rest.
TEST_F(order_cli_test, the_check_fails_on_every_file_that_does_not_say_the_order) {
    const std::string order = path("wanted.order.txt");
    const std::string out = path("out.e");
    const std::string where = "ramulet-cli: " + order + " line ";
    struct Case {
        const char* what;
        std::string text;
        int check;         // apply --check
        int apply;         // apply -o OUT
        std::string said;  // in what --check prints, stdout and stderr together
    };
    const Case cases[] = {
        {"CR alone ends a line", "[程序集]\r甲\t#0x09000007\r窗口程序集_启动窗口\r", 1, 0,
         "[程序集] 甲 #0x09000007: at 6, the order file puts it at 1\n"},
        {"only names the project lacks", "[程序集]\r\n不存在的\r\n", 1, 0,
         where + "2: [程序集] 不存在的: not in the project\n"},
        {"an id that belongs to another item", "[程序集]\n甲\t#0x09000005\n", 1, 0,
         where + "2: [程序集] 甲 #0x09000005: no item of this name has that id; theirs: "
                 "#0x09000003, #0x09000007\n"},
        {"an inline comment", "[程序集]\n程序集_工具 ; comment\n", 2, 2,
         where + "2: a name holds no space"},
        {"a full-width space", "[程序集]\n程序集_工具　\n", 2, 2,
         where + "2: a name holds no space"},
        {"a heading in full-width brackets first", "【程序集】\n程序集_工具\n", 2, 2,
         where + "1: a heading takes the ASCII brackets [ ], not the full-width 【】 or ［］: "
                 "\"【程序集】\"\n"},
        {"a heading in full-width brackets later", "[Dll命令]\n@按名称排序\n【程序集】\n", 2, 2,
         where + "3: a heading takes the ASCII brackets"},
        {"nothing at all", "; 只有注释\n\n", 1, 1,
         "ramulet-cli: " + order + ": the order file asks for nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(order, c.text);
        EXPECT_EQ(run({"apply", "--check", project_, order}), c.check);
        const std::string said = out_.str() + err_.str();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        fs::remove(out);
        EXPECT_EQ(run({"apply", project_, order, "-o", out}), c.apply) << err_.str();
        EXPECT_EQ(fs::exists(out), c.apply == 0);
    }
}

// git diff runs order as a text conversion and stops the whole diff when it fails: a file it
// cannot show as an order gets one line instead, and status 0; with -o it is an error as ever.
TEST_F(order_cli_test, order_to_standard_output_notes_a_file_it_cannot_show) {
    const std::string missing = path("missing.e");
    EXPECT_EQ(run({"order", missing}), 0);
    EXPECT_EQ(out_.str(), "; ramulet-cli: " + missing +
                              " cannot be shown as an order: 文件路径错误或文件不存在\n");
    EXPECT_EQ(err_.str(), "");
    EXPECT_EQ(run({"order", missing, "-o", path("order.txt")}), 3);
    EXPECT_EQ(err_.str(), "ramulet-cli: " + missing + ": 文件路径错误或文件不存在\n");
    EXPECT_EQ(out_.str(), "");
}

// The project files of the corpus (source and module files), sorted.
std::vector<fs::path> corpusProjects() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(RAMULET_SHARED_DIR "/corpus", ec))
        if (e.path().extension() == ".e" || e.path().extension() == ".ec")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// On every real project: order, then apply of that order, saves exactly what a plain save saves,
// and the check finds it in order.
TEST_F(order_cli_test, every_real_file_applies_its_own_order_file_unchanged) {
    const std::vector<fs::path> files = corpusProjects();
    if (files.empty())
        GTEST_SKIP() << "no corpus at " RAMULET_SHARED_DIR "/corpus";
    const std::string order = path("file.order.txt");
    const std::string plain = path("plain.e");
    const std::string applied = path("applied.e");
    int done = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        if (run({"save", file.string(), "-o", plain}) != 0)
            continue;  // a protected file: no password to give
        ASSERT_EQ(run({"order", file.string(), "-o", order}), 0) << err_.str();
        ASSERT_EQ(run({"apply", file.string(), order, "-o", applied}), 0) << err_.str();
        EXPECT_EQ(out_.str().rfind("no change", 0), 0u) << out_.str();
        EXPECT_EQ(err_.str(), "");
        EXPECT_TRUE(read(applied) == read(plain));
        EXPECT_EQ(run({"apply", "--check", file.string(), order}), 0) << out_.str();
        ++done;
    }
    EXPECT_GT(done, 0);
}

// The block's paths: a list, a range, the target inside the block, two lists, and no list at all.
TEST_F(order_cli_test, move_takes_a_block_of_paths_of_one_list) {
    const std::string out = path("out.e");
    struct Row {
        std::vector<std::string> args;
        int status;
        const char* says;  // on standard output for 0, on standard error otherwise
    };
    const Row rows[] = {
        {{"2,3", "1"}, 0, "Tip："},
        {{"2-3", "1"}, 0, "Tip："},
        {{"1,3", "3"}, 0, "no move"},
        {{"1,1.1", "3"}, 2, "of one list"},
        {{"1,30-32", "3"}, 2, "there is no top-level node 30"},
        {{"3-2", "1"}, 2, "PATHS and TARGET are node paths"},
        {{"1,,2", "1"}, 2, "PATHS and TARGET are node paths"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0] + " " + row.args[1]);
        fs::remove(out);
        EXPECT_EQ(run({"move", project_, row.args[0], row.args[1], "-o", out}), row.status);
        const std::string said = row.status == 0 ? out_.str() : err_.str();
        EXPECT_NE(said.find(row.says), std::string::npos) << said;
        EXPECT_EQ(fs::exists(out), row.status == 0);
    }
}

// The lines of `text` split at '\n', without a '\r' before it.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// A block move on the command line puts the list into the order an order file can name: on every
// real project with a list of five items or more, moving items 2 and 4 before item 1, and items
// 1 and 3 after item 5, ends with the status and saves exactly the bytes that apply of an order
// file naming that order does.
TEST_F(order_cli_test, block_moves_save_what_apply_of_the_same_order_saves) {
    const std::vector<fs::path> files = corpusProjects();
    if (files.empty())
        GTEST_SKIP() << "no corpus at " RAMULET_SHARED_DIR "/corpus";
    const std::string order = path("block.order.txt");
    const std::string moved = path("moved.e");
    const std::string applied = path("applied.e");
    struct Row {
        const char* what;
        std::vector<int> block;
        int target;
        bool after;
        std::vector<int> newOrder;  // the first five items afterwards; the others follow
    };
    const Row rows[] = {
        {"2 and 4 before 1", {2, 4}, 1, false, {2, 4, 1, 3, 5}},
        {"1 and 3 after 5", {1, 3}, 5, true, {2, 4, 5, 1, 3}},
    };
    int lists = 0, saved = 0, refused = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        if (run({"show", file.string(), "--paths"}) != 0)
            continue;  // a protected file: no password to give
        // Each node's children, by the texts show prints (as an order file names them).
        std::map<std::string, std::vector<std::string>> children;
        for (const std::string& line : linesOf(out_.str())) {
            const size_t tab = line.find('\t');
            if (tab == std::string::npos || line.find("----") == 0)
                continue;
            const std::string nodePath = line.substr(0, tab);
            const size_t text = line.rfind('\t');
            const size_t dot = nodePath.rfind('.');
            const std::string parent = nodePath == "0"            ? ""
                                       : dot == std::string::npos ? "0"
                                                                  : nodePath.substr(0, dot);
            if (!parent.empty())
                children[parent].push_back(line.substr(text + 1));
        }
        ASSERT_EQ(run({"order", file.string()}), 0) << err_.str();
        // The order file's lists: heading and item lines (their names before any id).
        std::vector<std::pair<std::string, std::vector<std::string>>> sections;
        for (const std::string& line : linesOf(out_.str())) {
            if (line.starts_with("["))
                sections.push_back({line, {}});
            else if (!sections.empty() && !line.empty() && !line.starts_with(";"))
                sections.back().second.push_back(line);
        }
        int listsOfFile = 0;
        for (const auto& [heading, items] : sections) {
            if (items.size() < 5 || listsOfFile == 2)
                continue;
            // The node whose first children the list's items are.
            std::string node;
            for (const auto& [candidate, texts] : children) {
                bool same = texts.size() >= items.size();
                for (size_t i = 0; same && i < items.size(); ++i)
                    same = texts[i] == items[i].substr(0, items[i].find('\t'));
                if (same && (node.empty() || candidate.size() < node.size()))
                    node = candidate;
            }
            if (node.empty())
                continue;  // names the tree shows otherwise
            ++listsOfFile;
            ++lists;
            const auto at = [&](int position) {
                return (node == "0" ? "" : node + ".") + std::to_string(position);
            };
            for (const Row& row : rows) {
                SCOPED_TRACE(heading + " " + row.what);
                std::string block;
                for (const int position : row.block)
                    block += (block.empty() ? "" : ",") + at(position);
                std::vector<std::string> args{"move",         file.string(), block,
                                              at(row.target), "-o",          moved};
                if (row.after)
                    args.push_back("--after");
                fs::remove(moved);
                const int moveStatus = run(args);
                // The whole list: an item an order file leaves out stays after the one it follows.
                std::string orderText = heading + "\n";
                for (const int item : row.newOrder)
                    orderText += items[static_cast<size_t>(item - 1)] + "\n";
                for (size_t item = row.newOrder.size(); item < items.size(); ++item)
                    orderText += items[item] + "\n";
                write(order, orderText);
                fs::remove(applied);
                const int applyStatus = run({"apply", file.string(), order, "-o", applied});
                ASSERT_EQ(moveStatus, applyStatus) << err_.str();
                if (moveStatus == 0) {
                    ++saved;
                    EXPECT_TRUE(read(moved) == read(applied));
                } else {
                    ++refused;
                    EXPECT_FALSE(fs::exists(moved));
                }
            }
        }
    }
    EXPECT_GT(saved, 0);
    RecordProperty("lists", lists);
    RecordProperty("refused", refused);
}

}  // namespace
}  // namespace ramulet
