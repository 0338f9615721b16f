/*
 * Checks a save of a damaged file. It splits both the original and the saved bytes into sections
 * and requires every section kept as read to be identical in each. The saved bytes are then
 * reopened, and their damaged list must equal exactly the kept sections.
 */
#include "fuzz/damage_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace ramulet::fuzz {

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "damage check failed: %s\n", what);
    std::abort();
}

// Each section's bytes in the file, from its magic to the end of its payload as read.
std::vector<ByteView> sectionBytes(ByteView file) {
    std::vector<ByteView> sections;
    // Sections lie end to end after the file magic, each as its head as read plus its payload.
    // With an 8-byte magic, a first section of 20 head and 100 payload bytes puts the second at
    // offset 128.
    size_t at = kFileMagic.size();
    for (const SectionRecord& s : splitSections(file).container.sections) {
        const size_t size = s.startAsRead.size() + s.payload.size();
        sections.push_back(file.subspan(at, size));
        at += size;
    }
    return sections;
}

}  // namespace

void checkDamagedSectionsKeptAsRead(ByteView plainFile, const OpenedProject& opened,
                                    const Bytes& saved) {
    const std::vector<ByteView> before = sectionBytes(plainFile);
    const std::vector<ByteView> after = sectionBytes(saved);
    if (before.size() != after.size())
        fail("the saved file has another number of sections");
    std::vector<DamagedSection> kept;
    for (const DamagedSection& d : opened.damaged) {
        if (!keptAsRead(d.damage))
            continue;
        kept.push_back(d);
        // Positions count from 1, so position 1 is the first section.
        const ByteView a = before[d.position - 1];
        const ByteView b = after[d.position - 1];
        if (!std::equal(a.begin(), a.end(), b.begin(), b.end()))
            fail("a section not understood or cut off is not written back byte for byte");
    }
    const OpenedProject reopened = openProjectBytes(ByteView(saved));
    if (reopened.failure)
        fail("the saved file does not open");
    // kept follows the order of opened.damaged, so the reopened list must also match in order. A
    // section that was mended must not appear in it.
    if (reopened.damaged != kept)
        fail("the saved file opens with other damaged sections than those kept as read");
}

}  // namespace ramulet::fuzz
