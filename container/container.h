// The container format of an Easy Language source file.
//
// A plain source file is the 8-byte magic "CNWTEPRG" followed by sections until the end of the
// file; there is no section count, end marker or padding. Each section is
//
//   offset  size  field
//        0     4  section magic 19 73 11 15
//        4     4  head checksum: foldChecksum of the 92 head bytes at offsets 8..99
//        8     4  key 19 73 00 NN, which names the section's parser
//       12    30  name, scrambled with the key, zero padded
//       42     2  reserved
//       44     4  index: the section's 1-based position in the file
//       48     4  flag (boolean)
//       52     4  data checksum: foldChecksum of the payload
//       56     4  data length
//       60    40  reserved
//      100     n  payload
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "container/byte_reader.h"
#include "container/byte_writer.h"
#include "container/bytes.h"
#include "container/messages.h"
#include "container/shared_bytes.h"

namespace ramulet {

inline constexpr std::array<uint8_t, 8> kFileMagic = {'C', 'N', 'W', 'T', 'E', 'P', 'R', 'G'};
inline constexpr std::array<uint8_t, 4> kSectionMagic = {0x19, 0x73, 0x11, 0x15};
inline constexpr int kSectionHeadSize = 92;
// Magic, head checksum and head: what precedes a payload.
inline constexpr size_t kSectionStartSize = 4 + 4 + kSectionHeadSize;
inline constexpr int kSectionNameSize = 30;

// Key 19 73 00 NN. NN names the parser of the section's payload.
using SectionKey = std::array<uint8_t, 4>;

constexpr SectionKey sectionKey(uint8_t nn) {
    return {0x19, 0x73, 0x00, nn};
}

inline constexpr SectionKey kUserInfoKey = sectionKey(0x01);
inline constexpr SectionKey kSystemInfoKey = sectionKey(0x02);
inline constexpr SectionKey kProgramSectionKey = sectionKey(0x03);
inline constexpr SectionKey kResourceSectionKey = sectionKey(0x04);
inline constexpr SectionKey kItemMarkKey = sectionKey(0x0b);
inline constexpr SectionKey kModuleReferenceKey = sectionKey(0x0c);
inline constexpr SectionKey kExternalFileKey = sectionKey(0x10);

// The 92 bytes from offset 8 to 99 of a section.
struct SectionHead {
    Bytes key;        // 4 bytes as stored (fewer only when the file ends inside the head)
    Bytes name;       // 30 bytes, still scrambled
    Bytes reserved1;  // 2 bytes
    int32_t index = 0;
    bool flag = false;
    Bytes dataChecksum;  // 4 bytes
    int32_t dataLength = 0;
    Bytes reserved2;  // 40 bytes

    bool operator==(const SectionHead&) const = default;

    bool hasKey(const SectionKey& k) const {
        return key.size() == 4 && std::equal(k.begin(), k.end(), key.begin());
    }
};

// The foldChecksum of a payload, known from when its bytes were copied in or last saved. It holds
// those bytes (shared): while they are alive their address is theirs alone, so a payload at the
// same address and of the same size is the same bytes, and any other payload finds no sum.
class KnownChecksum {
  public:
    KnownChecksum() = default;
    KnownChecksum(SharedBytes of, const std::array<uint8_t, 4>& sum)
        : of_(std::move(of)), sum_(sum) {}

    std::optional<std::array<uint8_t, 4>> of(const SharedBytes& payload) const {
        if (of_.empty() || payload.data() != of_.data() || payload.size() != of_.size())
            return std::nullopt;
        return sum_;
    }

