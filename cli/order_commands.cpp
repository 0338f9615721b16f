/*
 * Implements the order and apply commands on a loaded ProjectModel. It reads an order file's text,
 * writes the project's order file to a path or to standard output, moves the model into an order
 * file's order, and checks whether the model already stands in it. runApply leaves saving to its
 * caller: returning nullopt means the model is ready to be saved. Every message is filled in the
 * given language, and each problem is reported against the order file's name and the line it comes
 * from.
 */
#include "cli/order_commands.h"

#include <cstdio>
#include <memory>
#include <ostream>

#include "cli/exit_codes.h"
#include "cli/tree_printer.h"
#include "container/atomic_file.h"
#include "container/file_stream.h"
#include "container/gbk.h"
#include "tree/cli_texts.h"
#include "tree/history/commit_step.h"
#include "tree/order/order_file.h"
#include "tree/order/order_file_arrangement.h"
#include "tree/order/order_file_faults.h"

namespace ramulet {

namespace {

// Put before the GBK reports of commitStep and of refusals, which are turned into UTF-8 before
// they are written.
constexpr const char* kTip = "Tip：";
constexpr const char* kProgram = "ramulet-cli: ";

// The buffer holds "#0x", up to eight hex digits and the terminator; for example, id 255 gives
// "#0x000000ff".
std::string idText(ObjectId id) {
    char text[16];
    std::snprintf(text, sizeof text, "#0x%08x", static_cast<unsigned>(id));
    return text;
}

// "ORDER line N: what".
std::string lineSays(const std::string& orderName, size_t line, const std::string& what,
                     Language language) {
    return kProgram +
           fillText(clitext::kOrderLine, language, {orderName, std::to_string(line), what});
}

// An order file that cannot be used is always the caller's mistake, so the status is kUsage. The
// message joins the fault's wording with the offending line's own text.
int reportError(const OrderFileError& error, const std::string& orderName, std::ostream& err,
                Language language) {
    const std::string what =
        fillText(clitext::kLineText, language, {orderFileFault(error, language), error.text});
    err << lineSays(orderName, error.line, what, language) << '\n';
    return exitcode::kUsage;
}

// A line that names no item: `skipped` for apply, which goes on without it.
std::string missingText(const MissingItem& m, bool skipped, Language language) {
    const std::string item = m.item.shown();
    // Each reason picks the skipped wording for apply or the plain wording for check.
    // kNotInProject, and any reason not named here, falls through to the final return.
    switch (m.reason) {
        case MissingItem::Reason::kNamedBefore:
            return fillText(skipped ? clitext::kNamedBeforeSkipped : clitext::kNamedBefore,
                            language, {m.list, item});
        case MissingItem::Reason::kWrongId: {
            std::string ids;
            // Lists every id the name has, separated by commas; ids 1 and 2 give "#0x00000001,
            // #0x00000002".
            for (const ObjectId id : m.idsOfName)
                ids += (ids.empty() ? "" : ", ") + idText(id);
            return fillText(skipped ? clitext::kWrongIdSkipped : clitext::kWrongId, language,
                            {m.list, item, ids});
        }
        case MissingItem::Reason::kNotInProject:
            break;
    }
    return fillText(skipped ? clitext::kNotInProjectSkipped : clitext::kNotInProject, language,
                    {m.list, item});
}

void reportMissing(const std::vector<MissingItem>& missing, const std::string& orderName,
                   bool skipped, std::ostream& err, Language language) {
    for (const MissingItem& m : missing)
        err << lineSays(orderName, m.item.line, missingText(m, skipped, language), language)
            << '\n';
}

// The char8_t units of u8string are copied byte for byte, so the UTF-8 path goes unchanged into
// the UTF-8 messages.
std::string pathText(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace

std::optional<std::string> readOrderFile(const std::filesystem::path& path, std::ostream& err,
                                         Language language) {
    // The container's file stream opens any path the system takes, on Windows too.
    if (const std::unique_ptr<PlainFileStream> stream = PlainFileStream::open(path)) {
        const Bytes bytes = stream->read(stream->length());
        // A short read is treated like a failed open and gets the same message.
        if (static_cast<int64_t>(bytes.size()) == stream->length())
            return std::string(bytes.begin(), bytes.end());
    }
    err << kProgram << fillText(clitext::kCannotReadOrderFile, language, {pathText(path)}) << '\n';
    return std::nullopt;
}

int runOrder(const ProjectModel& model, const std::optional<std::filesystem::path>& output,
             std::ostream& out, std::ostream& err, Language language) {
    const std::string text = writeOrderFile(model);
    if (!output) {
        // Only the standard output copy is converted to Unix line ends; a file at `output` gets
        // the text exactly as writeOrderFile made it.
        out << withUnixLineEnds(text);
        return exitcode::kSuccess;
    }
    const std::string nameText = pathText(*output);
    if (const WriteFailure failed = writeFileAtomically(*output, asBytes(text))) {
        err << kProgram << fillText(clitext::kCannotWrite, language, {nameText, failed.reason})
            << '\n';
        return exitcode::kNotWritten;
    }
    // The byte count reported is the size of the text that was written.
    out << fillText(clitext::kSaved, language, {nameText, std::to_string(text.size())}) << '\n';
    return exitcode::kSuccess;
}

int runOrderNotShown(const std::string& file, const std::string& reason, std::ostream& out,
                     Language language) {
    // The line goes to `out` with status 0 so that git diff keeps going.
    out << fillText(clitext::kNotShownAsOrder, language, {file, reason}) << '\n';
    return exitcode::kSuccess;
}

std::optional<int> runApply(ProjectModel& model, const std::string& orderName,
                            std::string_view text, std::ostream& out, std::ostream& err,
                            Language language) {
    const OrderFileArrangement arrangement = arrangeByOrderFile(model, text);
    // The order of checks sets the status: an unusable file (2) first, then an order file that
    // asks for nothing (1), then missing items, which are only noted, then a refusal.
    if (arrangement.error)
        return reportError(*arrangement.error, orderName, err, language);
    if (arrangement.saysNothing) {
        err << kProgram << fillText(clitext::kSaysNothing, language, {orderName}) << '\n';
        return exitcode::kRefused;
    }
    reportMissing(arrangement.missing, orderName, true, err, language);
    // A refusal is found before any step is committed, so the model is still untouched when the
    // status is returned.
    if (const auto& refusal = arrangement.refusal) {
        err << lineSays(orderName, refusal->line,
                        fillText(clitext::kCannotTakeOrder, language, {refusal->list}), language)
            << '\n'
            << kTip << gbkToUtf8(refusal->report) << '\n';
        return exitcode::forRefusal(refusal->kind);
    }
    // With no steps the function still returns nullopt, so the caller saves anyway.
    if (arrangement.steps.empty())
        out << fillText(clitext::kNoChange, language) << '\n';
    for (const EditStep& step : arrangement.steps) {
        const CommitAnswer answer = commitStep(model, nullptr, step);
        // Steps already committed stay in the model. Returning a status instead of nullopt keeps
        // the caller from saving it.
        if (!answer.made) {
            // The steps were decided on this very model; a step that does not fit is a fault.
            err << kTip << gbkToUtf8(answer.report) << '\n';
            return exitcode::kRefused;
        }
        out << kTip << gbkToUtf8(answer.report) << '\n';
    }
    return std::nullopt;
}

int runApplyCheck(const ProjectModel& model, const std::string& projectName,
                  const std::string& orderName, std::string_view text, std::ostream& out,
                  std::ostream& err, Language language) {
    const OrderFileCheck check = checkOrderFile(model, text);
    if (check.error)
        return reportError(*check.error, orderName, err, language);
    // Unlike apply, check writes this on standard output, together with the rest of its report.
    if (check.saysNothing) {
        out << kProgram << fillText(clitext::kSaysNothing, language, {orderName}) << '\n';
        return exitcode::kDiffers;
    }
    // A check passes only on an order file that says what the project holds: every line that
    // names no item is listed, and fails it.
    reportMissing(check.missing, orderName, false, out, language);
    for (const OrderDifference& d : check.differences) {
        out << fillText(clitext::kStandsElsewhere, language,
                        {d.list, d.item, std::to_string(d.now), std::to_string(d.wanted)})
            << '\n';
    }
    if (!check.missing.empty())
        out << kProgram << fillText(clitext::kWriteAnew, language, {orderName, projectName})
            << '\n';
    if (check.differences.empty() && check.missing.empty()) {
        out << fillText(clitext::kInOrder, language, {orderName}) << '\n';
        return exitcode::kSuccess;
    }
    const size_t count = check.differences.size();
    // The number of differences picks the wording: none (only missing lines) gives the stale text
    // with the missing count, 1 gives the singular, and 3 gives the plural with "3".
    if (count == 0) {
        out << fillText(clitext::kNotInOrderStale, language,
                        {orderName, std::to_string(check.missing.size())})
            << '\n';
    } else {
        out << fillText(count == 1 ? clitext::kNotInOrderOne : clitext::kNotInOrderMany, language,
                        {orderName, std::to_string(count)})
            << '\n';
    }
    return exitcode::kDiffers;
}

}  // namespace ramulet
