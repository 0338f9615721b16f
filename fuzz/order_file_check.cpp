/*
 * Fuzz check of the order-file reader and of arranging by an order file. Any bytes are parsed as
 * text: an error must name a line the text has, and headings and items must sit on strictly rising
 * lines. The same text then arranges a fixture project. Its steps must apply one by one, leave the
 * project in the file's order, and a second arrangement must produce no steps.
 */
#include "fuzz/order_file_check.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "fixtures/sample_project.h"
#include "tests/order_file_fixture.h"
#include "tree/open_project.h"
#include "tree/order/edit_step.h"
#include "tree/order/order_file.h"
#include "tree/order/order_file_arrangement.h"

namespace ramulet::fuzz {

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "order file check failed: %s\n", what);
    std::abort();
}

// The lines of the text as the reader counts them: CR LF, LF and CR each end one.
size_t lineCount(std::string_view text) {
    // Counts as the reader does. "a\r\nb\rc" has 3 lines, "a\n" has 1 (a final line end adds
    // none), and the empty text has 0.
    size_t lines = 0;
    for (size_t i = 0; i < text.size();) {
        ++lines;
        const size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos)
            break;
        // CR LF is one line end, so both bytes are skipped together.
        i = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

void checkError(const OrderFileError& error, size_t lines) {
    // Lines count from 1, so 0 names no line.
    if (error.line == 0 || error.line > lines)
        fail("an error names a line the text does not have");
    if (error.kind == OrderFileError::Kind::kListAgain &&
        (error.earlierLine == 0 || error.earlierLine >= error.line))
        fail("a list named again names no earlier heading");
}

// The project the arrangements are tried on: names that repeat, an empty one, one starting
// with ";", loaded as a dropped file is.
const ProjectModel& fixtureProject() {
    // Built once on first call and shared by every run. Each run arranges a copy of it.
    static const ProjectModel model =
        openProjectBytes(writeProjectFile(orderfiletest::fixtureModel())).model;
    return model;
}

}  // namespace

void checkOrderFileReader(ByteView bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const size_t lines = lineCount(text);
    const std::variant<OrderFile, OrderFileError> parsed = parseOrderFile(text);
    if (const auto* error = std::get_if<OrderFileError>(&parsed)) {
        checkError(*error, lines);
    } else {
        // last runs across sections and items alike, so every item must lie below its own heading
        // and below the item before it.
        size_t last = 0;
        for (const OrderFileSection& section : std::get<OrderFile>(parsed).sections) {
            if (section.line <= last || section.line > lines)
                fail("a heading out of its place in the text");
            last = section.line;
            for (const OrderFileItem& item : section.items) {
                if (item.line <= last || item.line > lines)
                    fail("an item out of its place in the text");
                last = item.line;
            }
        }
    }
    const ProjectModel& model = fixtureProject();
    const OrderFileArrangement arrangement = arrangeByOrderFile(model, text);
    // An error from the arrangement is held to the same line rules as one from the reader.
    if (arrangement.error) {
        checkError(*arrangement.error, lines);
        return;
    }
    // Reaching here means the arrangement accepted the text; the reader must have accepted it too.
    if (std::holds_alternative<OrderFileError>(parsed))
        fail("the arrangement takes a text the reader refused");
    // A refusal has no steps to apply, so the check ends here.
    if (arrangement.refusal)
        return;
    ProjectModel after = model;
    for (const EditStep& step : arrangement.steps) {
        if (!applyStep(after, step, StepDirection::kForward))
            fail("a step of the arrangement does not apply");
    }
    const OrderFileCheck check = checkOrderFile(after, text);
    if (check.error || !check.differences.empty())
        fail("after the arrangement the project does not stand in the order file's order");
    // The order is already reached, so arranging again must find nothing to move.
    if (!arrangeByOrderFile(after, text).steps.empty())
        fail("the arrangement made again moves something");
}

}  // namespace ramulet::fuzz
