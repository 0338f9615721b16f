// Reads the program section payload field by field. Nothing is interpreted or checked: every
// part the program does not use is kept raw so that the writer can emit it again.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "model/program_section.h"
#include "model/program_section_io.h"

namespace ramulet {

namespace {

// How many records a stored count may create. A negative count means no records, and a count
// never creates more records than the bytes left could describe at `minBytes` each; past the end
// of the data the literal count would only add records read as zeros.
// A count changed so is a loss the reader notes.
int64_t recordCount(int64_t count, ByteReader& reader, int64_t minBytes) {
    return countThatFits(count, reader, minBytes);
}

// A byte length of whole values of `size` bytes; a remainder would be dropped, a loss.
int64_t valuesInLength(ByteReader& reader, int64_t size) {
    const int64_t length = reader.readInt();
    if (length % size != 0)
        reader.noteLoss();
    return length / size;
}

// int32 byte length L, then L / 4 int32 values.
std::vector<int32_t> readIdList(ByteReader& reader) {
    const int64_t count = recordCount(valuesInLength(reader, 4), reader, 4);
    std::vector<int32_t> values(static_cast<size_t>(count));
    for (int32_t& value : values)
        value = reader.readInt();
    return values;
}

// The fields of one variable record after its recordLength; the tail is left to the caller.
void readVariableFields(ByteReader& reader, VariableRecord& record) {
    record.typeWord = reader.readInt();
    record.flags = reader.readShort();
    const uint8_t valueCount = reader.readByte();
    record.valueList.resize(valueCount);
    for (int32_t& value : record.valueList)
        value = reader.readInt();
    record.name = reader.readText();
    record.note = reader.readText();
}

// A record as its own recordLength describes it: the known fields, then whatever of the
// recordLength is left over as tail (nothing when the fields already fill or overrun it).
void readVariableRecordByLength(ByteReader& reader, VariableRecord& record) {
    const int32_t recordLength = reader.readInt();
    const int64_t start = reader.position();
    readVariableFields(reader, record);
    record.tail = reader.readShared(int64_t{recordLength} - (reader.position() - start));
}

// A record confined to the span [begin, end) of `list`'s data that the list's offsets give it:
// the known fields, then the rest of the span as tail. A recordLength that disagrees with the
// span is kept, so that writing the record gives back the stored bytes. The fields are read
// from a plain view: only a tail that is there takes a share of the bytes.
void readVariableRecordInSpan(ByteReader& list, int64_t begin, int64_t end,
                              VariableRecord& record) {
    ByteReader reader(ByteView(list.data())
                          .subspan(static_cast<size_t>(begin), static_cast<size_t>(end - begin)));
    const int32_t recordLength = reader.readInt();
    readVariableFields(reader, record);
    record.tail = list.sharedAt(begin + reader.position(), reader.remaining());
    if (reader.lostAny())
        list.noteLoss();  // the fields ran past the span
    if (int64_t{recordLength} != end - begin - 4)
        record.storedRecordLength = recordLength;
}

// The byte length of the records of a variable list, when its `count` offsets (offsetOf(i))
// and bodyLength describe a sound layout of them: record 1 at offset 0, offsets never
// decreasing with room for each record's length field, and all records inside the bytes left.
// 0 when they do not. The reader delimits records by their offsets only then, and a stored body
// is held as its bytes only then.
template <class OffsetOf>
int64_t delimitedRecordsLength(int64_t count, OffsetOf offsetOf, int64_t bodyLength,
                               int64_t bytesLeft) {
    if (count <= 0 || offsetOf(0) != 0)
        return 0;
    for (int64_t i = 1; i < count; ++i) {
        if (offsetOf(i) - offsetOf(i - 1) < 4)
            return 0;
    }
    const int64_t recordsLength = bodyLength - 8 * count;
    if (recordsLength < offsetOf(count - 1) + 4 || recordsLength > bytesLeft)
        return 0;
    return recordsLength;
}

// The int32 at `at`, which the caller has found inside the data.
int64_t int32At(ByteView data, int64_t at) {
    const uint8_t* p = data.data() + at;
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                                uint32_t{p[3]} << 24);
}

// Whether the known fields of a variable record lie inside the span its list's offsets give it
// (then the reader takes the rest of the span as its tail, and the writer gives back the span).
bool variableFieldsFit(ByteView span) {
    // recordLength, typeWord, flags, then the value count and the values.
    constexpr size_t kValueCountAt = 4 + 4 + 2;
    if (span.size() <= kValueCountAt)
        return false;
    // Then the name and the note, each ending at a zero byte: two zero bytes from here on.
    const size_t textsAt = kValueCountAt + 1 + 4 * size_t{span[kValueCountAt]};
    if (textsAt >= span.size())
        return false;
    const ByteView texts = span.subspan(textsAt);
    // Most records end with the note's zero byte (nothing follows the known fields): then the
    // name's zero byte before it is the one to find.
    if (texts.back() == 0)
        return std::memchr(texts.data(), 0, texts.size() - 1) != nullptr;
    const void* nameEnd = std::memchr(texts.data(), 0, texts.size());
    if (nameEnd == nullptr)
        return false;
    const size_t noteAt =
        static_cast<size_t>(static_cast<const uint8_t*>(nameEnd) - texts.data()) + 1;
    return noteAt < texts.size() &&
           std::memchr(texts.data() + noteAt, 0, texts.size() - noteAt) != nullptr;
}

// Where the variable list at `at` ends, when reading it and writing it again gives back exactly
// its bytes; -1 when it does not. That holds when the count is as stored (not negative, its ids
// and offsets all there), the offsets delimit the records soundly (by the reader's own test),
// and every record's known fields lie inside its span. A list read by the records' own lengths
// is never held as stored: the writer gives it sound offsets.
int64_t exactVariableListEnd(ByteView data, int64_t at) {
    const int64_t size = static_cast<int64_t>(data.size());
    if (size - at < 8)
        return -1;
    const int64_t count = int32At(data, at);
    const int64_t bodyLength = int32At(data, at + 4);
    at += 8;
    if (count == 0)
        return bodyLength == 0 ? at : -1;
    if (count < 0 || count > (size - at) / 8)
        return -1;
    const int64_t offsetsAt = at + 4 * count;
    const int64_t recordsAt = at + 8 * count;
    const auto offsetOf = [&](int64_t i) { return int32At(data, offsetsAt + 4 * i); };
    // The layout the reader delimits records by; it also keeps every record's span inside the
    // records, so the spans are only looked into after it holds.
    const int64_t recordsLength =
        delimitedRecordsLength(count, offsetOf, bodyLength, size - recordsAt);
    if (recordsLength == 0)
        return -1;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t begin = offsetOf(i);
        const int64_t end = i + 1 < count ? offsetOf(i + 1) : recordsLength;
        if (!variableFieldsFit(data.subspan(static_cast<size_t>(recordsAt + begin),
                                            static_cast<size_t>(end - begin))))
            return -1;
    }
    return recordsAt + recordsLength;
}

