#include "fuzz/section_mutator.h"

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "container/byte_writer.h"
#include "container/container.h"
#include "fixtures/fixture_builder.h"
#include "fixtures/resource_records.h"
#include "model/program_section.h"
#include "model/resource_section.h"

namespace ramulet::fuzz {

namespace {

using Random = std::minstd_rand;

// A number from 0 to n - 1; n > 0.
size_t below(Random& random, size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(random);
}

bool oneIn(Random& random, size_t n) {
    return below(random, n) == 0;
}

template <class T>
T& anyOf(Random& random, std::vector<T>& list) {
    return list[below(random, list.size())];
}

// libFuzzer's byte mutations need at least one byte to work on: an empty run starts as one
// zero byte.
Bytes mutatedBytes(ByteView bytes, size_t maxSize, ByteMutator mutateBytes) {
    const size_t room = std::max({maxSize, bytes.size(), size_t{1}});
    Bytes buffer(room, 0);
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
    buffer.resize(mutateBytes(buffer.data(), std::max(bytes.size(), size_t{1}), room));
    return buffer;
}

// A copy of one record put in at any place, one record dropped, or two exchanged.
template <class T>
void reshape(Random& random, std::vector<T>& list) {
    switch (below(random, 3)) {
        case 0: {
            const T copy = list.empty() ? T{} : anyOf(random, list);
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(below(random, list.size() + 1)),
                        copy);
            break;
        }
        case 1:
            if (!list.empty())
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(below(random, list.size())));
            break;
        default:
            if (list.size() >= 2)
                std::swap(anyOf(random, list), anyOf(random, list));
            break;
    }
}

// Kinds an id's top byte may take: the movable ones, a sub, a global, a DLL command and one
// without a name.
ObjectId withKind(Random& random, ObjectId id) {
    constexpr uint32_t kKinds[] = {9, 25, 73, 4, 5, 10, 0};
    return (id & 0x00FFFFFFu) | (kKinds[below(random, std::size(kKinds))] << 24);
}

// The record changes that byte mutation rarely makes: counts of the tables and nested lists,
// shared ids, subs moved between assemblies, the bits that set items apart.
void mutateProgram(Random& random, ProgramSection& p) {
    switch (below(random, 12)) {
        case 0:
            reshape(random, p.assemblies);
            break;
        case 1:
            reshape(random, p.subs);
            break;
        case 2:
            reshape(random, p.globals);
            break;
        case 3:
            reshape(random, p.dataTypes);
            break;
        case 4:
            reshape(random, p.dllCommands);
            break;
        case 5:
            reshape(random, p.library.libraries);
            break;
        case 6:
            if (!p.assemblies.empty())
                reshape(random, anyOf(random, p.assemblies).variables);
            if (!p.subs.empty()) {
                SubBody& body = anyOf(random, p.subs).body.edit();
                reshape(random, oneIn(random, 2) ? body.variablesA : body.variablesB);
            }
            if (!p.dataTypes.empty())
                reshape(random, anyOf(random, p.dataTypes).members);
            if (!p.dllCommands.empty())
                reshape(random, anyOf(random, p.dllCommands).body.edit().parameters);
            break;
        case 7:
            // Subs of one assembly handed to another.
            if (!p.subs.empty() && !p.assemblies.empty())
                anyOf(random, p.subs).ownerId = anyOf(random, p.assemblies).key.id;
            break;
        case 8:
            // Two assemblies with one id, or an assembly of another kind.
            if (!p.assemblies.empty()) {
                AssemblyRecord& a = anyOf(random, p.assemblies);
                a.key.id = oneIn(random, 2) ? anyOf(random, p.assemblies).key.id
                                            : withKind(random, a.key.id);
            }
            break;
        case 9:
            if (!p.globals.empty())
                anyOf(random, p.globals).flags ^= 0x0200;
            if (!p.dataTypes.empty())
                anyOf(random, p.dataTypes).flags ^= 0x0002;
            if (!p.dllCommands.empty())
                anyOf(random, p.dllCommands).flags ^= 0x0004;
            break;
        case 10:
            p.settings.flags ^= 1;
            break;
        default:
            // Names of other lengths for the sort.
            if (p.assemblies.size() >= 2)
                anyOf(random, p.assemblies).name = anyOf(random, p.assemblies).name + "x";
            break;
    }
}

