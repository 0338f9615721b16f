// Damaged copies of real project files: each damage is classed, told on the command line with
// its own status and line, refused where a save could lose it, and saved without losing anything
// of what was read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "container/atomic_file.h"
#include "container/gbk.h"
#include "fixtures/gbk_text.h"
#include "tree/damage_report.h"
#include "tree/open_project.h"

namespace ramulet {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a file that cannot be opened gives empty bytes.
Bytes readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Where each section stands in a file: the offset of its magic and of its payload.
struct SectionPlace {
    // Offset of the section's magic, counted from the start of the file.
    size_t start = 0;
    // Always start + kSectionStartSize, the first byte after the section's head.
    size_t payloadAt = 0;
    size_t payloadSize = 0;
    SectionHead head;
};

// Places come from adding up sizes, not from searching the bytes. This assumes the sections follow
// the first eight bytes back to back. For example, with a first payload of 100 bytes, the second
// section starts at 8 + kSectionStartSize + 100. When splitSections stops early on a cut file,
// only the sections it returned are placed.
std::vector<SectionPlace> sectionPlaces(const Bytes& file) {
    std::vector<SectionPlace> places;
    size_t at = 8;
    for (const SectionRecord& s : splitSections(file).container.sections) {
        places.push_back({at, at + kSectionStartSize, s.payload.size(), s.head});
        at += kSectionStartSize + s.payload.size();
    }
    return places;
}

// The key must be among the places, because the result of find_if is dereferenced without a check.
// The first match wins.
const SectionPlace& placeOf(const std::vector<SectionPlace>& places, const SectionKey& key) {
    return *std::find_if(places.begin(), places.end(),
                         [&](const SectionPlace& p) { return p.head.hasKey(key); });
}

// A section that no reader parses, with a payload to damage.
const SectionPlace& unparsedSection(const std::vector<SectionPlace>& places) {
    // These are the sections the project readers parse. A damaged byte in any other section is
    // caught only by its checksum.
    const SectionKey read[] = {kUserInfoKey,        kSystemInfoKey, kProgramSectionKey,
                               kResourceSectionKey, kItemMarkKey,   kModuleReferenceKey,
                               kExternalFileKey};
    // Picks the first section that has a non-empty payload and none of the keys above, so there is
    // at least one byte to damage.
    return *std::find_if(places.begin(), places.end(), [&](const SectionPlace& p) {
        return p.payloadSize > 0 &&
               std::none_of(std::begin(read), std::end(read),
                            [&](const SectionKey& k) { return p.head.hasKey(k); });
    });
}

// The bytes of the section at `index` (0-based) of a file, head and payload.
Bytes sectionBytes(const Bytes& file, size_t index) {
    const std::vector<SectionPlace> places = sectionPlaces(file);
    // An index past the last section gives empty bytes. Two files that both lack that section
    // therefore compare equal.
    if (index >= places.size())
        return {};
    const SectionPlace& p = places[index];
    // The range runs from the section's magic to the end of its payload, so a head change and a
    // payload change both show.
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(p.start),
                 file.begin() + static_cast<std::ptrdiff_t>(p.payloadAt + p.payloadSize));
}

// Each case is one kind of damage applied to a pristine corpus file, together with what the open,
// the command line and a save must make of it.
struct DamageCase {
    const char* place;  // the field or place damaged
    const char* file;
    std::function<size_t(Bytes&)> damage;  // damages the bytes; returns the section's index
    SectionDamage expected;
    int checkStatus;        // 6: a save gives the file back; 1: a save mends it
    const char* errorLine;  // what the stderr line says of the section
};

const char* const kFile = "3e943948af25.e";

