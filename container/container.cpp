#include "container/container.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <utility>

#include "container/byte_writer.h"
#include "container/large_pages.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ramulet {

namespace {

// The checksum of 8-byte words XORed together, each read in little-endian order from an offset
// that is a multiple of 4: byte k of the word goes into checksum byte k mod 4.
std::array<uint8_t, 4> splitFoldedWord(uint64_t folded) {
    std::array<uint8_t, 4> sum{};
    for (int k = 0; k < 8; ++k)
        sum[k % 4] ^= static_cast<uint8_t>(folded >> (8 * k));
    return sum;
}

// Folds the whole 32-byte blocks at the start of p[0, n) into `folded`, 8 bytes a word in
// little-endian order, and hands each word with its offset to `each` (a copy stores it there).
// Returns how many bytes it folded; none where words are not little-endian.
template <class EachWord>
size_t foldWords(const uint8_t* p, size_t n, uint64_t& folded, EachWord each) {
    size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        uint64_t words[4] = {};
        for (; n - i >= 32; i += 32) {
            for (size_t k = 0; k < 4; ++k) {
                uint64_t word;
                std::memcpy(&word, p + i + 8 * k, sizeof word);
                each(i + 8 * k, word);
                words[k] ^= word;
            }
        }
        folded = words[0] ^ words[1] ^ words[2] ^ words[3];
    }
    return i;
}

}  // namespace

std::array<uint8_t, 4> foldChecksum(ByteView data) {
    // XOR does not care about order, and byte i and byte i + 4 meet in the same checksum byte:
    // whole blocks are folded many bytes at a time, into accumulators side by side so that the
    // loads do not wait on each other, and only the word that results is split into bytes.
    // Every payload of a file is checksummed once on its way in or out, so this loop runs over
    // as many bytes as the copies do.
    const uint8_t* p = data.data();
    const size_t n = data.size();
    size_t i = 0;
    uint64_t folded = 0;
#if defined(__SSE2__)
    __m128i acc[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(),
                      _mm_setzero_si128()};
    for (; n - i >= 64; i += 64) {
        for (int k = 0; k < 4; ++k) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16 * k));
            acc[k] = _mm_xor_si128(acc[k], block);
        }
    }
    const __m128i all = _mm_xor_si128(_mm_xor_si128(acc[0], acc[1]), _mm_xor_si128(acc[2], acc[3]));
    uint64_t halves[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(halves), all);
    folded = halves[0] ^ halves[1];
#else
    i = foldWords(p, n, folded, [](size_t, uint64_t) {});
#endif
    std::array<uint8_t, 4> sum = splitFoldedWord(folded);
    for (; i < n; ++i)
        sum[i % 4] ^= p[i];
    return sum;
}