// The same for an int32 length and that many bytes: the length neither negative nor past the
// data (the reader would cut such a run, and the writer write the cut length).
int64_t exactLenBytesEnd(ByteView data, int64_t at) {
    const int64_t size = static_cast<int64_t>(data.size());
    if (at < 0 || size - at < 4)
        return -1;
    const int64_t length = int32At(data, at);
    if (length < 0 || length > size - at - 4)
        return -1;
    return at + 4 + length;
}

// The same for a text so stored: it must hold no zero byte, for the reader cuts a text at its
// first one.
int64_t exactLenTextEnd(ByteView data, int64_t at) {
    const int64_t end = exactLenBytesEnd(data, at);
    if (end > at + 4 &&
        std::memchr(data.data() + at + 4, 0, static_cast<size_t>(end - at - 4)) != nullptr)
        return -1;
    return end;
}

// The same for a sub's body: its note, two variable lists, then six runs.
int64_t exactSubBodyEnd(ByteView data, int64_t at) {
    at = exactLenTextEnd(data, at);
    for (int list = 0; list < 2 && at >= 0; ++list)
        at = exactVariableListEnd(data, at);
    for (int block = 0; block < 6 && at >= 0; ++block)
        at = exactLenBytesEnd(data, at);
    return at;
}

// The same for a DLL command's body: three texts, then the parameters.
int64_t exactDllCommandBodyEnd(ByteView data, int64_t at) {
    for (int text = 0; text < 3 && at >= 0; ++text)
        at = exactLenTextEnd(data, at);
    return at >= 0 ? exactVariableListEnd(data, at) : -1;
}

// Parts that read back exactly as stored are kept as their bytes; others are read.
template <class Parts>
StoredParts<Parts> readStoredParts(ByteReader& reader,
                                   int64_t (*exactEnd)(ByteView data, int64_t at)) {
    const int64_t start = reader.position();
    const int64_t end = exactEnd(reader.data(), start);
    if (end > start)
        return StoredParts<Parts>::fromStored(reader.readShared(end - start));
    return PartsFormat<Parts>::read(reader);
}

}  // namespace

SubBody PartsFormat<SubBody>::read(ByteReader& reader) {
    SubBody body;
    body.note = reader.readLenText();
    body.variablesA = readVariableList(reader);
    body.variablesB = readVariableList(reader);
    for (SharedBytes& block : body.blocks)
        block = reader.readLenShared();
    return body;
}