std::vector<DamageCase> damageCases() {
    // Finds the damaged section's 0-based index by matching its start offset among the places of
    // the damaged bytes. None of the damages moves a section's start, so this index equals its
    // place in the undamaged file.
    const auto indexOf = [](const Bytes& file, const SectionPlace& p) {
        const std::vector<SectionPlace> places = sectionPlaces(file);
        return static_cast<size_t>(
            std::find_if(places.begin(), places.end(),
                         [&](const SectionPlace& q) { return q.start == p.start; }) -
            places.begin());
    };
    return {
        {"200 bytes of 0xFF at the start of the program section (the library count)", kFile,
         [indexOf](Bytes& f) {
             const SectionPlace p = placeOf(sectionPlaces(f), kProgramSectionKey);
             // Overwrites the payload's first 200 bytes in place. The sizes stay as they were, so
             // the damage can only show as bytes the reader cannot account for.
             std::fill_n(f.begin() + static_cast<std::ptrdiff_t>(p.payloadAt), 200, 0xFF);
             return indexOf(f, p);
         },
         SectionDamage::kNotUnderstood, exitcode::kDamaged,
         "is damaged: not understood (its reading does not account for its bytes)"},
        {"the file cut in the middle of the program section", kFile,
         [indexOf](Bytes& f) {
             const SectionPlace p = placeOf(sectionPlaces(f), kProgramSectionKey);
             // Keeps half the payload and drops everything after it. The program section becomes
             // the last one found, and it ends early.
             f.resize(p.payloadAt + p.payloadSize / 2);
             return indexOf(f, p);
         },
         SectionDamage::kCutOff, exitcode::kDamaged,
         "is damaged: cut off (the file ends inside it)"},
        {"one byte of the first program item's name", kFile,
         [indexOf](Bytes& f) {
             const SectionPlace p = placeOf(sectionPlaces(f), kProgramSectionKey);
             const auto payloadAt = f.begin() + static_cast<std::ptrdiff_t>(p.payloadAt);
             auto at = f.end();
             // Opens the still undamaged bytes to learn the item names, which are then searched
             // for as raw bytes inside the program payload.
             const OpenedProject opened = openProjectBytes(ByteView(f));
             for (const AssemblyRecord& a : opened.model.workingProgram().assemblies) {
                 // Only the first non-empty name is searched for. The check on `at` stops later
                 // names from replacing a match.
                 if (!a.name.empty() && at == f.end())
                     at = std::search(payloadAt, f.end(), a.name.begin(), a.name.end());
             }
             EXPECT_NE(at, f.end()) << "no program item's name found";
             *at ^= 0x01;  // stays a byte other than zero: the name keeps its length
             return indexOf(f, p);
         },
         SectionDamage::kChecksumWrong, exitcode::kDiffers,
         "is damaged: checksum wrong; it is read as usual"},
        {"the first offset of the resource section's constant table (1 instead of 0)",
         "2bf919cd2358.e",
         [indexOf](Bytes& f) {
             const SectionPlace p = placeOf(sectionPlaces(f), kResourceSectionKey);
             // Opens a copy of the bytes, so the views in `r.constants` point into this opened
             // project's own payload. That is what makes the pointer subtraction below a real
             // offset within the payload.
             OpenedProject opened = openProjectBytes(Bytes(f));
             const ResourceSection& r = opened.model.workingResources();
             const SharedBytes& payload =
                 std::find_if(
                     opened.container.sections.begin(), opened.container.sections.end(),
                     [](const SectionRecord& s) { return s.head.hasKey(kResourceSectionKey); })
                     ->payload;
             const size_t firstBody =
                 static_cast<size_t>(r.constants[0].body.data() - payload.data());
             // The constants' offset table takes 4 bytes per constant and ends where the first
             // body starts. With 3 constants and the first body at payload offset 40, the table
             // starts at 28, and byte 28 is set to 1.
             f[p.payloadAt + firstBody - 4 * r.constants.size()] = 1;
             return indexOf(f, p);
         },
         SectionDamage::kNotUnderstood, exitcode::kDamaged,
         "is damaged: not understood (its reading does not account for its bytes)"},
        {"one byte in the middle of a section that no reader parses", kFile,
         [indexOf](Bytes& f) {
             const SectionPlace p = unparsedSection(sectionPlaces(f));
             // Changes one byte in the middle of the payload. No reader parses this section, so
             // only its checksum can tell.
             f[p.payloadAt + p.payloadSize / 2] ^= 0x5A;
             return indexOf(f, p);
         },
         SectionDamage::kChecksumWrong, exitcode::kDiffers,
         "is damaged: checksum wrong; it is read as usual"},
        {"the head checksum of the user information section", kFile,
         [indexOf](Bytes& f) {
             const SectionPlace p = placeOf(sectionPlaces(f), kUserInfoKey);
             // Flips one bit of the byte at offset 4 of the head, which the case names as the head
             // checksum, and leaves the payload untouched.
             f[p.start + 4] ^= 0x10;
             return indexOf(f, p);
         },
         SectionDamage::kChecksumWrong, exitcode::kDiffers,
         "is damaged: checksum wrong; it is read as usual"},
    };
}

class damaged_file_test : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / "ramulet-damaged-file-test";
        // Clears whatever an earlier run left behind, so every test starts from an empty
        // directory.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    int run(std::vector<std::string> args) {
        // Both streams are emptied before each command, so every check of err_ or out_ sees only
        // the last run.
        out_.str({});
        err_.str({});
        // The callback given to runCli always returns nullopt.
        return runCli(args, out_, err_, [] { return std::nullopt; });
    }

    fs::path dir_;
    std::ostringstream out_, err_;
};