// A change of the records, or a payload written with one of the faults that make the reader
// find the section damaged.
ResourceFault mutateResources(Random& random, ResourceSection& r) {
    switch (below(random, 6)) {
        case 0:
            reshape(random, r.windows);
            break;
        case 1:
            reshape(random, r.constants);
            break;
        case 2:
            if (!r.constants.empty()) {
                ConstantRecord& c = anyOf(random, r.constants);
                ConstantFields fields = constantFields(c);
                fields.flags ^= kSetApartFlag;
                c = fixtureConstant(fields);
            }
            break;
        case 3:
            // Another class (constant, picture, sound, none) for an entry.
            if (!r.constants.empty()) {
                ConstantRecord& c = anyOf(random, r.constants);
                c.key.id =
                    (c.key.id & 0x0FFFFFFFu) | (static_cast<uint32_t>(below(random, 5)) << 28);
            }
            break;
        case 4:
            // Another value type for a constant: the fixed sizes, a byte run, none.
            if (!r.constants.empty()) {
                constexpr uint8_t kTypes[] = {23, 24, 25, 26, 0};
                ConstantRecord& c = anyOf(random, r.constants);
                ConstantFields fields = constantFields(c);
                fields.valueType = kTypes[below(random, std::size(kTypes))];
                c = fixtureConstant(fields);
            }
            break;
        default: {
            constexpr ResourceFault kFaults[] = {
                ResourceFault::kTableLengthPastEnd, ResourceFault::kDecreasingOffsets,
                ResourceFault::kEntryPastBody, ResourceFault::kWindowPastEnd,
                ResourceFault::kCountTooLarge};
            return kFaults[below(random, std::size(kFaults))];
        }
    }
    return ResourceFault::kNone;
}

// An item-mark entry for an item of the program section: marks that name real items are what
// sets assemblies and subs apart.
void markAnItem(Random& random, SectionContainer& container) {
    std::vector<ObjectId> ids;
    for (const SectionRecord& s : container.sections) {
        if (!s.head.hasKey(kProgramSectionKey))
            continue;
        const ProgramSection p = readProgramSection(s.payload);
        for (const AssemblyRecord& a : p.assemblies)
            ids.push_back(a.key.id);
        for (const SubRecord& sub : p.subs)
            ids.push_back(sub.ownerId);
    }
    if (ids.empty())
        return;
    ByteWriter entry;
    entry.u32(anyOf(random, ids));
    entry.i32(oneIn(random, 4) ? 1 : 2);
    for (SectionRecord& s : container.sections) {
        if (s.head.hasKey(kItemMarkKey)) {
            Bytes payload = s.payload.toBytes();
            payload.insert(payload.end(), entry.data().begin(), entry.data().end());
            s.payload = std::move(payload);
            return;
        }
    }
    const Bytes marks = buildFixtureFile({{kItemMarkKey, "marks", entry.take()}});
    SectionContainer made = splitSections(marks).container;
    container.sections.push_back(std::move(made.sections.front()));
}

// Key, name, flag or reserved bytes of one head.
void mutateHead(Random& random, SectionHead& head) {
    switch (below(random, 4)) {
        case 0:
            // Any key of the known range and its neighbours.
            head.key = {0x19, 0x73, 0x00, static_cast<uint8_t>(below(random, 0x13))};
            break;
        case 1:
            // A name that unscrambles to nothing (the loader skips the section), or to "x".
            head.name.assign(kSectionNameSize, 0);
            if (oneIn(random, 2) && head.key.size() == 4)
                head.name = unscrambleName(Bytes{'x'}, head.key);
            break;
        case 2:
            head.flag = !head.flag;
            break;
        default:
            head.reserved2.assign(40, static_cast<uint8_t>(below(random, 256)));
            break;
    }
}

