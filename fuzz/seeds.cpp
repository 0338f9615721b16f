/*
 * Builds the fuzzers' starting inputs. fixtureSeeds frames the sample project whole, each of its
 * sections alone under the same magic, an empty file, and a program section whose variable records
 * have oversized stored lengths. protectedFixtureSeeds wraps the sample in protected files.
 * reducedCopy splits a real file, trims its program and resource sections through the reduce
 * overloads, cuts the payloads of sections the loader does not read, and frames the result again
 * with frameSections.
 */
#include "fuzz/seeds.h"

#include <algorithm>
#include <unordered_set>

#include "fixtures/fixture_builder.h"
#include "fixtures/protected_fixture.h"
#include "fixtures/resource_records.h"
#include "fixtures/sample_project.h"
#include "fuzz/protected_input.h"
#include "fuzz/section_mutator.h"
#include "model/project_model.h"

namespace ramulet::fuzz {

namespace {

// The most records kept from each table and nested list of the program section.
constexpr size_t kRecordsKept = 4;
// Raw runs are cut to this many bytes: sub blocks, trailing bytes, window content, constant data
// and unread payloads.
constexpr size_t kRawBytesKept = 64;

template <class T>
void keepFirst(std::vector<T>& list, size_t n) {
    if (list.size() > n)
        list.resize(n);
}

void shorten(Bytes& bytes) {
    if (bytes.size() > kRawBytesKept)
        bytes.resize(kRawBytesKept);
}

void shorten(SharedBytes& bytes) {
    bytes = bytes.slice(0, kRawBytesKept);
}

void reduce(VariableList& list) {
    keepFirst(list, kRecordsKept);
}

// Assemblies are cut first, so the set of kept ids decides which subs count as owned.
void reduce(ProgramSection& p) {
    keepFirst(p.assemblies, kRecordsKept);
    std::unordered_set<ObjectId> kept;
    for (AssemblyRecord& a : p.assemblies) {
        kept.insert(a.key.id);
        reduce(a.variables);
    }
    // A few subs of each kept assembly, and one that belongs to none of them.
    std::vector<SubRecord> subs;
    bool orphan = false;
    for (SubRecord& s : p.subs) {
        const bool owned = kept.contains(s.ownerId);
        // siblings counts the subs already kept with this owner, so each kept assembly keeps at
        // most two subs. Example: subs A, A, A, X, with A kept and X not. The first two A subs are
        // kept and the third is dropped. X is kept as the single orphan and sets orphan, so no
        // later unowned sub is taken.
        const auto siblings = std::count_if(
            subs.begin(), subs.end(), [&](const SubRecord& t) { return t.ownerId == s.ownerId; });
        if ((owned && siblings < 2) || (!owned && !orphan)) {
            orphan = orphan || !owned;
            SubBody& body = s.body.edit();
            reduce(body.variablesA);
            reduce(body.variablesB);
            for (SharedBytes& block : body.blocks)
                shorten(block);
            subs.push_back(std::move(s));
        }
    }
    p.subs = std::move(subs);
    reduce(p.globals);
    keepFirst(p.dataTypes, kRecordsKept);
    for (DataTypeRecord& d : p.dataTypes)
        reduce(d.members);
    keepFirst(p.dllCommands, kRecordsKept);
    for (DllCommandRecord& d : p.dllCommands)
        reduce(d.body.edit().parameters);
    shorten(p.trailing);
}

void reduce(ResourceSection& r) {
    // Each kept window is rebuilt by fixtureWindow from its fields, with its content shortened.
    keepFirst(r.windows, 2);
    for (WindowRecord& w : r.windows) {
        WindowFields fields = windowFields(w);
        shorten(fields.content);
        w = fixtureWindow(fields);
    }
    // A few entries of each class.
    std::vector<ConstantRecord> constants;
    for (const ConstantRecord& c : r.constants) {
        // At most three constants of each resource class survive, the earliest of each.
        const auto sameClass = std::count_if(
            constants.begin(), constants.end(),
            [&](const auto& k) { return resourceClassOf(k.key.id) == resourceClassOf(c.key.id); });
        if (sameClass < 3) {
            ConstantFields fields = constantFields(c);
            shorten(fields.data);
            shorten(fields.extra);
            constants.push_back(fixtureConstant(fields));
        }
    }
    r.constants = std::move(constants);
    shorten(r.trailing);
}

// Program and resource sections are reduced record by record. Other sections with these keys keep
// their whole payloads in reducedCopy, and all remaining sections are cut to kRawBytesKept bytes.
bool readByLoader(const SectionHead& head) {
    for (const SectionKey& key :
         {kUserInfoKey, kSystemInfoKey, kProgramSectionKey, kResourceSectionKey, kItemMarkKey,
          kModuleReferenceKey, kExternalFileKey}) {
        if (head.hasKey(key))
            return true;
    }
    return false;
}

}  // namespace

std::vector<Bytes> fixtureSeeds() {
    std::vector<Bytes> seeds;
    const Bytes sample = makeSampleProject();
    seeds.push_back(sample);
    SectionContainer whole = splitSections(sample).container;
    for (const SectionRecord& section : whole.sections) {
        SectionContainer alone{whole.fileMagic, {section}};
        seeds.push_back(frameSections(alone));
    }
    seeds.push_back(buildFixtureFile({}));

    // Variable records whose stored length counts its own four bytes, as some real files have.
    ProjectModel m = sampleProjectModel();
    for (VariableRecord& v : m.workingProgram().globals)
        v.storedRecordLength = 1000;
    seeds.push_back(buildFixtureFile(
        {{kProgramSectionKey, "program", writeProgramSection(m.workingProgram(), {})},
         {kItemMarkKey, "marks", writeItemMarkPayload(m.itemMarks)}}));
    return seeds;
}

// Three files from one sample: the plain protected form, one with a wrong check text, and one with
// the right check text and kProtectedModuleVersion.
std::vector<Bytes> protectedFixtureSeeds() {
    const Bytes sample = makeSampleProject();
    return {
        fixtures::protectedFile(sample, kFuzzPassword),
        fixtures::protectedFile(sample, kFuzzPassword, asBytes("not the check text")),
        fixtures::protectedFile(sample, kFuzzPassword, asBytes(passwordCheckText(kFuzzPassword)),
                                kProtectedModuleVersion),
    };
}

Bytes reducedCopy(ByteView realFile, size_t maxSize) {
    SplitResult split = splitSections(realFile);
    if (split.failure)
        return {};
    for (SectionRecord& section : split.container.sections) {
        if (section.head.hasKey(kProgramSectionKey)) {
            ProgramSection p = readProgramSection(section.payload);
            reduce(p);
            section.payload = writeProgramSection(p, {});
        } else if (section.head.hasKey(kResourceSectionKey)) {
            ResourceSection r = readResourceSection(section.payload);
            reduce(r);
            section.payload = writeResourceSectionPayload(r);
        } else if (!readByLoader(section.head)) {
            shorten(section.payload);
        }
    }
    Bytes reduced = frameSections(split.container);
    // A copy longer than maxSize gives an empty result, as does a file that does not split.
    return reduced.size() <= maxSize ? reduced : Bytes{};
}

}  // namespace ramulet::fuzz
