#include "cli/order_commands.h"

#include <memory>
#include <ostream>

#include "cli/exit_codes.h"
#include "cli/tree_printer.h"
#include "container/atomic_file.h"
#include "container/file_stream.h"
#include "container/gbk.h"
#include "tree/history/commit_step.h"
#include "tree/order/order_file.h"
#include "tree/order/order_file_arrangement.h"
#include "tree/order/order_file_lists.h"

namespace ramulet {

namespace {

constexpr const char* kTip = "Tip：";

std::string headingsText() {
    std::string text;
    for (const OrderFileListKind& kind : orderFileListKinds()) {
        const std::u8string_view heading = kind.heading.utf8();
        text += (text.empty() ? "[" : ", [") + std::string(heading.begin(), heading.end()) +
                (kind.namesOwner ? " NAME]" : "]");
    }
    return text;
}

// What is wrong with the line, in words.
std::string describe(const OrderFileError& error) {
    using Kind = OrderFileError::Kind;
    const std::string quoted = " \"" + error.text + "\"";
    switch (error.kind) {
        case Kind::kNotUtf8:
            return "the line is not UTF-8 text (save the order file as UTF-8)";
        case Kind::kNoHeading:
            return "an item before the first heading:" + quoted;
        case Kind::kUnknownHeading:
            return "unknown heading" + quoted + " (the headings are " + headingsText() + ")";
        case Kind::kBadId:
            return "no id after the tab:" + quoted +
                   " (an id is # and a hexadecimal number such as #0x04000012, after an item or "
                   "after a heading that names an item)";
        case Kind::kUnknownSort:
            return "unknown sort" + quoted + " (the sorts are @按名称排序 and @按名称长度排序)";
        case Kind::kSortNotAlone:
            return "a list is given either as one sort or as items:" + quoted;
        case Kind::kNoSuchOwner:
            return "the heading" + quoted + " names no item of the project";
        case Kind::kListAgain:
            return "the list" + quoted + " was named before, at line " +
                   std::to_string(error.earlierLine);
    }
    return "cannot be used";
}

std::string where(const std::string& orderName, size_t line) {
    return "ramulet-cli: " + orderName + " line " + std::to_string(line) + ": ";
}

int reportError(const OrderFileError& error, const std::string& orderName, std::ostream& err) {
    err << where(orderName, error.line) << describe(error) << '\n';
    return exitcode::kUsage;
}

void reportMissing(const std::vector<MissingItem>& missing, const std::string& orderName,
                   std::ostream& err) {
    for (const MissingItem& m : missing) {
        err << where(orderName, m.item.line) << m.list << ' ' << m.item.shown() << ": "
            << (m.reason == MissingItem::Reason::kNamedBefore ? "named before"
                                                              : "not in the project")
            << ", skipped\n";
    }
}

}  // namespace

std::optional<std::string> readOrderFile(const std::filesystem::path& path, std::ostream& err) {
    // The container's file stream opens any path the system takes, on Windows too.
    if (const std::unique_ptr<PlainFileStream> stream = PlainFileStream::open(path)) {
        const Bytes bytes = stream->read(stream->length());
        if (static_cast<int64_t>(bytes.size()) == stream->length())
            return std::string(bytes.begin(), bytes.end());
    }
    const std::u8string name = path.u8string();
    err << "ramulet-cli: cannot read the order file " << std::string(name.begin(), name.end())
        << '\n';
    return std::nullopt;
}

int runOrder(const ProjectModel& model, const std::optional<std::filesystem::path>& output,
             std::ostream& out, std::ostream& err) {
    const std::string text = writeOrderFile(model);
    if (!output) {
        out << withUnixLineEnds(text);
        return exitcode::kSuccess;
    }
    const std::u8string name = output->u8string();
    const std::string nameText(name.begin(), name.end());
    if (const WriteFailure failed = writeFileAtomically(*output, asBytes(text))) {
        err << "ramulet-cli: cannot write " << nameText << ": " << failed.reason << '\n';
        return exitcode::kNotWritten;
    }
    out << "saved " << nameText << " (" << text.size() << " bytes)\n";
    return exitcode::kSuccess;
}

std::optional<int> runApply(ProjectModel& model, const std::string& orderName,
                            std::string_view text, std::ostream& out, std::ostream& err) {
    const OrderFileArrangement arrangement = arrangeByOrderFile(model, text);
    if (arrangement.error)
        return reportError(*arrangement.error, orderName, err);
    reportMissing(arrangement.missing, orderName, err);
    if (const auto& refusal = arrangement.refusal) {
        err << where(orderName, refusal->line) << refusal->list << " cannot be put in that order:\n"
            << kTip << gbkToUtf8(refusal->report) << '\n';
        return exitcode::forRefusal(refusal->kind);
    }
    if (arrangement.steps.empty())
        out << "no change: the lists already stand in that order\n";
    for (const EditStep& step : arrangement.steps) {
        const CommitAnswer answer = commitStep(model, nullptr, step);
        if (!answer.made) {
            // The steps were decided on this very model; a step that does not fit is a fault.
            err << kTip << gbkToUtf8(answer.report) << '\n';
            return exitcode::kRefused;
        }
        out << kTip << gbkToUtf8(answer.report) << '\n';
    }
    return std::nullopt;
}

int runApplyCheck(const ProjectModel& model, const std::string& orderName, std::string_view text,
                  std::ostream& out, std::ostream& err) {
    const OrderFileCheck check = checkOrderFile(model, text);
    if (check.error)
        return reportError(*check.error, orderName, err);
    reportMissing(check.missing, orderName, err);
    for (const OrderDifference& d : check.differences) {
        out << d.list << ' ' << d.item << ": at " << d.now << ", the order file puts it at "
            << d.wanted << '\n';
    }
    if (check.differences.empty()) {
        out << "in the order of " << orderName << '\n';
        return exitcode::kSuccess;
    }
    out << "not in the order of " << orderName << ": " << check.differences.size()
        << (check.differences.size() == 1 ? " item stands" : " items stand") << " elsewhere\n";
    return exitcode::kDiffers;
}

}  // namespace ramulet
