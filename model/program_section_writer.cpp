// Serialises the program section. Every length, count and offset is computed from the bytes
// written; everything else is written as the model holds it.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

#include "model/program_section.h"
#include "model/program_section_io.h"

namespace ramulet {

namespace {

int32_t byteCount(size_t n) {
    return static_cast<int32_t>(n);
}

// The records of one table as written: the working ones, then the set-apart ones. The writer
// walks both lists where they are; nothing is copied to join them.
template <class Record>
struct Joined {
    std::span<const Record> working;
    std::span<const Record> setApart;

    size_t size() const { return working.size() + setApart.size(); }
    template <class Visit>
    void forEach(Visit visit) const {
        for (const Record& record : working)
            visit(record);
        for (const Record& record : setApart)
            visit(record);
    }
};

// An int32 byte length, 8 per entry, then all ids, then all second values.
template <class Record>
void writeIdTable(ByteWriter& out, const Joined<Record>& records) {
    out.i32(byteCount(8 * records.size()));
    records.forEach([&](const Record& r) { out.u32(r.key.id); });
    records.forEach([&](const Record& r) { out.i32(r.key.value); });
}

// One variable record: int32 recordLength, then its body.
void writeVariableRecord(ByteWriter& out, const VariableRecord& record) {
    const size_t lengthAt = out.placeholderI32();
    // The value count is one byte; the reader never gives a record more values than that.
    const size_t valueCount = std::min<size_t>(record.valueList.size(), 255);
    out.i32(record.typeWord);
    out.i16(record.flags);
    out.u8(static_cast<uint8_t>(valueCount));
    for (size_t i = 0; i < valueCount; ++i)
        out.i32(record.valueList[i]);
    out.zeroText(record.name);
    out.zeroText(record.note);
    out.bytes(record.tail);
    const size_t bodyLength = out.size() - lengthAt - 4;
    out.patchI32(lengthAt, record.storedRecordLength.value_or(byteCount(bodyLength)));
}

// int32 count, int32 bodyLength, the ids, the offsets, the records. The offsets and bodyLength
// are filled in as the records are written.
void writeVariables(ByteWriter& out, const Joined<VariableRecord>& variables) {
    const size_t count = variables.size();
    out.i32(byteCount(count));
    const size_t bodyLengthAt = out.placeholderI32();
    variables.forEach([&](const VariableRecord& v) { out.u32(v.key.id); });
    size_t offsetAt = out.size();
    for (size_t i = 0; i < count; ++i)
        out.placeholderI32();
    const size_t recordsStart = out.size();
    variables.forEach([&](const VariableRecord& v) {
        out.patchI32(offsetAt, byteCount(out.size() - recordsStart));
        offsetAt += 4;
        writeVariableRecord(out, v);
    });
    out.patchI32(bodyLengthAt, byteCount(out.size() - bodyLengthAt - 4));
}

void writeAssembly(ByteWriter& out, const AssemblyRecord& record) {
    out.i32(record.word1);
    out.i32(record.word2);
    out.lenText(record.name);
    out.lenText(record.note);
    out.i32(byteCount(4 * record.idList.size()));
    for (int32_t value : record.idList)
        out.i32(value);
    writeVariableList(out, record.variables);
}

void writeSub(ByteWriter& out, const SubRecord& record) {
    out.u32(record.ownerId);
    out.i32(record.word2);
    out.i32(record.word3);
    out.lenText(record.name);
    record.body.write(out);
}

void writeDataType(ByteWriter& out, const DataTypeRecord& record) {
    out.i32(record.flags);
    out.lenText(record.name);
    out.lenText(record.note);
    writeVariableList(out, record.members);
}

void writeDllCommand(ByteWriter& out, const DllCommandRecord& record) {
    out.i32(record.flags);
    out.i32(record.word2);
    out.lenText(record.name);
    record.body.write(out);
}

// An item table: its id table, then one record after the other.
template <class Record>
void writeTable(ByteWriter& out, const Joined<Record>& records,
                void (*writeRecord)(ByteWriter&, const Record&)) {
    writeIdTable(out, records);
    records.forEach([&](const Record& r) { writeRecord(out, r); });
}

}  // namespace

void writeLibraryBlock(ByteWriter& out, const LibraryBlock& block) {
    const size_t n = block.libraries.size();
    // A head cut short by the end of the payload (or the blank one of an empty payload) goes
    // out at its full 8 bytes: everything after it is found by its position.
    out.fixedBytes(block.head, 8);
    out.i32(byteCount(4 * n));
    for (const LibraryRef& library : block.libraries)
        out.i32(library.value1);
    out.i32(byteCount(2 * n));
    for (const LibraryRef& library : block.libraries)
        out.i16(library.value2);
    out.i32(byteCount(2 * n));
    for (const LibraryRef& library : block.libraries)
        out.i16(library.value3);
    // The texts are counted in 16 signed bits. A damaged file can list more libraries than
    // that (the first array is counted in 32 bits), but the reader then gives texts to the
    // first 32,767 at most, so only those are written: writing one per library would store a
    // count the reader takes for another, and read the texts over it as the settings and tables.
    const size_t textCount = std::min<size_t>(n, std::numeric_limits<int16_t>::max());
    out.i16(static_cast<int16_t>(textCount));
    for (const LibraryRef& library : std::span(block.libraries).first(textCount)) {
        // The five pieces, each up to its first zero byte, joined by single 0D bytes.
        const size_t lengthAt = out.placeholderI32();
        out.textUpToZero(library.text1);
        for (const Text* piece :
             {&library.text2, &library.texts34[0], &library.texts34[1], &library.text5}) {
            out.u8(0x0D);
            out.textUpToZero(*piece);
        }
        out.patchI32(lengthAt, byteCount(out.size() - lengthAt - 4));
    }
}

void writeProgramSettings(ByteWriter& out, const ProgramSettings& settings) {
    out.i32(settings.flags);
    out.i32(settings.word2);
    if ((settings.flags & 1) != 0)
        out.fixedBytes(settings.block16, 16);
    out.lenBytes(settings.blob);
    out.lenText(settings.text);
}

void writeVariableList(ByteWriter& out, std::span<const VariableRecord> variables) {
    writeVariables(out, Joined<VariableRecord>{variables, {}});
}

void PartsFormat<SubBody>::write(ByteWriter& out, const SubBody& body) {
    out.lenText(body.note);
    writeVariableList(out, body.variablesA);
    writeVariableList(out, body.variablesB);
    for (const SharedBytes& block : body.blocks)
        out.lenBytes(block);
}

void PartsFormat<DllCommandBody>::write(ByteWriter& out, const DllCommandBody& body) {
    out.lenText(body.note);
    out.lenText(body.text3);
    out.lenText(body.text4);
    writeVariableList(out, body.parameters);
}

void writeAssemblies(ByteWriter& out, std::span<const AssemblyRecord> assemblies) {
    writeTable(out, Joined<AssemblyRecord>{assemblies, {}}, writeAssembly);
}

void writeSubs(ByteWriter& out, std::span<const SubRecord> subs) {
    writeTable(out, Joined<SubRecord>{subs, {}}, writeSub);
}

void writeDataTypes(ByteWriter& out, std::span<const DataTypeRecord> dataTypes) {
    writeTable(out, Joined<DataTypeRecord>{dataTypes, {}}, writeDataType);
}

void writeDllCommands(ByteWriter& out, std::span<const DllCommandRecord> dllCommands) {
    writeTable(out, Joined<DllCommandRecord>{dllCommands, {}}, writeDllCommand);
}

void writeProgramSection(ByteWriter& out, const ProgramSection& working,
                         const ProgramSection& setApart) {
    writeLibraryBlock(out, working.library);
    writeProgramSettings(out, working.settings);
    writeTable(out, Joined<AssemblyRecord>{working.assemblies, setApart.assemblies}, writeAssembly);
    writeTable(out, Joined<SubRecord>{working.subs, setApart.subs}, writeSub);
    writeVariables(out, Joined<VariableRecord>{working.globals, setApart.globals});
    writeTable(out, Joined<DataTypeRecord>{working.dataTypes, setApart.dataTypes}, writeDataType);
    writeTable(out, Joined<DllCommandRecord>{working.dllCommands, setApart.dllCommands},
               writeDllCommand);
    out.bytes(working.trailing);
}

Bytes writeProgramSection(const ProgramSection& working, const ProgramSection& setApart) {
    ByteWriter out;
    writeProgramSection(out, working, setApart);
    return out.take();
}

}  // namespace ramulet
