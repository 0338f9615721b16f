/*
 * Checks the resource section's reader and writer on every resource section of a split file.
 * checkSection skips damaged reads and requires a byte-exact rewrite of the rest. It then reverses
 * both lists and requires writesAnew to be the opposite of inOrderAsRead. The reversed section is
 * written and must read back sound, with the same windows, entries and trailing bytes, and that
 * readback must in turn rewrite to its own bytes.
 */
#include "fuzz/resource_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "container/container.h"
#include "model/resource_section.h"

namespace ramulet::fuzz {

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "resource section check failed: %s\n", what);
    std::abort();
}

// The same entries in the same order: everything but the offsets, which follow the order.
bool sameEntries(const std::vector<ConstantRecord>& a, const std::vector<ConstantRecord>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.key.id == y.key.id && x.flags == y.flags && x.name == y.name && x.body == y.body;
    });
}

void checkSection(const SharedBytes& payload) {
    const ResourceSection read = readResourceSection(payload);
    // A damaged read carries no round-trip promise, so it is left unchecked.
    if (read.damage)
        return;
    if (!inOrderAsRead(read))
        fail("a section read is not in its order as read");
    if (!(writeResourceSection(read) == payload))
        fail("a sound section did not write back to its own bytes");

    ResourceSection reversed = read;
    std::reverse(reversed.windows.begin(), reversed.windows.end());
    std::reverse(reversed.constants.begin(), reversed.constants.end());
    // writesAnew must hold exactly when the reversed section is not in its order as read. Lists of
    // zero or one record reverse into themselves.
    if (writesAnew(reversed) == inOrderAsRead(reversed))
        fail("a sound section in another order is not written anew, or one in its order is");
    const Bytes written = writeResourceSection(reversed);
    const ResourceSection again = readResourceSection(written);
    if (again.damage)
        fail("a sound section written in reverse order reads back damaged");
    // Constants are compared through sameEntries, since writing them in a new order moves their
    // offsets.
    if (again.windows != reversed.windows || !sameEntries(again.constants, reversed.constants) ||
        !(again.trailing == reversed.trailing))
        fail("a sound section written in reverse order reads back other records");
    if (!inOrderAsRead(again) || !(writeResourceSection(again) == written))
        fail("a section written in reverse order does not write back to its own bytes");
}

}  // namespace

void checkResourceSections(ByteView plainFile) {
    // Also the sections read before a fault of the container: they are read and saved alike.
    const SplitResult split = splitSections(plainFile);
    for (const SectionRecord& section : split.container.sections) {
        // Only sections with the resource key and a non-empty payload are checked.
        if (section.head.hasKey(kResourceSectionKey) && !section.payload.empty())
            checkSection(section.payload);
    }
}

}  // namespace ramulet::fuzz