  private:
    SharedBytes of_;
    std::array<uint8_t, 4> sum_{};
};

struct SectionRecord {
    // The bytes before the payload as they stood in the file: the magic, the head checksum and
    // the head (fewer than 100 only when the file ends inside them). A section saved as read is
    // written with them.
    Bytes startAsRead;
    Bytes magic;         // 4 bytes
    Bytes headChecksum;  // 4 bytes
    SectionHead head;
    // A view into the bytes the file was read into (shared with the other sections), or bytes
    // of its own once a save has written the section anew.
    SharedBytes payload;
    // The payload's checksum, folded once when the section was read, so that a save need not
    // fold bytes it has not changed again. Replacing the payload makes it unknown.
    KnownChecksum payloadSum;
    // The file ends inside the head, or the stated data length is negative or passes the end:
    // the payload is what there was. Such a section is saved as read.
    bool cutOff = false;
    // The stored head checksum or data checksum differs from the one computed on the bytes read
    // (a save computes both afresh).
    bool checksumWrong = false;
};

struct SectionContainer {
    Bytes fileMagic;
    std::vector<SectionRecord> sections;
};

struct SplitResult {
    SectionContainer container;
    std::string error;                        // GBK message text; empty on success
    std::optional<ContainerFailure> failure;  // what went wrong; set exactly when `error` is
};

// XOR fold of the input into 4 bytes: byte i goes into checksum byte i mod 4.
std::array<uint8_t, 4> foldChecksum(ByteView data);

// Copies `from` into `to` (of the same size) and returns the foldChecksum of the bytes, in one
// pass over them.
std::array<uint8_t, 4> copyFolding(ByteView from, std::span<uint8_t> to);

// Section names are scrambled by XOR with the key, shifted by one; the operation is its own
// inverse. A name of 30 zero bytes stays zero.
Bytes unscrambleName(ByteView name, ByteView key);

// The name as text: the unscrambled bytes up to the first zero byte.
Text sectionNameText(const SectionHead& head);

// How messages name a section: its name as text, or its key ("19 73 00 03") where the name is
// empty.
Text sectionDisplayName(const SectionHead& head);

SectionRecord readSection(ByteReader& reader);

// Cuts a whole plain source file into its sections, whose payloads are views into the file's
// bytes (kept alive by them). Always returns a container; on failure it holds the sections read
// before the fault.
SplitResult splitSections(const SharedBytes& fileBytes);
// The same on bytes that stay the caller's: each payload is copied into a buffer of its own, and
// its checksum taken in the same pass is known to the save.
SplitResult splitSections(ByteView fileBytes);
inline SplitResult splitSections(const Bytes& fileBytes) {
    return splitSections(ByteView(fileBytes));
}
// The same on bytes handed over: their buffer becomes the sections' (no copy).
inline SplitResult splitSections(Bytes&& fileBytes) {
    return splitSections(SharedBytes(std::move(fileBytes)));
}

// The bytes of one section at its 1-based position, with index, length and both checksums
// computed afresh. Updates those fields in the record.
Bytes writeSection(SectionRecord& section, int32_t position);

// How a save writes one section.
enum class SectionWriting {
    kAsRead,         // head and payload exactly as read: stored checksums, length and index kept
    kPayloadAsRead,  // the payload as read, under a head computed afresh
    kAnew,           // a new payload from the writer of its key, under a head computed afresh
};

// Writes a new payload of a section straight into the file's buffer.
using PayloadWriter = std::function<void(ByteWriter&)>;

// The writer of the new payload of every section of one key that is written anew. Every such
// section gets the same bytes (the writer is called once). When `recordsWritten` is set, the
// records take the new payload and head, as they would after reading the saved file; otherwise
// they keep what was read (their readers refer to the payload as read).
struct NewPayload {
    SectionKey key;
    PayloadWriter write;
    bool recordsWritten = true;
};

// Says how each section is written.
using SectionPlan = std::function<SectionWriting(const SectionRecord&)>;

// Rebuilds the whole file into one buffer, each section as the plan says. A section to write
// anew whose key has no writer keeps its payload. Heads computed afresh are updated in the
// records; no record is given a payload it did not hold before the save, but for the keys whose
// writer says so.
Bytes buildSourceFile(SectionContainer& container, const SectionPlan& plan,
                      std::span<const NewPayload> newPayloads);

// The plain save of a file whose sections are all sound: every section keyed 19 73 00 03 gets
// the program payload, every other section keeps its payload, and every head is recomputed.
Bytes buildSourceFile(SectionContainer& container, const Bytes& programPayload);
Bytes buildSourceFile(SectionContainer& container, const PayloadWriter& writeProgramPayload);

}  // namespace ramulet
