#include "cli/commands.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>

#include "cli/command_names.h"
#include "cli/exit_codes.h"
#include "cli/order_commands.h"
#include "cli/path_commands.h"
#include "cli/sub_commands.h"
#include "cli/tree_printer.h"
#include "container/atomic_file.h"
#include "container/backup_file.h"
#include "container/gbk.h"
#include "ramulet_version.h"
#include "tree/open_project.h"
#include "tree/tree_builder.h"

namespace ramulet {

namespace {

constexpr const char* kUsage = R"(usage: ramulet-cli COMMAND FILE [options]

Reads an Easy Language source file (.e) and works on the order of its lists: the top-level
program items (assemblies, window assemblies and classes), the subs of each of them, and the
global variables, data types and DLL commands. A save changes those orders, moves items the
project hides to the end of their tables and recomputes the section heads; check shows where.
An order file (below) keeps the order of every list as plain text beside the project.

A NODE is named by its path of positions as the tree shows them, counted from 1 and joined by
dots: 3 is the root's third child, 3.2 the second node under that; 0 is the root. show --paths
prints every node's path.

commands:
  show FILE [--paths]               print the project information, a line "----", then the
                                    program tree: one node per line, indented two spaces per
                                    level, with image index, tag and text; with --paths each
                                    line starts with the node's path and a tab
  save FILE -o OUT                  load and save without change (what closing the window and
                                    saving does)
  sort FILE [NODE] [--by length|name] -o OUT
                                    sort the nodes under NODE (default: the root's program
                                    items) by the byte length of their names (the default) or
                                    by name, and save
  move FILE PATHS TARGET [--after] -o OUT
                                    drop the nodes PATHS before their sibling TARGET (after it
                                    with --after), or onto their parent TARGET (then they go
                                    first), and save; PATHS and TARGET are NODE paths, so move
                                    FILE 3 0 puts the third top-level item first. PATHS may
                                    name several nodes of one list, joined by commas, and
                                    ranges: 3.2,3.5,3.7-3.9 moves those five as one block, in
                                    their present order
  move-sub FILE ITEM FROM TO [--after] -o OUT
                                    under top-level node ITEM, drop sub FROM before sub TO
                                    (after it with --after), positions counted from 1 as the
                                    tree shows them; TO 0 is ITEM's own node (before its first
                                    sub); only the order in ITEM's list of its subs changes
  sort-subs FILE ITEM -o OUT        sort the subs of top-level node ITEM by the byte length of
                                    their names and save
  check FILE                        save in memory and compare with the file, section by
                                    section; answers as cmp: exit status 0 when byte-identical,
                                    1 when a save would differ
  order FILE [-o ORDER]             write the order of every list as an order file: to ORDER,
                                    or to standard output
  apply FILE ORDER -o OUT           put each list that the order file ORDER names into its
                                    order, and save; items it names that the project lacks
                                    are listed on standard error and skipped
  apply --check FILE ORDER          write nothing: exit status 0 when the project stands in
                                    the order of ORDER, 1 with each item that stands
                                    elsewhere listed (for a pre-commit hook or CI)

options:
  -o OUT                            the file to write; replaced only once complete
  --password TEXT                   password of a protected file; without it the password is
                                    asked for on the terminal
  --by length|name                  the order of sort: by the byte length of the names, or by
                                    name (GBK bytes, A-Z as a-z; pinyin order for the common
                                    characters)
  --backup                          keep an existing OUT first, as NAME.bak.e for NAME.e
  --after                           move, move-sub: put PATHS (FROM) after TARGET (TO)
                                    instead of before it
  --paths                           show: start each node's line with its path and a tab
  --check                           apply: compare with the order file, write nothing
  -h, --help                        show this text
  --version                         show the version

order files:
  UTF-8 text, lines ended by CR LF or LF. A heading names a list: [程序集] the program
  items, [子程序 NAME] the subs of the program item NAME, [全局变量], [自定义数据类型],
  [Dll命令], [窗口], [常量], [图片] or [声音]. Under it one item per line, by its name as show prints it, in the order
  wanted; or one line @按名称排序 or @按名称长度排序, which sorts the list. An item the
  order file does not name stays right after the item it follows; a named item that the
  project lacks is skipped, and a list the order file does not name stays as it is. Lines
  starting with ; are comments; spaces at either end of a line do not count. An item whose
  name repeats in its list or is empty carries its id after a tab (#0x04000012); so does a
  heading whose item's name repeats. For example:
    ; the program items, the subs of one of them, the DLL commands sorted by name
    [程序集]
    窗口程序集_启动窗口
    类_文件读写
    [子程序 类_文件读写]
    读入文件
    关闭
    [Dll命令]
    @按名称排序

exit status:
  0  success
  1  the move or sort is refused (the window's Tip text says why), or check found differences;
     apply: a list cannot take the order file's order; apply --check: the project is not in it
  2  wrong arguments, a position that does not exist, or an order file that cannot be used
     (its line is named)
  3  the file cannot be read or is not a source file (also a protected file of an unknown
     version), or the order file cannot be read
  4  a protected file whose password is missing or wrong, or a protected module file
  5  the output cannot be written; nothing was replaced
Nothing is written unless the status is 0.

examples:
  ramulet-cli show project.e --paths              every node with its path
  ramulet-cli move project.e 3 5 -o new.e         node 3 before node 5
  ramulet-cli move project.e 8.1 8.2 --after -o new.e
                                                  in node 8 (a group), its first item after
                                                  its second
  ramulet-cli move project.e 8.2,8.4-8.6 8.1 -o new.e
                                                  in node 8, its items 2, 4, 5 and 6 as one
                                                  block before its first
  ramulet-cli sort project.e 8 --by name -o new.e
                                                  the items of node 8 sorted by name
  ramulet-cli order project.e -o project.order.txt
                                                  the order of every list, to keep in git
  ramulet-cli apply --check project.e project.order.txt
                                                  does the project stand in that order?
  a folder in a POSIX sh, each failure named with its status:
    mkdir sorted
    for f in *.e; do ramulet-cli sort "$f" -o "sorted/$f" || echo "$f: $?"; done
  a folder in cmd.exe, naming every file that a save would change or that does not read
  (in a .bat file write %%f for %f):
    for %f in (*.e) do @ramulet-cli check "%f" >nul || echo %f
)";

struct Options {
    std::string command;
    std::vector<std::string> positional;
    std::optional<std::string> output;
    std::optional<std::string> password;
    std::optional<std::string> by;
    bool after = false;
    bool backup = false;  // an existing OUT is copied to its backup before it is replaced
    bool paths = false;
    bool check = false;  // apply: compare only
    bool help = false;
    bool version = false;
};

std::optional<Options> parse(const std::vector<std::string>& args, std::ostream& err) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--after") {
            o.after = true;
        } else if (a == "--backup") {
            o.backup = true;
        } else if (a == "--paths") {
            o.paths = true;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "-o" || a == "--password" || a == "--by") {
            if (i + 1 >= args.size()) {
                err << "ramulet-cli: " << a << " needs a value\n";
                return std::nullopt;
            }
            (a == "-o" ? o.output : a == "--by" ? o.by : o.password) = args[++i];
        } else if (o.command.empty()) {
            o.command = a;
        } else {
            o.positional.push_back(a);
        }
    }
    return o;
}

