#include "container/container.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "container/byte_writer.h"

namespace ramulet {

std::array<uint8_t, 4> foldChecksum(ByteView data) {
    // XOR does not care about order, and byte i and byte i + 4 meet in the same checksum byte:
    // whole blocks are folded a machine word at a time (four words side by side, which the
    // compiler turns into vector code), and only the word that results is split into bytes.
    // Every payload of a file is checksummed on each save, so this loop is the save's
    // heaviest after the copies.
    size_t i = 0;
    uint64_t folded = 0;
    if constexpr (std::endian::native == std::endian::little) {
        uint64_t words[4] = {};
        for (; data.size() - i >= sizeof words; i += sizeof words) {
            uint64_t block[4];
            std::memcpy(block, data.data() + i, sizeof block);
            for (int k = 0; k < 4; ++k)
                words[k] ^= block[k];
        }
        folded = words[0] ^ words[1] ^ words[2] ^ words[3];
    }
    std::array<uint8_t, 4> sum{};
    for (int k = 0; k < 8; ++k)
        sum[k % 4] ^= static_cast<uint8_t>(folded >> (8 * k));
    for (; i < data.size(); ++i)
        sum[i % 4] ^= data[i];
    return sum;
}

Bytes unscrambleName(ByteView name, ByteView key) {
    Bytes out(kSectionNameSize, 0);
    if (std::all_of(name.begin(), name.end(), [](uint8_t b) { return b == 0; }))
        return out;
    const size_t k = key.size();
    const size_t n = std::min<size_t>(name.size(), kSectionNameSize);
    for (size_t j = 0; j < n; ++j)
        out[j] = k == 0 ? name[j] : name[j] ^ key[(j + 1) % k];
    return out;
}

Text sectionNameText(const SectionHead& head) {
    return textUpToZero(unscrambleName(head.name, head.key));
}

SectionRecord readSection(ByteReader& reader) {
    SectionRecord section;
    section.magic = reader.readBytes(4);
    if (!std::equal(section.magic.begin(), section.magic.end(), kSectionMagic.begin(),
                    kSectionMagic.end())) {
        return section;
    }
    SectionHead& head = section.head;
    section.headChecksum = reader.readBytes(4);
    head.key = reader.readBytes(4);
    head.name = reader.readBytes(kSectionNameSize);
    head.reserved1 = reader.readBytes(2);
    head.index = reader.readInt();
    head.flag = reader.readBool();
    head.dataChecksum = reader.readBytes(4);
    head.dataLength = reader.readInt();
    head.reserved2 = reader.readBytes(40);
    section.payload = reader.readBytes(head.dataLength);
    return section;
}

SplitResult splitSections(ByteView fileBytes) {
    SplitResult result;
    ByteReader reader;
    if (!reader.load(fileBytes)) {
        result.error = messages::kNoData;
        return result;
    }
    result.container.fileMagic = reader.readBytes(8);
    if (!std::equal(result.container.fileMagic.begin(), result.container.fileMagic.end(),
                    kFileMagic.begin(), kFileMagic.end())) {
        result.error = messages::kBadContainerMagic;
        return result;
    }
    while (reader.remaining() > 0) {
        const bool room = reader.remaining() >= 4;
        SectionRecord section = readSection(reader);
        if (!room || !std::equal(section.magic.begin(), section.magic.end(), kSectionMagic.begin(),
                                 kSectionMagic.end())) {
            result.error = messages::kBadSectionMagic;
            break;
        }
        result.container.sections.push_back(std::move(section));
    }
    return result;
}

namespace {

// Appends the bytes and returns their foldChecksum. Each piece is checksummed right after it is
// copied, while the cache still holds it, instead of in a second pass over a payload of many
// megabytes.
std::array<uint8_t, 4> appendFoldingChecksum(ByteWriter& out, ByteView bytes) {
    constexpr size_t kPiece = 64 * 1024;  // a multiple of 4: every piece starts at checksum byte 0
    std::array<uint8_t, 4> sum{};
    for (size_t at = 0; at < bytes.size(); at += kPiece) {
        const ByteView piece = bytes.subspan(at, std::min(kPiece, bytes.size() - at));
        out.bytes(piece);
        const auto pieceSum = foldChecksum(piece);
        for (size_t k = 0; k < sum.size(); ++k)
            sum[k] ^= pieceSum[k];
    }
    return sum;
}

// Appends the whole section: magic, head checksum, head and payload, with index, length and
// both checksums computed afresh (and updated in the record).
void appendSection(ByteWriter& out, SectionRecord& section, int32_t position) {
    const size_t startAt = out.placeholder(kSectionStartSize);
    const auto dataSum = appendFoldingChecksum(out, section.payload);

    SectionHead& head = section.head;
    head.index = position;
    head.dataLength = static_cast<int32_t>(section.payload.size());
    head.dataChecksum.assign(dataSum.begin(), dataSum.end());

    // Stored fields go back at their own size; a head cut short by the end of the file is
    // padded with zero bytes so that every written head is complete.
    ByteWriter start(kSectionStartSize);
    start.fixedBytes(section.magic, 4);
    const size_t headSumAt = start.placeholderI32();
    start.fixedBytes(head.key, 4);
    start.fixedBytes(head.name, kSectionNameSize);
    start.fixedBytes(head.reserved1, 2);
    start.i32(head.index);
    start.i32(head.flag ? 1 : 0);
    start.bytes(head.dataChecksum);
    start.i32(head.dataLength);
    start.fixedBytes(head.reserved2, 40);
    const auto headSum = foldChecksum(ByteView(start.data()).subspan(headSumAt + 4));
    section.headChecksum.assign(headSum.begin(), headSum.end());
    start.patchBytes(headSumAt, section.headChecksum);
    out.patchBytes(startAt, start.data());
}

}  // namespace

Bytes writeSection(SectionRecord& section, int32_t position) {
    ByteWriter out(kSectionStartSize + section.payload.size());
    appendSection(out, section, position);
    return out.take();
}

Bytes buildSourceFile(SectionContainer& container, const Bytes& programPayload) {
    return buildSourceFile(container, [&](ByteWriter& out) { out.bytes(programPayload); });
}

Bytes buildSourceFile(SectionContainer& container,
                      const ProgramPayloadWriter& writeProgramPayload) {
    // The new payload is written into the buffer of the payload it replaces, which has about the
    // right size already; any further program section (a file normally has one) gets a copy.
    const Bytes* written = nullptr;
    for (SectionRecord& section : container.sections) {
        if (!section.head.hasKey(kProgramSectionKey))
            continue;
        if (written != nullptr) {
            section.payload = *written;
            continue;
        }
        ByteWriter payload(std::move(section.payload));
        writeProgramPayload(payload);
        section.payload = payload.take();
        written = &section.payload;
    }

    // The size of the file is known before anything is written: one buffer, filled once.
    size_t size = container.fileMagic.size();
    for (const SectionRecord& section : container.sections)
        size += kSectionStartSize + section.payload.size();
    ByteWriter out(size);
    out.bytes(container.fileMagic);
    int32_t position = 1;
    for (SectionRecord& section : container.sections)
        appendSection(out, section, position++);
    return out.take();
}

}  // namespace ramulet