DllCommandBody PartsFormat<DllCommandBody>::read(ByteReader& reader) {
    DllCommandBody body;
    body.note = reader.readLenText();
    body.text3 = reader.readLenText();
    body.text4 = reader.readLenText();
    body.parameters = readVariableList(reader);
    return body;
}

void splitLibraryText(ByteView text, LibraryRef& library) {
    Text* const pieces[] = {&library.text1, &library.text2, &library.texts34[0],
                            &library.texts34[1], &library.text5};
    size_t begin = 0;
    for (Text* piece : pieces) {
        if (begin >= text.size())
            break;
        size_t end = begin;
        while (end < text.size() && text[end] != 0x0D)
            ++end;
        *piece = textUpToZero(text.subspan(begin, end - begin));
        begin = end + 1;
    }
}

LibraryBlock readLibraryBlock(ByteReader& reader) {
    LibraryBlock block;
    block.head = reader.readShared(8);
    const int64_t count = recordCount(valuesInLength(reader, 4), reader, 4);
    block.libraries.resize(static_cast<size_t>(count));
    for (LibraryRef& library : block.libraries)
        library.value1 = reader.readInt();

    // The second and third arrays and the texts fill the libraries of the first array. Values
    // beyond them have no library to go to; they are read over and dropped.
    const auto readShorts = [&](int16_t LibraryRef::*field) {
        const int64_t length = valuesInLength(reader, 2);
        const int64_t stored = std::max<int64_t>(length, 0);
        const int64_t kept = std::min(stored, count);
        if (length < 0 || stored != count)
            reader.noteLoss();
        for (int64_t i = 0; i < kept; ++i)
            block.libraries[static_cast<size_t>(i)].*field = reader.readShort();
        reader.skip(2 * std::min(stored - kept, reader.remaining() / 2));
    };
    readShorts(&LibraryRef::value2);
    readShorts(&LibraryRef::value3);

    const int16_t textCount = reader.readShort();
    if (textCount > count || (textCount < count && !block.libraries.empty()))
        reader.noteLoss();
    for (int64_t i = 0; i < textCount; ++i) {
        const ByteView text = reader.viewBytes(reader.readInt());
        if (i < count)
            splitLibraryText(text, block.libraries[static_cast<size_t>(i)]);
    }
    return block;
}

ProgramSettings readProgramSettings(ByteReader& reader) {
    ProgramSettings settings;
    settings.flags = reader.readInt();
    settings.word2 = reader.readInt();
    if ((settings.flags & 1) != 0)
        settings.block16 = reader.readShared(16);
    settings.blob = reader.readLenShared();
    settings.text = reader.readLenText();
    return settings;
}

std::vector<IdEntry> readIdTable(ByteReader& reader) {
    const int64_t count = recordCount(valuesInLength(reader, 8), reader, 8);
    std::vector<IdEntry> entries(static_cast<size_t>(count));
    for (IdEntry& entry : entries)
        entry.id = static_cast<ObjectId>(reader.readInt());
    for (IdEntry& entry : entries)
        entry.value = reader.readInt();
    return entries;
}

VariableList readVariableList(ByteReader& reader) {
    const int32_t storedCount = reader.readInt();
    const int32_t bodyLength = reader.readInt();
    VariableList records(static_cast<size_t>(recordCount(storedCount, reader, 8)));
    for (VariableRecord& record : records)
        record.key.id = static_cast<ObjectId>(reader.readInt());
    for (VariableRecord& record : records)
        record.key.value = reader.readInt();

    // Some files store record lengths that count their own four bytes, while the offsets and
    // bodyLength of the list are right. Following the record lengths would then read each
    // record four bytes too far and lose step with the data, so wherever the offsets describe
    // the records soundly, they delimit them.
    const int64_t recordsLength = delimitedRecordsLength(
        static_cast<int64_t>(records.size()),
        [&](int64_t i) { return int64_t{records[static_cast<size_t>(i)].key.value}; }, bodyLength,
        reader.remaining());
    if (recordsLength > 0) {
        const int64_t start = reader.position();
        reader.skip(recordsLength);
        for (size_t i = 0; i < records.size(); ++i) {
            const int64_t begin = start + records[i].key.value;
            const int64_t end =
                i + 1 < records.size() ? start + records[i + 1].key.value : start + recordsLength;
            readVariableRecordInSpan(reader, begin, end, records[i]);
        }
        return records;
    }
    // Offsets that do not delimit the records are not kept: the writer computes sound ones.
    if (!records.empty() || bodyLength != 0)
        reader.noteLoss();
    for (VariableRecord& record : records)
        readVariableRecordByLength(reader, record);
    return records;
}