TEST_F(damaged_file_test, each_damage_is_classed_told_and_saved_without_loss) {
    for (const DamageCase& c : damageCases()) {
        SCOPED_TRACE(c.place);
        // A missing corpus file skips the whole test, not just this case.
        const fs::path source = fs::path(RAMULET_SHARED_DIR "/corpus") / c.file;
        if (!fs::exists(source))
            GTEST_SKIP() << "no corpus file " << source;
        const Bytes original = readFile(source);
        Bytes damaged = original;
        const size_t index = c.damage(damaged);

        // Classed at the open: that section, and no other.
        const OpenedProject opened = openProjectBytes(ByteView(damaged));
        ASSERT_EQ(opened.error, "");
        ASSERT_EQ(opened.damaged.size(), 1u);
        // The reported position counts from 1, while the case returns a 0-based index.
        EXPECT_EQ(opened.damaged[0].position, index + 1);
        EXPECT_EQ(opened.damaged[0].damage, c.expected);
        // The window's report names the section.
        EXPECT_NE(damageReport(opened.damaged).find(opened.damaged[0].name), Text::npos);

        const std::string file = (dir_ / "damaged.e").string();
        // A false result from writeFileAtomically is taken as success here.
        ASSERT_FALSE(writeFileAtomically(file, damaged));
        const std::string line = "ramulet-cli: section " + std::to_string(index + 1) + " (" +
                                 gbkToUtf8(opened.damaged[0].name) + ") " + c.errorLine;
        // show and check must both print the same line, which names the section's number, its name
        // and the kind of damage.
        EXPECT_EQ(run({"show", file}), exitcode::kDamaged);
        EXPECT_NE(err_.str().find(line), std::string::npos) << err_.str();
        EXPECT_EQ(run({"check", file}), c.checkStatus) << out_.str();
        EXPECT_NE(err_.str().find(line), std::string::npos) << err_.str();

        const std::string saved = (dir_ / "saved.e").string();
        // save reports the damage as well, yet it still writes the output file.
        EXPECT_EQ(run({"save", file, "-o", saved}), exitcode::kDamaged);
        const Bytes out = readFile(saved);
        // Damage kept as read must survive the save byte for byte. Any other damage must be gone
        // after the save.
        if (keptAsRead(c.expected)) {
            // Head and payload exactly as read: the next reader meets the same damage.
            EXPECT_EQ(sectionBytes(out, index), sectionBytes(damaged, index));
            const OpenedProject again = openProjectBytes(ByteView(out));
            EXPECT_EQ(again.damaged, opened.damaged);
        } else {
            // Read and saved as any section, with right checksums.
            EXPECT_TRUE(openProjectBytes(ByteView(out)).damaged.empty());
            // A wrong head checksum alone does not touch the payload. Rewriting the checksum
            // therefore gives back the undamaged file exactly.
            if (std::string(c.place).find("head checksum") != std::string::npos) {
                EXPECT_EQ(out, original);
            }
        }
        // Removed so that the next case cannot read this case's output.
        fs::remove(saved);
    }
}

TEST_F(damaged_file_test, a_move_in_a_section_kept_as_read_is_refused_and_writes_nothing) {
    const fs::path source = fs::path(RAMULET_SHARED_DIR "/corpus") / kFile;
    if (!fs::exists(source))
        GTEST_SKIP() << "no corpus file " << source;
    // Cut 8 bytes before the end of the program section: its items are all there.
    Bytes damaged = readFile(source);
    const std::vector<SectionPlace> places = sectionPlaces(damaged);
    const SectionPlace program = placeOf(places, kProgramSectionKey);
    // Cutting only 8 bytes leaves every item readable, but the section still counts as damaged and
    // kept as read.
    damaged.resize(program.payloadAt + program.payloadSize - 8);
    // The index is counted among the places of the whole file, before the cut.
    const size_t index = static_cast<size_t>(
        std::find_if(places.begin(), places.end(),
                     [&](const SectionPlace& p) { return p.start == program.start; }) -
        places.begin());
    const std::string file = (dir_ / "damaged.e").string();
    ASSERT_FALSE(writeFileAtomically(file, damaged));
    const Text name = openProjectBytes(ByteView(damaged)).damaged.at(0).name;
    const std::string out = (dir_ / "moved.e").string();
    // Moving item 2 to place 1 is refused, and no output file may appear, not even a partial one.
    EXPECT_EQ(run({"move", file, "2", "1", "-o", out}), exitcode::kRefused);
    EXPECT_FALSE(fs::exists(out));
    // The refusal message must name the damaged section.
    EXPECT_NE(err_.str().find(gbkToUtf8(
                  gbk("节“") + name + gbk("”已损坏，其中的顺序不能调整；保存时该节按原样保留。"))),
              std::string::npos)
        << err_.str();
    // sort is refused in the same way as move.
    EXPECT_EQ(run({"sort", file, "-o", out}), exitcode::kRefused);
    EXPECT_FALSE(fs::exists(out));
    // order to standard output, as git's text conversion runs it: the order and status 0.
    EXPECT_EQ(run({"order", file}), exitcode::kSuccess);
    EXPECT_FALSE(out_.str().empty());
    EXPECT_NE(err_.str().find("ramulet-cli: section " + std::to_string(index + 1)),
              std::string::npos);
}

}  // namespace
}  // namespace ramulet