std::filesystem::path pathFromUtf8(const std::string& s) {
    return std::filesystem::path(std::u8string(s.begin(), s.end()));
}

// Opens the file as a dropped file is opened. `input` receives the plain file as read when it is
// given (check compares a save with it). On failure `status` is the exit status to give.
std::optional<OpenedProject> open(const Options& o, std::ostream& err,
                                  const PasswordPrompt& terminalPrompt, Bytes* input, int& status) {
    PasswordPrompt prompt = terminalPrompt;
    if (o.password) {
        const std::string typed = *o.password;
        prompt = [typed]() { return passwordToGbk(std::string_view(typed)); };
    }
    const std::filesystem::path path = pathFromUtf8(o.positional[0]);
    OpenedProject opened =
        input != nullptr ? openProjectFile(path, prompt, *input) : openProjectFile(path, prompt);
    if (opened.failure) {
        err << gbkToUtf8(opened.error) << '\n';
        status = exitcode::forOpenFailure(*opened.failure);
        return std::nullopt;
    }
    return opened;
}

int save(OpenedProject& s, const Options& o, std::ostream& out, std::ostream& err) {
    const Bytes bytes = buildSavedFile(s.container, s.model);
    const std::filesystem::path target = pathFromUtf8(*o.output);
    const BackedUpWrite written = writeFileKeepingBackup(target, bytes, o.backup);
    const std::u8string backup = backupPathOf(target).u8string();
    const std::string backupText(backup.begin(), backup.end());
    if (written.backupFailed) {
        err << "ramulet-cli: cannot back up " << *o.output << " to " << backupText << ": "
            << written.failure.reason << '\n';
        return exitcode::kNotWritten;
    }
    if (written) {
        err << "ramulet-cli: cannot write " << *o.output << ": " << written.failure.reason << '\n';
        return exitcode::kNotWritten;
    }
    if (written.backupMade)
        out << "backup " << backupText << '\n';
    out << "saved " << *o.output << " (" << bytes.size() << " bytes)\n";
    return exitcode::kSuccess;
}

