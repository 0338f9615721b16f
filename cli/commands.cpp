/*
 * Runs ramulet-cli. runCli parses the arguments into Options and answers help and version. It then
 * rejects a bad command line through usageError and parses node paths, sub-command arguments and
 * the order file before the project file is opened. The file is opened with open, any damage is
 * reported on standard error, and runOnOpened dispatches to showing, checking, ordering or an edit
 * whose result save writes to -o. A damaged file's status passes through withDamage, except for
 * order printed to standard output.
 */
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
#include "tree/cli_texts.h"
#include "tree/open_project.h"
#include "tree/tree_builder.h"

namespace ramulet {

namespace {

// Prefix of each error and warning line written to standard error.
constexpr const char* kProgram = "ramulet-cli: ";

// The command line as parsed, before any check of which options fit which command; usageError does
// that check.
struct Options {
    std::string command;
    std::vector<std::string> positional;
    // Value of -o: the OUT file a writing command saves to, or where order writes its order file.
    std::optional<std::string> output;
    std::optional<std::string> password;
    // Value of --by; usageError accepts only "length" or "name".
    std::optional<std::string> by;
    bool after = false;
    bool backup = false;  // an existing OUT is copied to its backup before it is replaced
    // show: print each node with its path.
    bool paths = false;
    bool check = false;  // apply: compare only
    bool help = false;
    bool version = false;
};

// What a usage error says, in one line; empty for none.
using UsageError = std::string;

// Options may stand anywhere; the first other word is the command and the rest are positional, in
// order. Words starting with a dash that are not listed options are not rejected here but become
// the command or a positional. A repeated value option keeps its last value.
std::optional<Options> parse(const std::vector<std::string>& args, UsageError& error,
                             Language language) {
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
            // -o, --password and --by take the next argument whatever it looks like, so "-o
            // --help" sets the output to "--help". Only a value option as the last argument is an
            // error. The nested conditional picks the optional to fill, and ++i skips the value so
            // it is not read again as a word.
            if (i + 1 >= args.size()) {
                error = fillText(clitext::kNeedsValue, language, {a});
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

// The edit distance of two short words (insertions, deletions and changes of one character).
size_t editDistance(std::string_view a, std::string_view b) {
    // Keeps one row of the dynamic-programming table: row[j] is the distance between the first i
    // characters of a and the first j of b, and diagonal holds the previous row's row[j-1]. For
    // example "shwo" against "show" gives 2, since swapping two letters counts as two changes.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            // Deletion, insertion, or a change that costs 1 only when the characters differ.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The command nearest to a mistyped one, when one is close enough to be meant.
std::optional<std::string_view> nearestCommand(std::string_view typed) {
    std::optional<std::string_view> nearest;
    // Only distances 0 to 2 qualify. The test is strict, so on a tie the command listed first in
    // kCliCommands wins. "mve" is 1 from "move" and gets it suggested; "xyz" is at least 3 from
    // every command and gets no suggestion.
    size_t best = 3;  // two mistakes at most
    for (const std::string_view command : kCliCommands) {
        const size_t distance = editDistance(typed, command);
        if (distance < best) {
            best = distance;
            nearest = command;
        }
    }
    return nearest;
}

// The arguments after each command, as the usage writes them; optional ones in brackets.
std::string_view argumentsOf(std::string_view command) {
    // usageError counts the spaces here to get the number of arguments, so the words must be
    // separated by single spaces.
    if (command == "sort")
        return "FILE [NODE]";
    if (command == "move")
        return "FILE PATHS TARGET";
    if (command == "move-sub")
        return "FILE ITEM FROM TO";
    if (command == "sort-subs")
        return "FILE ITEM";
    if (command == "apply")
        return "FILE ORDER";
    return "FILE";
}

// What is wrong with the command line, in one line; empty when nothing is.
UsageError usageError(const Options& o, Language language) {
    // Checks in a fixed order and reports only the first problem: command present and known,
    // options that fit the command, the value of --by, the argument count, and then -o for writing
    // commands.
    const std::string& c = o.command;
    if (c.empty())
        return fillText(clitext::kNoCommand, language);
    if (std::ranges::find(kCliCommands, c) == std::end(kCliCommands)) {
        if (const std::optional<std::string_view> near = nearestCommand(c))
            return fillText(clitext::kUnknownCommandNear, language, {c, *near});
        return fillText(clitext::kUnknownCommand, language, {c});
    }
    const bool apply = c == "apply";
    // The commands that save a file and therefore need -o; apply writes only without --check.
    const bool writes = c == "save" || c == "sort" || c == "move" || c == "move-sub" ||
                        c == "sort-subs" || (apply && !o.check);
    const auto notHere = [&](std::string_view option) {
        return fillText(clitext::kOptionNotHere, language, {option, c});
    };
    if (o.by && c != "sort")
        return notHere("--by");
    if (o.by && *o.by != "length" && *o.by != "name")
        return fillText(clitext::kUnknownBy, language, {*o.by});
    if (o.after && c != "move" && c != "move-sub")
        return notHere("--after");
    if (o.paths && c != "show")
        return notHere("--paths");
    if (o.check && !apply)
        return notHere("--check");
    if (o.backup && !writes)
        return notHere("--backup");
    // order writes an order file, to -o or to standard output.
    if (o.output && !writes && c != "order")
        return notHere("-o");
    // Sort's bracketed NODE is dropped from the required count and allowed as one extra. "FILE
    // [NODE]" has one space, so 2 - 1 = 1 wanted and 2 at most; "FILE ITEM FROM TO" gives 4 wanted
    // and 4 at most.
    const std::string_view arguments = argumentsOf(c);
    const size_t wanted = static_cast<size_t>(std::count(arguments.begin(), arguments.end(), ' ')) +
                          1 - (c == "sort" ? 1 : 0);
    const size_t most = c == "sort" ? wanted + 1 : wanted;
    if (o.positional.size() < wanted)
        return fillText(clitext::kMissingArgument, language, {c, arguments});
    if (o.positional.size() > most)
        return fillText(clitext::kTooManyArguments, language, {c, arguments});
    // Tested after the count, so a writing command lacking both its arguments and -o reports the
    // arguments first.
    if (writes && !o.output)
        return fillText(clitext::kMissingOutput, language, {c});
    return {};
}

// Writes the error and the pointer to help, and returns the usage status so callers can return it
// directly.
int reportUsageError(const UsageError& error, std::ostream& err, Language language) {
    err << kProgram << error << '\n' << clitext::kSeeHelp.in(language) << '\n';
    return exitcode::kUsage;
}

std::filesystem::path pathFromUtf8(const std::string& s) {
    // Building from a u8string makes the bytes read as UTF-8 rather than in the platform's narrow
    // encoding.
    return std::filesystem::path(std::u8string(s.begin(), s.end()));
}

// Opens the file as a dropped file is opened. `input` receives the plain file as read when it is
// given (check compares a save with it). On failure `status` is the exit status to give and
// `error` what to say (the load's own text).
std::optional<OpenedProject> open(const Options& o, const PasswordPrompt& terminalPrompt,
                                  Bytes* input, int& status, std::string& error) {
    // --password replaces the terminal prompt with one that returns the typed text after
    // passwordToGbk. The lambda holds its own copy of the text.
    PasswordPrompt prompt = terminalPrompt;
    if (o.password) {
        const std::string typed = *o.password;
        prompt = [typed]() { return passwordToGbk(std::string_view(typed)); };
    }
    // positional[0] is FILE; usageError has already required at least one positional for every
    // command.
    const std::filesystem::path path = pathFromUtf8(o.positional[0]);
    OpenedProject opened =
        input != nullptr ? openProjectFile(path, prompt, *input) : openProjectFile(path, prompt);
    if (opened.failure) {
        // The load's error text is GBK and is converted to UTF-8 for the terminal.
        error = gbkToUtf8(opened.error);
        status = exitcode::forOpenFailure(*opened.failure);
        return std::nullopt;
    }
    return opened;
}

std::string_view damageText(SectionDamage damage, Language language) {
    // kChecksumWrong breaks to the shared return, which also serves any value outside the listed
    // ones.
    switch (damage) {
        case SectionDamage::kCutOff:
            return clitext::kCutOff.in(language);
        case SectionDamage::kNotUnderstood:
            return clitext::kNotUnderstood.in(language);
        case SectionDamage::kChecksumWrong:
            break;
    }
    return clitext::kChecksumWrong.in(language);
}

std::string_view damageWord(SectionDamage damage, Language language) {
    // The same choice as damageText, with the shorter words used in check's per-section lines.
    switch (damage) {
        case SectionDamage::kCutOff:
            return clitext::kCheckCutOff.in(language);
        case SectionDamage::kNotUnderstood:
            return clitext::kCheckNotUnderstood.in(language);
        case SectionDamage::kChecksumWrong:
            break;
    }
    return clitext::kCheckChecksumWrong.in(language);
}

// One line on standard error per damaged section.
void reportDamage(const OpenedProject& s, std::ostream& err, Language language) {
    for (const DamagedSection& d : s.damaged) {
        // d.position is printed as stored; check matches it against its 1-based section numbers.
        err << kProgram
            << fillText(
                   clitext::kDamagedSection, language,
                   {std::to_string(d.position), gbkToUtf8(d.name), damageText(d.damage, language)})
            << '\n';
    }
}

// Whether OUT names the protected file that was read: a save there takes its password away.
void warnOfLostProtection(const OpenedProject& s, const Options& o, std::ostream& err,
                          Language language) {
    // Only a protected input can lose a password.
    if (!s.wasProtected)
        return;
    std::error_code ec;
    // With the error_code overload, a failure such as OUT not existing yet counts as not
    // equivalent instead of throwing, and then no warning is given. The save goes ahead either
    // way.
    if (std::filesystem::equivalent(pathFromUtf8(o.positional[0]), pathFromUtf8(*o.output), ec))
        err << kProgram << clitext::kLosesProtection.in(language) << '\n';
}

int save(OpenedProject& s, const Options& o, std::ostream& out, std::ostream& err,
         Language language) {
    // The warning comes before the write, so it is shown even when the write then fails.
    warnOfLostProtection(s, o, err, language);
    const Bytes bytes = buildSavedFile(s.container, s.model);
    const std::filesystem::path target = pathFromUtf8(*o.output);
    const BackedUpWrite written = writeFileKeepingBackup(target, bytes, o.backup);
    // The backup path is computed whether or not a backup was made, since both the backup failure
    // and the backup notice name it.
    const std::u8string backup = backupPathOf(target).u8string();
    const std::string backupText(backup.begin(), backup.end());
    // A failed backup is tested first and reported as such, and then OUT is reported as not
    // written.
    if (written.backupFailed) {
        err << kProgram
            << fillText(clitext::kCannotBackUp, language,
                        {*o.output, backupText, written.failure.reason})
            << '\n';
        return exitcode::kNotWritten;
    }
    if (written) {
        err << kProgram
            << fillText(clitext::kCannotWrite, language, {*o.output, written.failure.reason})
            << '\n';
        return exitcode::kNotWritten;
    }
    // The backup notice and the saved size go to standard output; only failures go to standard
    // error.
    if (written.backupMade)
        out << fillText(clitext::kBackup, language, {backupText}) << '\n';
    out << fillText(clitext::kSaved, language, {*o.output, std::to_string(bytes.size())}) << '\n';
    return exitcode::kSuccess;
}

std::string keyText(const SectionHead& head) {
    std::string s;
    char hex[4];
    // Each key byte becomes two lowercase hex digits joined by single spaces, so bytes 0x0a and
    // 0xff give "0a ff". hex has room for two digits and the terminating zero.
    for (const uint8_t b : head.key) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        s += (s.empty() ? "" : " ") + std::string(hex);
    }
    return s;
}

// Texts joined by the language's separator.
class TextList {
  public:
    explicit TextList(Language language) : language_(language) {}
    void add(bool present, const std::string& text) {
        // Absent texts are skipped entirely, so the separator appears only between two added texts
        // and an empty list stays an empty string.
        if (!present)
            return;
        if (!text_.empty())
            text_ += clitext::kListSeparator.in(language_);
        text_ += text;
    }
    const std::string& text() const { return text_; }

  private:
    Language language_;
    std::string text_;
};

std::string setApartSummary(const ProgramSection& p, Language language) {
    TextList list(language);
    // Each count fills its text. A zero count is left out, so a program with nothing set apart
    // gives an empty string, which check uses to choose its wording.
    const auto add = [&](size_t n, const TwoLanguageText& what) {
        list.add(n != 0, fillText(what, language, {std::to_string(n)}));
    };
    add(p.assemblies.size(), clitext::kCountItems);
    add(p.subs.size(), clitext::kCountSubs);
    add(p.globals.size(), clitext::kCountGlobals);
    add(p.dataTypes.size(), clitext::kCountDataTypes);
    add(p.dllCommands.size(), clitext::kCountDllCommands);
    return list.text();
}

// The head fields that came out different, by name.
std::string headDifferences(const SectionRecord& in, const SectionRecord& saved,
                            Language language) {
    TextList list(language);
    list.add(in.head.index != saved.head.index, std::string(clitext::kFieldIndex.in(language)));
    // flag and dataLength are reported under the one name.
    list.add(in.head.flag != saved.head.flag || in.head.dataLength != saved.head.dataLength,
             std::string(clitext::kFieldFlag.in(language)));
    list.add(in.head.dataChecksum != saved.head.dataChecksum,
             std::string(clitext::kFieldDataChecksum.in(language)));
    list.add(in.headChecksum != saved.headChecksum,
             std::string(clitext::kFieldHeadChecksum.in(language)));
    return list.text();
}

int check(OpenedProject& s, const Bytes& input, std::ostream& out, Language language) {
    // The save is built in memory and never written. Both the input and the saved bytes are split
    // into sections and compared pairwise.
    SectionContainer original = splitSections(input).container;
    const Bytes saved = buildSavedFile(s.container, s.model);
    const SectionContainer rebuilt = splitSections(saved).container;
    const std::string summary = setApartSummary(s.model.setApartProgram(), language);
    // The verdict comes from comparing the whole byte strings, not from the section lines, so a
    // difference past the shorter section list still counts.
    bool identical = saved == input;
    // Lists only as many sections as both sides have.
    for (size_t i = 0; i < original.sections.size() && i < rebuilt.sections.size(); ++i) {
        const SectionRecord& a = original.sections[i];
        const SectionRecord& b = rebuilt.sections[i];
        // Section numbers are 1-based, matching DamagedSection::position in the search below.
        out << fillText(clitext::kSection, language, {std::to_string(i + 1), keyText(a.head)});
        const auto damaged = std::ranges::find(s.damaged, i + 1, &DamagedSection::position);
        if (damaged != s.damaged.end())
            out << fillText(clitext::kCheckDamaged, language,
                            {gbkToUtf8(damaged->name), damageWord(damaged->damage, language)});
        const bool samePayload = a.payload == b.payload;
        const std::string head = headDifferences(a, b, language);
        // A section is identical only when the payload, every head field and the position where it
        // started as read all agree.
        if (samePayload && head.empty() && a.head == b.head && a.startAsRead == b.startAsRead) {
            out << clitext::kIdentical.in(language) << '\n';
            continue;
        }
        out << clitext::kDiffers.in(language);
        if (!samePayload) {
            out << clitext::kPayloadAnew.in(language);
            // A changed program section is explained by the set-apart summary when there is one,
            // and otherwise as recomputed. Other sections just say their payload is new.
            if (a.head.hasKey(kProgramSectionKey) && !summary.empty()) {
                out << fillText(clitext::kSetApartMoved, language, {summary});
            } else if (a.head.hasKey(kProgramSectionKey)) {
                out << clitext::kRecomputed.in(language);
            }
            out << ';';
        }
        if (!head.empty())
            out << fillText(clitext::kHeadRecomputed, language, {head}) << ';';
        out << '\n';
    }
    // A protected file is never identical to its save, which has no password.
    if (s.wasProtected) {
        // The section lines above are still printed; only the overall verdict is forced to differ.
        out << clitext::kProtectedCheck.in(language) << '\n';
        identical = false;
    }
    out << (identical ? clitext::kIdentical : clitext::kNotIdentical).in(language) << '\n';
    // kDiffers lets a caller tell a differing save apart from success.
    return identical ? exitcode::kSuccess : exitcode::kDiffers;
}

}  // namespace

namespace {

// Runs the command on the file it opened; the status before the file's damage is counted.
int runOnOpened(OpenedProject& opened, const Options& o,
                const std::optional<SubCommand>& subCommand, const std::optional<NodePath>& node,
                const std::optional<std::vector<NodeRange>>& from,
                const std::optional<NodePath>& to, const std::optional<std::string>& orderText,
                const Bytes& input, std::ostream& out, std::ostream& err, Language language) {
    const bool apply = o.command == "apply";
    OpenedProject* const s = &opened;
    // move-sub and sort-subs edit model and tree here. On success `failed` below stays empty, so
    // they fall through to save.
    if (subCommand) {
        if (const auto failed = runSubCommand(*subCommand, s->model, s->tree, out, err, language))
            return *failed;
    }

    // show, check, order and apply --check return before save; every other command ends in save.
    if (o.command == "show") {
        out << describeTree(s->tree, o.paths ? NodePaths::kShown : NodePaths::kHidden);
        return exitcode::kSuccess;
    }
    if (o.command == "check")
        return check(*s, input, out, language);
    if (o.command == "order") {
        std::optional<std::filesystem::path> target;
        if (o.output)
            target = pathFromUtf8(*o.output);
        return runOrder(s->model, target, out, err, language);
    }
    // positional[1] is the ORDER path, and orderText was read by runCli before the file was
    // opened.
    if (apply && o.check)
        return runApplyCheck(s->model, o.positional[0], o.positional[1], *orderText, out, err,
                             language);
    std::optional<int> failed;
    if (o.command == "sort") {
        // Without --by, or with "length", the key is the name length.
        const SortKey key = o.by == "name" ? SortKey::kName : SortKey::kNameLength;
        // node is an empty NodePath when sort got no NODE, as set in runCli.
        failed = runPathSort(s->model, s->tree, *node, key, out, err, language);
    }
    if (o.command == "move")
        failed = runPathMove(s->model, s->tree, *from, *to, o.after, out, err, language);
    if (apply)
        failed = runApply(s->model, o.positional[1], *orderText, out, err, language);
    // A failed edit returns its own status, and nothing is saved.
    if (failed)
        return *failed;
    return save(*s, o, out, err, language);
}

}  // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const PasswordPrompt& terminalPrompt, Language language) {
    UsageError error;
    const std::optional<Options> parsed = parse(args, error, language);
    if (!parsed)
        return reportUsageError(error, err, language);
    const Options& o = *parsed;
    // Help is checked before usageError, so -h prints the usage even beside a wrong or missing
    // command; --version likewise.
    if (o.help) {
        out << clitext::kUsage.in(language);
        return exitcode::kSuccess;
    }
    if (o.version) {
        out << "ramulet-cli " RAMULET_VERSION_TEXT "\n";
        return exitcode::kSuccess;
    }
    error = usageError(o, language);
    if (!error.empty())
        return reportUsageError(error, err, language);
    const bool subs = o.command == "move-sub" || o.command == "sort-subs";
    const bool apply = o.command == "apply";
    std::optional<std::vector<NodeRange>> from;
    // node starts as an empty NodePath so that sort without NODE has a path to pass.
    std::optional<NodePath> to, node = NodePath{};
    // Node paths and sub-command arguments are parsed before the file is opened, so a malformed
    // one ends with the usage status before any password is asked for.
    if (o.command == "move") {
        from = parseNodePaths(o.positional[1]);
        to = parseNodePath(o.positional[2]);
        if (!from || !to) {
            err << kProgram << clitext::kNodePaths.in(language) << '\n';
            return exitcode::kUsage;
        }
    }
    if (o.command == "sort" && o.positional.size() == 2) {
        node = parseNodePath(o.positional[1]);
        if (!node) {
            err << kProgram << clitext::kNodePath.in(language) << '\n';
            return exitcode::kUsage;
        }
    }
    std::optional<SubCommand> subCommand;
    if (subs) {
        // parseSubCommand gets the arguments after FILE and writes its own error, so only the
        // status is returned here.
        subCommand =
            parseSubCommand(o.command == "move-sub", {o.positional.begin() + 1, o.positional.end()},
                            o.after, err, language);
        if (!subCommand)
            return exitcode::kUsage;
    }
    // The order file is read first: one that cannot be read asks for no password.
    std::optional<std::string> orderText;
    if (apply) {
        orderText = readOrderFile(pathFromUtf8(o.positional[1]), err, language);
        if (!orderText)
            return exitcode::kUnreadable;
    }
    Bytes input;
    int openStatus = exitcode::kUnreadable;
    std::string openError;
    std::optional<OpenedProject> s =
        open(o, terminalPrompt, o.command == "check" ? &input : nullptr, openStatus, openError);
    if (!s) {
        // git diff runs order as a text conversion and stops on a failure: a note instead.
        if (o.command == "order" && !o.output)
            return runOrderNotShown(o.positional[0], openError, out, language);
        err << kProgram << fillText(clitext::kFileError, language, {o.positional[0], openError})
            << '\n';
        return openStatus;
    }
    // Damage lines go to standard error before the command runs.
    reportDamage(*s, err, language);
    const bool damaged = !s->damaged.empty();
    // order to standard output is git's text conversion: any status but 0 stops the whole diff,
    // so an order printed ends with 0 (the damage lines are on stderr).
    if (o.command == "order" && !o.output)
        return runOrder(s->model, std::nullopt, out, err, language);
    // withDamage combines the command's status with whether any section was damaged.
    return exitcode::withDamage(
        runOnOpened(*s, o, subCommand, node, from, to, orderText, input, out, err, language),
        damaged);
}

}  // namespace ramulet