void mutateSectionList(Random& random, SectionContainer& container) {
    auto& sections = container.sections;
    if (oneIn(random, 3)) {
        // A new section with a key the loader reads and an empty payload.
        constexpr uint8_t kRead[] = {0x01, 0x02, 0x03, 0x04, 0x0b, 0x0c, 0x10};
        const Bytes made = buildFixtureFile(
            {{sectionKey(kRead[below(random, std::size(kRead))]), "new", Bytes{}}});
        SectionRecord section = std::move(splitSections(made).container.sections.front());
        sections.insert(
            sections.begin() + static_cast<std::ptrdiff_t>(below(random, sections.size() + 1)),
            std::move(section));
        return;
    }
    reshape(random, sections);
}

Bytes spliced(ByteView file, ByteView other, size_t maxSize, Random& random) {
    Bytes out(file.begin(),
              file.begin() + static_cast<std::ptrdiff_t>(below(random, file.size() + 1)));
    const size_t from = below(random, other.size() + 1);
    out.insert(out.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
    out.resize(std::min(out.size(), maxSize));
    return out;
}

}  // namespace

Bytes frameSections(SectionContainer& container) {
    ByteWriter out;
    out.bytes(container.fileMagic);
    int32_t position = 1;
    for (SectionRecord& section : container.sections)
        out.bytes(writeSection(section, position++));
    return out.take();
}

Bytes mutateSourceFile(ByteView file, size_t maxSize, uint32_t seed, ByteMutator mutateBytes) {
    Random random(seed);
    SplitResult split = splitSections(file);
    SectionContainer& container = split.container;
    if (split.failure || container.sections.empty() || oneIn(random, 8))
        return mutatedBytes(file, maxSize, mutateBytes);

    SectionRecord& section = anyOf(random, container.sections);
    switch (below(random, 10)) {
        case 0:
        case 1:
            if (section.head.hasKey(kProgramSectionKey)) {
                ProgramSection p = readProgramSection(section.payload);
                mutateProgram(random, p);
                section.payload = writeProgramSection(p, ProgramSection{});
            } else if (section.head.hasKey(kResourceSectionKey)) {
                ResourceSection r = readResourceSection(section.payload);
                const ResourceFault fault = mutateResources(random, r);
                section.payload = writeResourceSectionPayload(r, fault);
            } else {
                markAnItem(random, container);
            }
            break;
        case 2:
            mutateHead(random, section.head);
            break;
        case 3:
            mutateSectionList(random, container);
            break;
        default: {
            // The payload's bytes, with the room the rest of the file leaves.
            const size_t rest = file.size() - std::min(file.size(), section.payload.size());
            const size_t room = maxSize > rest ? maxSize - rest : section.payload.size();
            section.payload = mutatedBytes(section.payload, room, mutateBytes);
            break;
        }
    }
    Bytes framed = frameSections(container);
    if (framed.size() > maxSize)
        return mutatedBytes(file, maxSize, mutateBytes);
    return framed;
}

Bytes crossOverSourceFiles(ByteView file, ByteView other, size_t maxSize, uint32_t seed) {
    Random random(seed);
    SplitResult a = splitSections(file);
    SplitResult b = splitSections(other);
    if (a.failure || b.failure || b.container.sections.empty())
        return spliced(file, other, maxSize, random);

    auto& sections = a.container.sections;
    SectionRecord& taken = anyOf(random, b.container.sections);
    auto sameKey = std::find_if(sections.begin(), sections.end(), [&](const SectionRecord& s) {
        return s.head.key == taken.head.key;
    });
    if (sameKey != sections.end() && oneIn(random, 2)) {
        *sameKey = std::move(taken);
    } else {
        sections.insert(
            sections.begin() + static_cast<std::ptrdiff_t>(below(random, sections.size() + 1)),
            std::move(taken));
    }
    Bytes framed = frameSections(a.container);
    if (framed.size() > maxSize)
        return spliced(file, other, maxSize, random);
    return framed;
}

}  // namespace ramulet::fuzz
