// The resource section (key 19 73 00 04): windows and the constant table, whose entries are
// constants, pictures or picture groups, and sounds.
//
// Payload:
//
//   window table    int32 headLength (8 per window), all ids, all second values, then per window
//                   its body: int32 word1, int32 word2, LenText name, LenText note, int32 word3,
//                   LenBytes content
//   constant table  int32 count m, int32 tableLength (8 m + the length of all bodies), m ids,
//                   m offsets (the second values: where each body starts, counted from the
//                   first), then the m bodies: int32 (the length of the rest of the body),
//                   int16 flags, ZText name, ZText note, and for a constant (class 1) a type byte
//                   and its value, for any other class LenBytes data; some files hold more bytes
//                   after these fields, which the offsets step over
//   trailing        everything after the last body
//
// The program shows a window by its name and an entry by its name, class and flags, and moves
// whole records. So a record holds those fields and its body as stored: a view into the payload,
// shared by every copy of the record and written back as one copy. A section read from a sound
// payload writes back as exactly that payload, in any order of its records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "container/byte_writer.h"
#include "container/bytes.h"
#include "container/shared_bytes.h"
#include "model/program_section.h"

namespace ramulet {

// Bits 28..31 of a constant-table id.
enum class ResourceClass : uint32_t { Constant = 1, Picture = 2, Sound = 3 };

constexpr uint32_t resourceClassOf(ObjectId id) {
    return (id & 0xF0000000u) >> 28;
}

inline constexpr int16_t kSetApartFlag = 0x0004;

struct WindowRecord {
    IdEntry key;  // the second value has no meaning here; it moves with its window
    Text name;    // read from the body
    // word1 to the end of the content, as stored.
    SharedBytes body;
    // The record's place in the window table as read: the payload as read is the table in this
    // order. Where a record was read is not part of what it holds, so == leaves it out.
    size_t placeAsRead = 0;

    friend bool operator==(const WindowRecord& a, const WindowRecord& b) {
        return a.key == b.key && a.name == b.name && a.body == b.body;
    }
};

struct ConstantRecord {
    IdEntry key;        // the second value: where the body started as read
    int16_t flags = 0;  // read from the body; kSetApartFlag hides the entry
    Text name;          // read from the body
    // From the leading int32 to the end of the value or data (and any bytes after them), as
    // stored.
    SharedBytes body;
    size_t placeAsRead = 0;  // as for a window

    friend bool operator==(const ConstantRecord& a, const ConstantRecord& b) {
        return a.key == b.key && a.flags == b.flags && a.name == b.name && a.body == b.body;
    }
};

// Why a resource section cannot be written anew. Such a section is always saved as read.
enum class ResourceDamage {
    // The payload ends inside the head of a table (a count or a length), or before the end that
    // the constant table states: a cut-off file.
    kCutOff,
    // The window or the constant count is negative, or larger than the bytes after it can hold.
    kCountDoesNotFit,
    // A window's fields run past the end of the payload.
    kWindowPastEnd,
    // The offsets do not delimit the bodies: the first is not 0, one is less than the one
    // before, or the table's stated length leaves no room for the ids, offsets and last body.
    kOffsetsInconsistent,
    // An entry's fields run past the end of its body.
    kEntryPastBody,
};

struct ResourceSection {
    std::vector<WindowRecord> windows;
    std::vector<ConstantRecord> constants;
    SharedBytes trailing;
    int32_t windowHeadLength = 0;     // as stored
    int32_t constantTableLength = 0;  // as stored
    // The first fault found in the payload; nullopt when it is sound. An empty payload and a
    // file without the section are sound: they have no payload a save could replace, and their
    // lists (one blank record each, or none) have no other order.
    std::optional<ResourceDamage> damage;

    bool operator==(const ResourceSection&) const = default;
};

// One blank window and one blank constant, as an empty payload reads.
ResourceSection blankResourceSection();

// Records and trailing bytes are views into the payload, which they keep alive. Where the
// constant table's offsets are consistent, each body is read from its offset to the next (the
// last to the stated end) and its fields inside it; elsewhere the entries are read field by
// field, one after the other, and the section is damaged.
ResourceSection readResourceSection(const SharedBytes& payload);
// The same on bytes that stay the caller's: the records share one copy of the payload.
ResourceSection readResourceSection(ByteView payload);
inline ResourceSection readResourceSection(const Bytes& payload) {
    return readResourceSection(ByteView(payload));
}

// The class under which the tree shows an entry; nullopt for an entry it does not show (flagged
// kSetApartFlag, without a name, or of a class other than 1, 2 and 3). The tree builder and the
// order engine both ask this.
std::optional<ResourceClass> shownClassOf(const ConstantRecord& entry);

// True while every window and every entry stands at its place as read.
bool inOrderAsRead(const ResourceSection& section);

// Whether a save writes the section anew: it is sound and a list of it stands in another order
// than read. Otherwise the save keeps the payload as read, byte for byte.
bool writesAnew(const ResourceSection& section);

// The payload of the section in the order of its lists: the window table (its head length as
// stored), the constant table with each offset computed for the new order, the trailing bytes.
// The table's length does not change with the order. A sound section written in its order as
// read gives back the payload it was read from.
void writeResourceSection(ByteWriter& out, const ResourceSection& section);
Bytes writeResourceSection(const ResourceSection& section);

}  // namespace ramulet