std::array<uint8_t, 4> copyFolding(ByteView from, std::span<uint8_t> to) {
    // The same fold, 8 bytes at a time, on the words as they pass through a register into the
    // copy: the bytes are read once for both.
    const uint8_t* p = from.data();
    uint8_t* d = to.data();
    const size_t n = from.size();
    uint64_t folded = 0;
    size_t i = foldWords(
        p, n, folded, [d](size_t at, uint64_t word) { std::memcpy(d + at, &word, sizeof word); });
    std::array<uint8_t, 4> sum = splitFoldedWord(folded);
    for (; i < n; ++i) {
        d[i] = p[i];
        sum[i % 4] ^= p[i];
    }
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

Text sectionDisplayName(const SectionHead& head) {
    Text name = sectionNameText(head);
    if (!name.empty())
        return name;
    static constexpr char kHex[] = "0123456789abcdef";
    for (const uint8_t b : head.key) {
        if (!name.empty())
            name += ' ';
        name += kHex[b >> 4];
        name += kHex[b & 15];
    }
    return name;
}

namespace {

// Appends `bytes` through `append` in pieces and returns their foldChecksum. Each piece is
// checksummed just before it is copied: the checksum brings it into the nearest cache, where the
// copy then finds it, so the two together cost about what the copy alone would, instead of a
// second pass over a payload of many megabytes.
template <class Append>
std::array<uint8_t, 4> appendInPiecesFolding(ByteView bytes, Append append) {
    // Small enough for the nearest cache; a multiple of 4, so every piece starts at checksum
    // byte 0.
    constexpr size_t kPiece = 16 * 1024;
    std::array<uint8_t, 4> sum{};
    for (size_t at = 0; at < bytes.size(); at += kPiece) {
        const ByteView piece = bytes.subspan(at, std::min(kPiece, bytes.size() - at));
        const auto pieceSum = foldChecksum(piece);
        append(piece);
        for (size_t k = 0; k < sum.size(); ++k)
            sum[k] ^= pieceSum[k];
    }
    return sum;
}

}  // namespace

SectionRecord readSection(ByteReader& reader) {
    SectionRecord section;
    section.magic = reader.readBytes(4);
    if (!std::equal(section.magic.begin(), section.magic.end(), kSectionMagic.begin(),
                    kSectionMagic.end())) {
        return section;
    }
    SectionHead& head = section.head;
    const int64_t startAt = reader.position() - static_cast<int64_t>(section.magic.size());
    section.headChecksum = reader.readBytes(4);
    head.key = reader.readBytes(4);
    head.name = reader.readBytes(kSectionNameSize);
    head.reserved1 = reader.readBytes(2);
    head.index = reader.readInt();
    head.flag = reader.readBool();
    head.dataChecksum = reader.readBytes(4);
    head.dataLength = reader.readInt();
    head.reserved2 = reader.readBytes(40);
    const int64_t payloadAt = reader.position();
    const ByteView start = reader.data().subspan(static_cast<size_t>(startAt),
                                                 static_cast<size_t>(payloadAt - startAt));
    section.startAsRead.assign(start.begin(), start.end());
    const bool wholeHead = start.size() == kSectionStartSize;
    section.cutOff = !wholeHead || head.dataLength < 0 || head.dataLength > reader.remaining();
    const ByteView payload = reader.viewBytes(head.dataLength);
    std::array<uint8_t, 4> sum{};
    if (reader.isShared()) {
        section.payload = reader.sharedAt(payloadAt, static_cast<int64_t>(payload.size()));
        sum = foldChecksum(payload);
    } else {
        // Bytes that stay the caller's are copied, and checksummed on the way.
        section.payload = SharedBytes::filledBy(
            payload.size(), [&](std::span<uint8_t> copy) { sum = copyFolding(payload, copy); });
    }
    // Folded once here: the save reuses the sum of a payload it writes as read.
    section.payloadSum = KnownChecksum(section.payload, sum);
    if (wholeHead) {
        const auto headSum = foldChecksum(start.subspan(8));
        section.checksumWrong =
            !std::equal(headSum.begin(), headSum.end(), section.headChecksum.begin()) ||
            !std::equal(sum.begin(), sum.end(), head.dataChecksum.begin());
    }
    return section;
}

namespace {

// Both ways of splitting: the reader gives the payloads as views when it reads a shared byte
// string, as copies otherwise.
SplitResult splitWith(ByteReader& reader) {
    SplitResult result;
    const auto fail = [&result](ContainerError kind, int64_t offset) {
        result.failure = ContainerFailure{kind, offset};
        result.error = messageText(kind);
    };
    if (reader.length() == 0) {
        fail(ContainerError::kNoData, 0);
        return result;
    }
    result.container.fileMagic = reader.readBytes(8);
    if (!std::equal(result.container.fileMagic.begin(), result.container.fileMagic.end(),
                    kFileMagic.begin(), kFileMagic.end())) {
        fail(ContainerError::kBadMagic, 0);
        return result;
    }
    while (reader.remaining() > 0) {
        const int64_t offset = reader.position();
        const bool room = reader.remaining() >= 4;
        SectionRecord section = readSection(reader);
        if (!room || !std::equal(section.magic.begin(), section.magic.end(), kSectionMagic.begin(),
                                 kSectionMagic.end())) {
            fail(ContainerError::kBadSectionMagic, offset);
            break;
        }
        result.container.sections.push_back(std::move(section));
    }
    return result;
}

}  // namespace

SplitResult splitSections(const SharedBytes& fileBytes) {
    ByteReader reader(fileBytes);
    return splitWith(reader);
}

SplitResult splitSections(ByteView fileBytes) {
    ByteReader reader(fileBytes);
    return splitWith(reader);
}

namespace {

// Fills in the 100 bytes before a payload already appended at payloadAt (the magic, the head
// checksum and the head, reserved by appendSection), with index, length and both checksums
// computed afresh and updated in the record.
void finishSection(ByteWriter& out, size_t startAt, SectionRecord& section, int32_t position,
                   size_t payloadSize, const std::array<uint8_t, 4>& dataSum) {
    SectionHead& head = section.head;
    head.index = position;
    head.dataLength = static_cast<int32_t>(payloadSize);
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
    // What a reader of the saved file would find before the payload.
    section.startAsRead = start.data();
    section.checksumWrong = false;
}

// Appends the whole section with the payload it holds. A payload whose checksum is known is
// only copied; any other is checksummed as it is copied, and its sum is then known.
void appendSection(ByteWriter& out, SectionRecord& section, int32_t position) {
    const size_t startAt = out.placeholder(kSectionStartSize);
    std::optional<std::array<uint8_t, 4>> dataSum = section.payloadSum.of(section.payload);
    if (dataSum) {
        out.bytes(section.payload);
    } else {
        dataSum = appendInPiecesFolding(section.payload.view(),
                                        [&](ByteView piece) { out.bytes(piece); });
        section.payloadSum = KnownChecksum(section.payload, *dataSum);
    }
    finishSection(out, startAt, section, position, section.payload.size(), *dataSum);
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

Bytes buildSourceFile(SectionContainer& container, const PayloadWriter& writeProgramPayload) {
    const NewPayload program{kProgramSectionKey, writeProgramPayload};
    return buildSourceFile(
        container,
        [](const SectionRecord& section) {
            return section.head.hasKey(kProgramSectionKey) ? SectionWriting::kAnew
                                                           : SectionWriting::kPayloadAsRead;
        },
        std::span<const NewPayload>(&program, 1));
}

namespace {

// The bytes before the payload of a section saved as read. A record made in memory, never read
// from a file, has none kept: its fields are written as they are held.
void appendStartAsRead(ByteWriter& out, const SectionRecord& section) {
    if (!section.startAsRead.empty()) {
        out.bytes(section.startAsRead);
        return;
    }
    const SectionHead& head = section.head;
    out.fixedBytes(section.magic, 4);
    out.fixedBytes(section.headChecksum, 4);
    out.fixedBytes(head.key, 4);
    out.fixedBytes(head.name, kSectionNameSize);
    out.fixedBytes(head.reserved1, 2);
    out.i32(head.index);
    out.i32(head.flag ? 1 : 0);
    out.fixedBytes(head.dataChecksum, 4);
    out.i32(head.dataLength);
    out.fixedBytes(head.reserved2, 40);
}

// One new payload as written into the file: where, how long, and its checksum.
struct WrittenPayload {
    size_t at = 0;
    size_t size = 0;
    std::array<uint8_t, 4> sum{};
};

const NewPayload* writerOf(const SectionRecord& section, std::span<const NewPayload> newPayloads) {
    for (const NewPayload& payload : newPayloads) {
        if (section.head.hasKey(payload.key))
            return &payload;
    }
    return nullptr;
}

}  // namespace

Bytes buildSourceFile(SectionContainer& container, const SectionPlan& plan,
                      std::span<const NewPayload> newPayloads) {
    // One buffer for the whole file. Every part's size is known but that of a new payload, which
    // is written straight into the buffer: it is about the size of the payload it replaces (a
    // change of order keeps it), so the buffer is reserved for that and some more. Room reserved
    // and never written costs no memory the kernel has to supply.
    std::vector<SectionWriting> ways;
    ways.reserve(container.sections.size());
    size_t size = container.fileMagic.size();
    for (const SectionRecord& section : container.sections) {
        SectionWriting way = plan(section);
        if (way == SectionWriting::kAnew && writerOf(section, newPayloads) == nullptr)
            way = SectionWriting::kPayloadAsRead;
        ways.push_back(way);
        size += kSectionStartSize + section.payload.size();
        if (way == SectionWriting::kAnew)
            size += section.payload.size() / 4 + 256;
    }
    ByteWriter out(reserveWithLargePages(size));
    out.bytes(container.fileMagic);
    // Each new payload is written once, for the first section of its key; a further section of
    // the key (a file normally has one) gets a copy of the same bytes.
    std::vector<std::optional<WrittenPayload>> written(newPayloads.size());
    for (size_t i = 0; i < container.sections.size(); ++i) {
        SectionRecord& section = container.sections[i];
        const int32_t position = static_cast<int32_t>(i + 1);
        switch (ways[i]) {
            case SectionWriting::kAsRead:
                appendStartAsRead(out, section);
                out.bytes(section.payload);
                break;
            case SectionWriting::kPayloadAsRead:
                appendSection(out, section, position);
                break;
            case SectionWriting::kAnew: {
                const NewPayload* writer = writerOf(section, newPayloads);
                std::optional<WrittenPayload>& done =
                    written[static_cast<size_t>(writer - newPayloads.data())];
                const size_t startAt = out.placeholder(kSectionStartSize);
                const size_t payloadAt = out.size();
                if (!done) {
                    writer->write(out);
                    const size_t n = out.size() - payloadAt;
                    done = WrittenPayload{payloadAt, n,
                                          foldChecksum(ByteView(out.data()).subspan(payloadAt, n))};
                } else {
                    out.placeholder(done->size);
                    out.copyWithin(done->at, done->size, payloadAt);
                }
                if (writer->recordsWritten) {
                    finishSection(out, startAt, section, position, done->size, done->sum);
                } else {
                    // The record keeps its head as read; only the file gets the new one.
                    SectionRecord copy = section;
                    finishSection(out, startAt, copy, position, done->size, done->sum);
                }
                break;
            }
        }
    }
    // The records written anew hold what was written, as they would after reading the saved
    // file. A section whose payload came out as it was (nothing moved since it was read or
    // saved) keeps the bytes it holds: the same bytes, without a copy of many megabytes.
    for (size_t k = 0; k < newPayloads.size(); ++k) {
        if (!written[k] || !newPayloads[k].recordsWritten)
            continue;
        const ByteView bytes = ByteView(out.data()).subspan(written[k]->at, written[k]->size);
        SharedBytes copy;  // made once, for every section that held other bytes
        for (size_t i = 0; i < container.sections.size(); ++i) {
            SectionRecord& section = container.sections[i];
            if (ways[i] != SectionWriting::kAnew ||
                writerOf(section, newPayloads) != &newPayloads[k])
                continue;
            if (!(section.payload == bytes)) {
                if (copy.empty())
                    copy = SharedBytes::copyOf(bytes);
                section.payload = copy;
            }
            section.payloadSum = KnownChecksum(section.payload, written[k]->sum);
        }
    }
    return out.take();
}

}  // namespace ramulet