std::string keyText(const SectionHead& head) {
    std::string s;
    char hex[4];
    for (const uint8_t b : head.key) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        s += (s.empty() ? "" : " ") + std::string(hex);
    }
    return s;
}

std::string setApartSummary(const ProgramSection& p) {
    std::string s;
    const auto add = [&](size_t n, const char* what) {
        if (n != 0)
            s += (s.empty() ? "" : ", ") + std::to_string(n) + " " + what;
    };
    add(p.assemblies.size(), "program items");
    add(p.subs.size(), "subs");
    add(p.globals.size(), "global variables");
    add(p.dataTypes.size(), "data types");
    add(p.dllCommands.size(), "DLL commands");
    return s;
}

// The head fields that came out different, by name.
std::string headDifferences(const SectionRecord& in, const SectionRecord& saved) {
    std::string s;
    const auto add = [&](bool differs, const char* what) {
        if (differs)
            s += (s.empty() ? "" : ", ") + std::string(what);
    };
    add(in.head.index != saved.head.index, "index");
    add(in.head.flag != saved.head.flag || in.head.dataLength != saved.head.dataLength,
        "flag or length");
    add(in.head.dataChecksum != saved.head.dataChecksum, "data checksum");
    add(in.headChecksum != saved.headChecksum, "head checksum");
    return s;
}

