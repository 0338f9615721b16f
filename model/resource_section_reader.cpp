// Reads the resource section (layout in resource_section.h) into records that hold their bodies
// as views into the payload, and finds out whether the payload is sound: whether writing what
// was read gives back exactly its bytes, in any order of the records.
//
// The counts come from the file. A negative count reads as no records, and a count is cut to
// the number of records the bytes left could hold at their smallest, so that a damaged count
// cannot make the reader allocate without bound.
#include <cstring>

#include "container/byte_reader.h"
#include "model/resource_section.h"

namespace ramulet {

namespace {

// The fewest bytes a window takes: its id-table entry (8) and the six fixed fields of its body.
constexpr int64_t kMinWindowBytes = 8 + 6 * 4;
// The fewest bytes a constant-table entry takes: its id and offset (8), the leading int, the
// flags, two empty ZTexts and a type byte without value.
constexpr int64_t kMinConstantBytes = 8 + 4 + 2 + 1 + 1 + 1;

// Value types of class-1 entries with a value after the type byte.
constexpr uint8_t kTypeLongValue = 23;
constexpr uint8_t kTypeShortValue = 24;
constexpr uint8_t kTypeDoubleValue = 25;
constexpr uint8_t kTypeBytesValue = 26;

bool isConstantClass(ObjectId id) {
    return resourceClassOf(id) == static_cast<uint32_t>(ResourceClass::Constant);
}

void noteDamage(ResourceSection& section, ResourceDamage damage) {
    if (!section.damage)
        section.damage = damage;
}

// A walk over fields that must all lie inside `data`: once one runs past the end, the walk
// ends at -1.
class FieldWalk {
  public:
    FieldWalk(ByteView data, int64_t at) : data_(data), at_(at) {}

    int64_t end() const { return at_; }

    void fixed(int64_t n) {
        if (at_ >= 0)
            at_ = n <= size() - at_ ? at_ + n : -1;
    }
    // An int32 length, then that many bytes (none for a length of 0 or less).
    void lengthAndBytes() {
        if (at_ < 0 || size() - at_ < 4) {
            at_ = -1;
            return;
        }
        const uint8_t* p = data_.data() + at_;
        const int32_t n = static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 |
                                               uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
        at_ += 4;
        fixed(n > 0 ? n : 0);
    }
    // Bytes up to and with a zero byte.
    void zeroText() {
        if (at_ < 0 || at_ >= size()) {
            at_ = -1;
            return;
        }
        const void* zero = std::memchr(data_.data() + at_, 0, static_cast<size_t>(size() - at_));
        at_ = zero != nullptr ? static_cast<const uint8_t*>(zero) - data_.data() + 1 : -1;
    }
    uint8_t byteHere() const { return at_ >= 0 && at_ < size() ? data_[at_] : 0; }

  private:
    int64_t size() const { return static_cast<int64_t>(data_.size()); }