std::vector<AssemblyRecord> readAssemblies(ByteReader& reader) {
    const std::vector<IdEntry> entries = readIdTable(reader);
    std::vector<AssemblyRecord> records(entries.size());
    for (size_t i = 0; i < records.size(); ++i) {
        AssemblyRecord& record = records[i];
        record.key = entries[i];
        record.word1 = reader.readInt();
        record.word2 = reader.readInt();
        record.name = reader.readLenText();
        record.note = reader.readLenText();
        record.idList = readIdList(reader);
        record.variables = readVariableList(reader);
    }
    return records;
}

std::vector<SubRecord> readSubs(ByteReader& reader) {
    const std::vector<IdEntry> entries = readIdTable(reader);
    std::vector<SubRecord> records(entries.size());
    for (size_t i = 0; i < records.size(); ++i) {
        SubRecord& record = records[i];
        record.key = entries[i];
        record.ownerId = static_cast<ObjectId>(reader.readInt());
        record.word2 = reader.readInt();
        record.word3 = reader.readInt();
        record.name = reader.readLenText();
        record.body = readStoredParts<SubBody>(reader, exactSubBodyEnd);
    }
    return records;
}

std::vector<DataTypeRecord> readDataTypes(ByteReader& reader) {
    const std::vector<IdEntry> entries = readIdTable(reader);
    std::vector<DataTypeRecord> records(entries.size());
    for (size_t i = 0; i < records.size(); ++i) {
        DataTypeRecord& record = records[i];
        record.key = entries[i];
        record.flags = reader.readInt();
        record.name = reader.readLenText();
        record.note = reader.readLenText();
        record.members = readVariableList(reader);
    }
    return records;
}

std::vector<DllCommandRecord> readDllCommands(ByteReader& reader) {
    const std::vector<IdEntry> entries = readIdTable(reader);
    std::vector<DllCommandRecord> records(entries.size());
    for (size_t i = 0; i < records.size(); ++i) {
        DllCommandRecord& record = records[i];
        record.key = entries[i];
        record.flags = reader.readInt();
        record.word2 = reader.readInt();
        record.name = reader.readLenText();
        record.body = readStoredParts<DllCommandBody>(reader, exactDllCommandBodyEnd);
    }
    return records;
}

namespace {

VariableRecord blankVariableRecord() {
    VariableRecord record;
    record.valueList = {0};
    return record;
}

}  // namespace

ProgramSection blankProgramSection() {
    ProgramSection section;
    section.library.libraries.resize(1);

    AssemblyRecord assembly;
    assembly.idList = {0};
    assembly.variables = {blankVariableRecord()};
    section.assemblies = {assembly};

    SubRecord sub;
    sub.body = SubBody{{}, {blankVariableRecord()}, {blankVariableRecord()}, {}};
    section.subs = {sub};

    section.globals = {blankVariableRecord()};

    DataTypeRecord dataType;
    dataType.members = {blankVariableRecord()};
    section.dataTypes = {dataType};

    DllCommandRecord dllCommand;
    dllCommand.body = DllCommandBody{{}, {}, {}, {blankVariableRecord()}};
    section.dllCommands = {dllCommand};
    return section;
}

void clearItemTables(ProgramSection& section) {
    section.assemblies.clear();
    section.subs.clear();
    section.globals.clear();
    section.dataTypes.clear();
    section.dllCommands.clear();
}

namespace {

// The whole payload from a reader at its start.
ProgramSection readWholeSection(ByteReader& reader) {
    ProgramSection section;
    section.library = readLibraryBlock(reader);
    section.settings = readProgramSettings(reader);
    section.assemblies = readAssemblies(reader);
    section.subs = readSubs(reader);
    section.globals = readVariableList(reader);
    section.dataTypes = readDataTypes(reader);
    section.dllCommands = readDllCommands(reader);
    section.trailing = reader.readShared(reader.remaining());
    return section;
}

}  // namespace

ProgramSection readProgramSection(ByteView payload) {
    // One copy of the whole payload, which the records' raw runs then share.
    return readProgramSection(SharedBytes::copyOf(payload));
}

ProgramSection readProgramSection(const SharedBytes& payload) {
    bool readWhole = true;
    return readProgramSection(payload, readWhole);
}

ProgramSection readProgramSection(const SharedBytes& payload, bool& readWhole) {
    readWhole = true;
    if (payload.empty())
        return blankProgramSection();
    ByteReader reader(payload);
    ProgramSection section = readWholeSection(reader);
    readWhole = !reader.lostAny();
    return section;
}

}  // namespace ramulet
