// Writes the resource section from its records, in the order of its lists (layout in
// resource_section.h). Every body is written as held; what the order decides, the constants'
// offsets, is computed afresh.
#include "model/resource_section.h"

#include "container/large_pages.h"

namespace ramulet {

namespace {

// The head length as stored while it still gives the number of windows (a stored 12, or -7 for
// none, reads the same as 8 or 0); 8 per window otherwise.
int32_t windowHeadLength(const ResourceSection& section) {
    const int64_t count = static_cast<int64_t>(section.windows.size());
    if (section.windowHeadLength / 8 == count)
        return section.windowHeadLength;
    return static_cast<int32_t>(8 * count);
}

int64_t bodiesLength(const std::vector<ConstantRecord>& entries) {
    int64_t length = 0;
    for (const ConstantRecord& entry : entries)
        length += static_cast<int64_t>(entry.body.size());
    return length;
}

}  // namespace

void writeResourceSection(ByteWriter& out, const ResourceSection& section) {
    out.i32(windowHeadLength(section));
    for (const WindowRecord& w : section.windows)
        out.u32(w.key.id);
    for (const WindowRecord& w : section.windows)
        out.i32(w.key.value);
    for (const WindowRecord& w : section.windows)
        out.bytes(w.body);

    const std::vector<ConstantRecord>& entries = section.constants;
    const int64_t count = static_cast<int64_t>(entries.size());
    out.i32(static_cast<int32_t>(count));
    // The ids, the offsets and the bodies: for a table read soundly, exactly its stated length,
    // which a change of order does not change. An empty table keeps its own, which delimits
    // nothing.
    out.i32(count == 0 ? section.constantTableLength
                       : static_cast<int32_t>(8 * count + bodiesLength(entries)));
    for (const ConstantRecord& entry : entries)
        out.u32(entry.key.id);
    int64_t offset = 0;
    for (const ConstantRecord& entry : entries) {
        out.i32(static_cast<int32_t>(offset));
        offset += static_cast<int64_t>(entry.body.size());
    }
    for (const ConstantRecord& entry : entries)
        out.bytes(entry.body);
    out.bytes(section.trailing);
}

Bytes writeResourceSection(const ResourceSection& section) {
    size_t size =
        4 + 8 + 8 * (section.windows.size() + section.constants.size()) + section.trailing.size();
    for (const WindowRecord& w : section.windows)
        size += w.body.size();
    size += static_cast<size_t>(bodiesLength(section.constants));
    // One buffer of the final size; a large one (pictures, sounds) on large pages.
    ByteWriter out(reserveWithLargePages(size));
    writeResourceSection(out, section);
    return out.take();
}

}  // namespace ramulet