    ByteView data_;
    int64_t at_;
};

// Where the fields of the window body at `at` end; -1 when they run past the end of `data`.
int64_t windowFieldsEnd(ByteView data, int64_t at) {
    FieldWalk walk(data, at);
    walk.fixed(8);          // word1, word2
    walk.lengthAndBytes();  // name
    walk.lengthAndBytes();  // note
    walk.fixed(4);          // word3
    walk.lengthAndBytes();  // content
    return walk.end();
}

// Where the fields of an entry body end; -1 when they run past the end of `body`.
int64_t constantFieldsEnd(ByteView body, ObjectId id) {
    FieldWalk walk(body, 0);
    walk.fixed(4 + 2);  // the leading int, the flags
    walk.zeroText();    // name
    walk.zeroText();    // note
    if (!isConstantClass(id)) {
        walk.lengthAndBytes();
        return walk.end();
    }
    const uint8_t valueType = walk.byteHere();
    walk.fixed(1);
    switch (valueType) {
        case kTypeLongValue:
        case kTypeDoubleValue:
            walk.fixed(8);
            break;
        case kTypeShortValue:
            walk.fixed(2);
            break;
        case kTypeBytesValue:
            walk.lengthAndBytes();
            break;
        default:
            break;
    }
    return walk.end();
}

// The window table: the head, the keys, then each body read field by field.
void readWindows(ByteReader& r, ResourceSection& section) {
    if (r.remaining() < 4)
        noteDamage(section, ResourceDamage::kCutOff);
    section.windowHeadLength = r.readInt();
    const int64_t stored = section.windowHeadLength / 8;
    if (stored < 0 || stored > r.remaining() / kMinWindowBytes)
        noteDamage(section, ResourceDamage::kCountDoesNotFit);
    section.windows.resize(
        static_cast<size_t>(countThatFits(stored, r.remaining(), kMinWindowBytes)));
    for (WindowRecord& w : section.windows)
        w.key.id = static_cast<ObjectId>(r.readInt());
    for (WindowRecord& w : section.windows)
        w.key.value = r.readInt();

    for (size_t i = 0; i < section.windows.size(); ++i) {
        WindowRecord& w = section.windows[i];
        const int64_t start = r.position();
        if (windowFieldsEnd(r.data(), start) < 0)
            noteDamage(section, ResourceDamage::kWindowPastEnd);
        r.readInt();  // word1
        r.readInt();  // word2
        w.name = r.readLenText();
        r.skip(r.readInt());  // note
        r.readInt();          // word3
        r.skip(r.readInt());  // content
        w.body = r.sharedAt(start, r.position() - start);
        w.placeAsRead = i;
    }
}

// Whether the offsets delimit the bodies: the first 0, none less than the one before, and the
// last body inside the table's stated length, which lies inside the payload. `bytesLeft` is what
// follows the table's head.
bool offsetsAreConsistent(const std::vector<ConstantRecord>& entries, int64_t tableLength,
                          int64_t bytesLeft, ResourceSection& section) {
    const int64_t count = static_cast<int64_t>(entries.size());
    if (tableLength < 0 || tableLength > bytesLeft) {
        noteDamage(section, ResourceDamage::kCutOff);
        return false;
    }
    if (count == 0)
        return true;
    bool consistent = entries[0].key.value == 0 && tableLength >= 8 * count &&
                      entries[count - 1].key.value <= tableLength - 8 * count;
    for (size_t i = 1; consistent && i < entries.size(); ++i)
        consistent = entries[i].key.value >= entries[i - 1].key.value;
    if (!consistent)
        noteDamage(section, ResourceDamage::kOffsetsInconsistent);
    return consistent;
}

// The flags and the name of an entry, from its body.
void readShownFields(ByteView body, ConstantRecord& entry) {
    ByteReader r(body);
    r.readInt();
    entry.flags = r.readShort();
    entry.name = r.readText();
}

// Each body from its offset to the next, the last one to the table's stated end.
void readBodiesByOffsets(ByteReader& r, int64_t bodiesLength, ResourceSection& section) {
    const int64_t bodiesAt = r.position();
    std::vector<ConstantRecord>& entries = section.constants;
    for (size_t i = 0; i < entries.size(); ++i) {
        ConstantRecord& entry = entries[i];
        const int64_t begin = entry.key.value;
        const int64_t end = i + 1 < entries.size() ? entries[i + 1].key.value : bodiesLength;
        entry.body = r.sharedAt(bodiesAt + begin, end - begin);
        readShownFields(entry.body.view(), entry);
        if (constantFieldsEnd(entry.body.view(), entry.key.id) < 0)
            noteDamage(section, ResourceDamage::kEntryPastBody);
    }
    r.skip(bodiesLength);
}

// Each body right after the one before, as long as its fields say.
void readBodiesByFields(ByteReader& r, std::vector<ConstantRecord>& entries) {
    for (ConstantRecord& entry : entries) {
        const int64_t start = r.position();
        r.readInt();
        entry.flags = r.readShort();
        entry.name = r.readText();
        r.readText();  // note
        if (!isConstantClass(entry.key.id)) {
            r.skip(r.readInt());
        } else {
            switch (r.readByte()) {
                case kTypeLongValue:
                case kTypeDoubleValue:
                    r.skip(8);
                    break;
                case kTypeShortValue:
                    r.skip(2);
                    break;
                case kTypeBytesValue:
                    r.skip(r.readInt());
                    break;
                default:
                    break;
            }
        }
        entry.body = r.sharedAt(start, r.position() - start);
    }
}

void readConstantTable(ByteReader& r, ResourceSection& section) {
    if (r.remaining() < 8)
        noteDamage(section, ResourceDamage::kCutOff);
    const int32_t count = r.readInt();
    section.constantTableLength = r.readInt();
    const int64_t bytesLeft = r.remaining();
    if (count < 0 || count > bytesLeft / kMinConstantBytes)
        noteDamage(section, ResourceDamage::kCountDoesNotFit);
    std::vector<ConstantRecord>& entries = section.constants;
    entries.resize(static_cast<size_t>(countThatFits(count, bytesLeft, kMinConstantBytes)));
    for (ConstantRecord& entry : entries)
        entry.key.id = static_cast<ObjectId>(r.readInt());
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].key.value = r.readInt();
        entries[i].placeAsRead = i;
    }

    // An empty table's stated length delimits nothing: whatever follows its head is trailing.
    const bool countAsStored = static_cast<int64_t>(entries.size()) == count;
    if (!countAsStored ||
        !offsetsAreConsistent(entries, section.constantTableLength, bytesLeft, section)) {
        readBodiesByFields(r, entries);
    } else if (!entries.empty()) {
        readBodiesByOffsets(r, section.constantTableLength - 8 * int64_t{count}, section);
    }
}

}  // namespace

ResourceSection blankResourceSection() {
    ResourceSection section;
    section.windows.resize(1);
    section.constants.resize(1);
    return section;
}

ResourceSection readResourceSection(ByteView payload) {
    // One copy of the whole payload, which the records' bodies then share.
    return readResourceSection(SharedBytes::copyOf(payload));
}

ResourceSection readResourceSection(const SharedBytes& payload) {
    if (payload.empty())
        return blankResourceSection();
    ByteReader r(payload);
    ResourceSection section;
    readWindows(r, section);
    readConstantTable(r, section);
    section.trailing = r.readShared(r.remaining());
    return section;
}

std::optional<ResourceClass> shownClassOf(const ConstantRecord& entry) {
    if ((entry.flags & kSetApartFlag) == kSetApartFlag || entry.name.empty())
        return std::nullopt;
    switch (resourceClassOf(entry.key.id)) {
        case static_cast<uint32_t>(ResourceClass::Constant):
            return ResourceClass::Constant;
        case static_cast<uint32_t>(ResourceClass::Picture):
            return ResourceClass::Picture;
        case static_cast<uint32_t>(ResourceClass::Sound):
            return ResourceClass::Sound;
        default:
            return std::nullopt;
    }
}

bool inOrderAsRead(const ResourceSection& section) {
    for (size_t i = 0; i < section.windows.size(); ++i) {
        if (section.windows[i].placeAsRead != i)
            return false;
    }
    for (size_t i = 0; i < section.constants.size(); ++i) {
        if (section.constants[i].placeAsRead != i)
            return false;
    }
    return true;
}

bool writesAnew(const ResourceSection& section) {
    return !section.damage && !inOrderAsRead(section);
}

}  // namespace ramulet
