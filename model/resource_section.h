// The resource section (key 19 73 00 04): windows and the constant table, whose entries are
// constants, pictures or picture groups, and sounds. The tool only shows them; the payload is
// always written back as read.
#pragma once

#include <cstdint>
#include <vector>

#include "container/bytes.h"
#include "model/program_section.h"

namespace ramulet {

// Bits 28..31 of a constant-table id.
enum class ResourceClass : uint32_t { Constant = 1, Picture = 2, Sound = 3 };

constexpr uint32_t resourceClassOf(ObjectId id) {
    return (id & 0xF0000000u) >> 28;
}

inline constexpr int16_t kSetApartFlag = 0x0004;

struct WindowRecord {
    IdEntry key;
    int32_t word1 = 0;
    int32_t word2 = 0;
    Text name;
    Text note;
    int32_t word3 = 0;
    Bytes contentBytes;

    bool operator==(const WindowRecord&) const = default;
};

struct ConstantRecord {
    IdEntry key;
    int16_t flags = 0;  // kSetApartFlag hides the entry
    Text name;
    Text note;
    uint8_t valueType = 0;  // constants only
    Bytes data;

    bool operator==(const ConstantRecord&) const = default;
};

struct ResourceSection {
    std::vector<WindowRecord> windows;
    std::vector<ConstantRecord> constants;
    Bytes trailing;

    bool operator==(const ResourceSection&) const = default;
};

// One blank window and one blank constant, as an empty payload reads.
ResourceSection blankResourceSection();

// What a reading keeps of the raw runs it passes: the windows' contentBytes and the constants'
// data (values, pictures, sounds).
enum class RawRuns { kKept, kSteppedOver };

ResourceSection readResourceSection(ByteView payload);
// With the raw runs stepped over, every record reads as with them kept, only without those
// bytes; the reader moves through the payload exactly the same way.
ResourceSection readResourceSection(ByteView payload, RawRuns raw);

// Moves every flagged constant from the working record into setApart (emptied first), keeping
// file order in both.
void moveFlaggedConstantsApart(ResourceSection& working, ResourceSection& setApart);

// The same on a copy of the working record, which is left as it was; returns the new working
// record.
ResourceSection setApartFlaggedConstants(const ResourceSection& working, ResourceSection& setApart);

}  // namespace ramulet