int check(OpenedProject& s, const Bytes& input, std::ostream& out) {
    SectionContainer original = splitSections(input).container;
    const Bytes saved = buildSavedFile(s.container, s.model);
    const SectionContainer rebuilt = splitSections(saved).container;
    const std::string summary = setApartSummary(s.model.setApartProgram());
    bool identical = saved == input;
    for (size_t i = 0; i < original.sections.size() && i < rebuilt.sections.size(); ++i) {
        const SectionRecord& a = original.sections[i];
        const SectionRecord& b = rebuilt.sections[i];
        out << "section " << i + 1 << " (key " << keyText(a.head) << "): ";
        const bool samePayload = a.payload == b.payload;
        const std::string head = headDifferences(a, b);
        if (samePayload && head.empty() && a.head == b.head) {
            out << "byte-identical\n";
            continue;
        }
        out << "differs:";
        if (!samePayload) {
            out << " payload written anew";
            if (a.head.hasKey(kProgramSectionKey) && !summary.empty()) {
                out << " (items set apart moved to the end of their tables: " << summary << ")";
            } else if (a.head.hasKey(kProgramSectionKey)) {
                out << " (lengths, counts and offsets recomputed)";
            }
            out << ';';
        }
        if (!head.empty())
            out << " head fields recomputed: " << head << ';';
        out << '\n';
    }
    out << (identical ? "byte-identical\n" : "not byte-identical\n");
    return identical ? exitcode::kSuccess : exitcode::kDiffers;
}

}  // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const PasswordPrompt& terminalPrompt) {
    const std::optional<Options> parsed = parse(args, err);
    if (!parsed)
        return exitcode::kUsage;
    const Options& o = *parsed;
    if (o.help) {
        out << kUsage;
        return exitcode::kSuccess;
    }
    if (o.version) {
        out << "ramulet-cli " RAMULET_VERSION_TEXT "\n";
        return exitcode::kSuccess;
    }
    const bool subs = o.command == "move-sub" || o.command == "sort-subs";
    const bool apply = o.command == "apply";
    // order writes an order file, to -o or to standard output.
    const bool mayWrite = o.command == "order";
    const bool writes = o.command == "save" || o.command == "sort" || o.command == "move" || subs ||
                        (apply && !o.check);
    const size_t wanted = o.command == "move"                 ? 3
                          : o.command == "move-sub"           ? 4
                          : o.command == "sort-subs" || apply ? 2
                                                              : 1;
    // sort takes an optional NODE.
    const bool count =
        o.positional.size() == wanted || (o.command == "sort" && o.positional.size() == wanted + 1);
    const bool by = !o.by || (o.command == "sort" && (*o.by == "length" || *o.by == "name"));
    const bool known = std::ranges::find(kCliCommands, o.command) != std::end(kCliCommands);
    if (!known || !count || !by || (writes && !o.output) || (!writes && !mayWrite && o.output) ||
        (o.after && o.command != "move" && o.command != "move-sub") || (o.backup && !writes) ||
        (o.paths && o.command != "show") || (o.check && !apply)) {
        err << (known ? "ramulet-cli: wrong arguments for " + o.command + "\n"
                      : "ramulet-cli: unknown command\n")
            << kUsage;
        return exitcode::kUsage;
    }
    std::optional<std::vector<NodeRange>> from;
    std::optional<NodePath> to, node = NodePath{};
    if (o.command == "move") {
        from = parseNodePaths(o.positional[1]);
        to = parseNodePath(o.positional[2]);
        if (!from || !to) {
            err << "ramulet-cli: PATHS and TARGET are node paths: positions counted from 1, joined "
                   "by dots (0 is the root node); PATHS may list several, joined by commas, and "
                   "ranges such as 3.7-3.9\n";
            return exitcode::kUsage;
        }
    }
    if (o.command == "sort" && o.positional.size() == 2) {
        node = parseNodePath(o.positional[1]);
        if (!node) {
            err << "ramulet-cli: NODE is a node path: positions counted from 1, joined by dots (0 "
                   "is the root node)\n";
            return exitcode::kUsage;
        }
    }
    std::optional<SubCommand> subCommand;
    if (subs) {
        subCommand = parseSubCommand(o.command == "move-sub",
                                     {o.positional.begin() + 1, o.positional.end()}, o.after, err);
        if (!subCommand)
            return exitcode::kUsage;
    }
    // The order file is read first: one that cannot be read asks for no password.
    std::optional<std::string> orderText;
    if (apply) {
        orderText = readOrderFile(pathFromUtf8(o.positional[1]), err);
        if (!orderText)
            return exitcode::kUnreadable;
    }
    Bytes input;
    int openStatus = exitcode::kUnreadable;
    std::optional<OpenedProject> s =
        open(o, err, terminalPrompt, o.command == "check" ? &input : nullptr, openStatus);
    if (!s)
        return openStatus;
    if (subCommand) {
        if (const auto failed = runSubCommand(*subCommand, s->model, s->tree, out, err))
            return *failed;
    }

    if (o.command == "show") {
        out << describeTree(s->tree, o.paths ? NodePaths::kShown : NodePaths::kHidden);
        return exitcode::kSuccess;
    }
    if (o.command == "check")
        return check(*s, input, out);
    if (o.command == "order") {
        std::optional<std::filesystem::path> target;
        if (o.output)
            target = pathFromUtf8(*o.output);
        return runOrder(s->model, target, out, err);
    }
    if (apply && o.check)
        return runApplyCheck(s->model, o.positional[1], *orderText, out, err);
    std::optional<int> failed;
    if (o.command == "sort") {
        const SortKey key = o.by == "name" ? SortKey::kName : SortKey::kNameLength;
        failed = runPathSort(s->model, s->tree, *node, key, out, err);
    }
    if (o.command == "move")
        failed = runPathMove(s->model, s->tree, *from, *to, o.after, out, err);
    if (apply)
        failed = runApply(s->model, o.positional[1], *orderText, out, err);
    if (failed)
        return *failed;
    return save(*s, o, out, err);
}

}  // namespace ramulet
