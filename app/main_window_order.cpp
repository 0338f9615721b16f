// The main window and order files: the order of every list written to a file beside the project,
// and the project put into the order of such a file as one change (order_file_arrangement.h).
#include "app/main_window.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/dialogs.h"
#include "app/open_dialog.h"
#include "app/ui_texts.h"
#include "container/atomic_file.h"
#include "container/file_stream.h"
#include "tree/history/commit_step.h"
#include "tree/order/order_file.h"
#include "tree/order/order_file_arrangement.h"
#include "tree/order/order_file_faults.h"
#include "tree/win32/wide_text.h"

namespace ramulet::app {

namespace {

// Two passes: the first, with no buffer, returns how many UTF-16 units the text needs, and the
// second converts into a string of exactly that size. A failed conversion yields 0, so the result
// is then an empty string.
std::wstring utf8ToWide(std::string_view text) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(length, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

// NAME.order.txt beside NAME.e.
std::filesystem::path orderFileBeside(const std::wstring& project) {
    std::filesystem::path path(project);
    // Only the last extension is replaced. For example, "D:\work\game.e" becomes "D:\work\game"
    // plus kOrderFileSuffix, and "a.b.e" keeps "a.b".
    path.replace_filename(path.stem().wstring() + ui::kOrderFileSuffix);
    return path;
}

// What is wrong with the order file, in the Chinese of the table the command line shares.
std::wstring faultText(const OrderFileError& error) {
    return utf8ToWide(orderFileFault(error, Language::kChinese));
}

// The named items the project lacks, the first few by name.
std::wstring missingText(const std::vector<MissingItem>& missing) {
    if (missing.empty())
        return {};
    // At most this many names are listed. With 7 missing items, the text gives the count 7, then
    // five names joined by the separator, then the "more" text.
    constexpr size_t kNamed = 5;
    std::wstring text =
        ui::kArrangedMissingBefore + std::to_wstring(missing.size()) + ui::kArrangedMissingAfter;
    for (size_t i = 0; i < missing.size() && i < kNamed; ++i)
        text += (i == 0 ? L"" : ui::kArrangedItemSeparator) + utf8ToWide(missing[i].item.shown());
    if (missing.size() > kNamed)
        text += ui::kArrangedMissingMore;
    return text;
}

}  // namespace

void MainWindow::onExportOrder() {
    // Without a loaded project, or while editing is barred, there is nothing to export, and no
    // path to suggest a name from.
    if (!editingAllowed() || currentSourcePath_.empty())
        return;
    const std::filesystem::path suggested = orderFileBeside(currentSourcePath_);
    SaveFileRequest request;
    request.title = ui::kExportOrderTitle;
    // The literal's size counts its own closing NUL, so one is taken off.
    request.filter.assign(ui::kOrderFileFilter, std::size(ui::kOrderFileFilter) - 1);
    request.defaultExtension = ui::kOrderFileExtension;
    request.initialDirectory = suggested.parent_path().wstring();
    request.initialName = suggested.filename().wstring();
    std::optional<std::wstring> target;
    {
        // The busy scope covers only the modal dialog. It ends at the closing brace, before the
        // file is written.
        const BusyScope busy(*this);
        target = askSaveFileName(window_, request);
    }
    if (!target)
        return;
    // The text is made from the model as it stands once the dialog has closed.
    const std::string text = writeOrderFile(model_);
    // A WriteFailure that tests true means the write failed. The box then shows the path and the
    // reason, and no tip is shown.
    if (const WriteFailure failed =
            writeFileAtomically(std::filesystem::path(*target), asBytes(text))) {
        const BusyScope busy(*this);
        showErrorBox(window_, std::wstring(ui::kOrderFileNotWritten) + L"\r\n" + *target +
                                  L"\r\n\r\n" + utf8ToWide(failed.reason));
        return;
    }
    showTip(ui::kExportedOrderTip + *target);
}

void MainWindow::onArrangeByOrder() {
    if (!editingAllowed() || currentSourcePath_.empty())
        return;
    OpenFileRequest request;
    request.title = ui::kArrangeByOrderTitle;
    request.filter.assign(ui::kOrderFileFilter, std::size(ui::kOrderFileFilter) - 1);
    request.initialDirectory = std::filesystem::path(currentSourcePath_).parent_path().wstring();
    std::optional<std::wstring> chosen;
    {
        const BusyScope busy(*this);
        chosen = askOpenFileName(window_, request);
    }
    if (!chosen)
        return;
    std::optional<std::string> text;
    // Text stays empty in two cases: the file cannot be opened, or the read returns fewer bytes
    // than its length. Both are reported alike as unreadable.
    if (const std::unique_ptr<PlainFileStream> stream =
            PlainFileStream::open(std::filesystem::path(*chosen))) {
        const Bytes bytes = stream->read(stream->length());
        if (static_cast<int64_t>(bytes.size()) == stream->length())
            text = std::string(bytes.begin(), bytes.end());
    }
    // This busy scope lasts to the end of the method, so it covers every box, tip and the commit
    // below.
    const BusyScope busy(*this);
    if (!text) {
        showErrorBox(window_, std::wstring(ui::kOrderFileUnreadable) + L"\r\n" + *chosen);
        return;
    }
    const OrderFileArrangement arrangement = arrangeByOrderFile(model_, *text);
    // A fault in the file stops everything before any change. The box shows the line number, the
    // fault's Chinese text and the text of that line.
    if (const auto& error = arrangement.error) {
        showErrorBox(window_, std::wstring(ui::kOrderFileFaulty) + L"\r\n" + *chosen + L"\r\n\r\n" +
                                  ui::kOrderFileLineBefore + std::to_wstring(error->line) +
                                  ui::kOrderFileLineAfter + faultText(*error) + L"\r\n" +
                                  utf8ToWide(error->text));
        return;
    }
    // Made once here, but used only by the "unchanged" and "done" tips below. A refusal does not
    // show it.
    const std::wstring missing = missingText(arrangement.missing);
    if (const auto& refusal = arrangement.refusal) {
        // The refusal report is GBK text, unlike the UTF-8 list name beside it.
        showTip(ui::kArrangeRefusedBefore + utf8ToWide(refusal->list) + ui::kArrangeRefusedAfter +
                gbkToWide(refusal->report));
        return;
    }
    // A file that asks for the order the project already has gives no steps. Nothing is committed,
    // and no undo entry is made.
    if (arrangement.steps.empty()) {
        showTip(ui::kArrangedUnchanged + missing);
        return;
    }
    // Made one after another, in their order; one entry of undo takes them all back.
    const CommitAnswer answer =
        commitSteps(model_, &history_, arrangement.steps, [this](std::span<const EditStep>) {
            // Called once the steps are made. It rebuilds the tree while keeping the view, and
            // returning true accepts the commit.
            rebuildTreeKeepingView();
            return true;
        });
    if (!answer.made) {
        // Never expected: the steps were decided on this model.
        showTip(gbkToWide(answer.report));
        return;
    }
    // Only after a commit that succeeded, so the caption reflects the changed project.
    updateCaption();
    showTip(ui::kArrangedBefore + std::to_wstring(arrangement.itemsMoved) + ui::kArrangedAfter +
            missing);
}

}  // namespace ramulet::app
