#include "fuzz/open_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/tree_printer.h"
#include "fuzz/damage_check.h"
#include "tree/open_project.h"
#include "tree/order/order_file.h"
#include "tree/order/order_file_arrangement.h"

namespace ramulet::fuzz {

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "open check failed: %s\n", what);
    std::abort();
}

size_t nodeCount(const TreeNode& node) {
    size_t count = 1;
    for (const TreeNode& child : node.children)
        count += nodeCount(child);
    return count;
}

// Well-formed UTF-8: no stray continuation byte, no sequence cut short, no overlong form, no
// surrogate and nothing above U+10FFFF.
bool isUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        size_t length = 0;
        uint32_t min = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, min = 0x80, code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, min = 0x800, code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, min = 0x10000, code = lead & 0x07;
        } else {
            return false;
        }
        if (text.size() - i < length)
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

}  // namespace

void checkOpenAndShow(ByteView plainFile) {
    OpenedProject opened = openProjectBytes(plainFile);
    if (opened.failure)
        return;
    // A save only where a section is kept as read: the check has nothing to look at elsewhere,
    // and this target keeps the pace of the readers.
    if (std::any_of(opened.damaged.begin(), opened.damaged.end(),
                    [](const DamagedSection& d) { return keptAsRead(d.damage); })) {
        OpenedProject copy = opened;
        const Bytes saved = buildSavedFile(copy.container, copy.model);
        checkDamagedSectionsKeptAsRead(plainFile, opened, saved);
    }
    const std::string shown = describeTree(opened.tree);
    if (!isUtf8(shown))
        fail("show's text is not valid UTF-8");
    if (shown.empty() || shown.back() != '\n')
        fail("show's text does not end with a line end");
    // The last lines are "----" and one per node: walk back over as many line ends.
    const size_t nodeLines = nodeCount(opened.tree.root);
    size_t at = shown.size() - 1;  // the last line end
    for (size_t line = 0; line < nodeLines + 1; ++line) {
        const size_t previous = at == 0 ? std::string::npos : shown.rfind('\n', at - 1);
        if (line == nodeLines) {
            const size_t begin = previous == std::string::npos ? 0 : previous + 1;
            if (std::string_view(shown).substr(begin, at - begin) != "----")
                fail("the nodes of the tree are not one line each after the \"----\" line");
        }
        if (previous == std::string::npos && line < nodeLines)
            fail("show's text has fewer lines than the tree has nodes");
        at = previous;
    }
    // The project's own order file names every item of every list back, and moves nothing.
    const std::string order = writeOrderFile(opened.model);
    const OrderFileArrangement arranged = arrangeByOrderFile(opened.model, order);
    if (arranged.error || arranged.refusal)
        fail("the project's own order file cannot be used");
    if (!arranged.missing.empty())
        fail("the project's own order file names an item the project does not have");
    if (!arranged.steps.empty())
        fail("the project does not stand in its own order file's order");
}

}  // namespace ramulet::fuzz
