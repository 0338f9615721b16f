#include <gtest/gtest.h>

#include "model/project_model.h"

namespace ramulet {
namespace {

AssemblyRecord assembly(ObjectId id, Text name) {
    AssemblyRecord a;
    a.key.id = id;
    a.name = std::move(name);
    return a;
}

SubRecord sub(ObjectId owner, Text name) {
    SubRecord s;
    s.key.id = 0x04000000u | static_cast<ObjectId>(std::hash<Text>{}(name)&0xFFFF);
    s.ownerId = owner;
    s.name = std::move(name);
    return s;
}

std::vector<Text> names(const auto& list) {
    std::vector<Text> out;
    for (const auto& r : list)
        out.push_back(r.name);
    return out;
}

constexpr ObjectId A = 0x09000001, B = 0x09000002, C = 0x09000003, X = 0x09000004;

ProgramSection sampleProgram() {
    ProgramSection p;
    p.assemblies = {assembly(A, "A"), assembly(X, "X"), assembly(B, "B"), assembly(C, "C")};
    p.subs = {sub(A, "a1"), sub(X, "x1"), sub(B, "b1"), sub(A, "a2"), sub(X, "x2"), sub(B, "b2")};
    return p;
}

TEST(set_apart_test, marked_assembly_and_its_subs_leave_the_working_section) {
    ProgramSection setApart;
    const ProgramSection w = setApartFlaggedItems(sampleProgram(), {{X, 2}}, setApart);
    EXPECT_EQ(names(w.assemblies), (std::vector<Text>{"A", "B", "C"}));
    EXPECT_EQ(names(w.subs), (std::vector<Text>{"a1", "b1", "a2", "b2"}));
    EXPECT_EQ(names(setApart.assemblies), (std::vector<Text>{"X"}));
    EXPECT_EQ(names(setApart.subs), (std::vector<Text>{"x1", "x2"}));
}

TEST(set_apart_test, only_mark_two_counts) {
    for (int32_t mark : {0, 1, 3, -2}) {
        ProgramSection setApart;
        const ProgramSection w = setApartFlaggedItems(sampleProgram(), {{X, mark}}, setApart);
        EXPECT_EQ(w.assemblies.size(), 4u) << mark;
        EXPECT_TRUE(setApart.assemblies.empty()) << mark;
    }
}

// Subs of several marked ids keep their table order within each id; groups follow the order
// of the mark entries. (Reversing the whole list after each entry would give b1 b2 a2 a1 and
// flip again on the next save.)
TEST(set_apart_test, subs_of_several_marks_keep_their_order) {
    ProgramSection setApart;
    setApartFlaggedItems(sampleProgram(), {{A, 2}, {B, 2}}, setApart);
    EXPECT_EQ(names(setApart.subs), (std::vector<Text>{"a1", "a2", "b1", "b2"}));
    EXPECT_EQ(names(setApart.assemblies), (std::vector<Text>{"A", "B"}));
}

TEST(set_apart_test, subs_of_a_mark_without_assembly_are_set_apart) {
    ProgramSection p = sampleProgram();
    p.subs.push_back(sub(0x09000099, "orphan"));
    ProgramSection setApart;
    const ProgramSection w = setApartFlaggedItems(p, {{0x09000099, 2}}, setApart);
    EXPECT_EQ(w.assemblies.size(), 4u);
    EXPECT_EQ(names(setApart.subs), (std::vector<Text>{"orphan"}));
}

TEST(set_apart_test, flag_bits_set_apart_globals_data_types_and_dll_commands) {
    ProgramSection p;
    for (int16_t f : {0x0300, 0x0100, 0x0200}) {
        VariableRecord v;
        v.flags = f;
        v.name = std::to_string(f);
        p.globals.push_back(v);
    }
    for (int32_t f : {3, 1, 2}) {
        DataTypeRecord d;
        d.flags = f;
        d.name = std::to_string(f);
        p.dataTypes.push_back(d);
    }
    for (int32_t f : {3, 4, 5}) {
        DllCommandRecord d;
        d.flags = f;
        d.name = std::to_string(f);
        p.dllCommands.push_back(d);
    }
    ProgramSection setApart;
    const ProgramSection w = setApartFlaggedItems(p, {}, setApart);
    EXPECT_EQ(names(w.globals), (std::vector<Text>{"256"}));
    EXPECT_EQ(names(setApart.globals), (std::vector<Text>{"768", "512"}));
    EXPECT_EQ(names(w.dataTypes), (std::vector<Text>{"1"}));
    EXPECT_EQ(names(setApart.dataTypes), (std::vector<Text>{"3", "2"}));
    EXPECT_EQ(names(w.dllCommands), (std::vector<Text>{"3"}));
    EXPECT_EQ(names(setApart.dllCommands), (std::vector<Text>{"4", "5"}));
}

// Two assemblies share an id and one mark entry names it: the first refresh sets the later one
// apart. A second refresh must neither lose it nor take the other one as well.
TEST(set_apart_test, later_refresh_keeps_what_is_set_apart) {
    ProgramSection p;
    p.assemblies = {assembly(A, "first"), assembly(B, "other"), assembly(A, "second")};
    const ItemMarkTable marks = {{A, 2}};
    ProgramSection setApart;
    ProgramSection w = setApartFlaggedItems(p, marks, setApart);
    EXPECT_EQ(names(w.assemblies), (std::vector<Text>{"first", "other"}));
    EXPECT_EQ(names(setApart.assemblies), (std::vector<Text>{"second"}));
    const ProgramSection setApartAfterFirst = setApart;
    w = setApartFlaggedItems(w, marks, setApart);
    EXPECT_EQ(names(w.assemblies), (std::vector<Text>{"first", "other"}));
    EXPECT_EQ(setApart, setApartAfterFirst);
}

TEST(set_apart_test, later_refresh_adds_new_finds_after_the_old_ones) {
    ProgramSection p = sampleProgram();
    ProgramSection setApart;
    ProgramSection w = setApartFlaggedItems(p, {{X, 2}}, setApart);
    // A mark that was not there before (as if the table changed) adds after what is there.
    w = setApartFlaggedItems(w, {{X, 2}, {A, 2}}, setApart);
    EXPECT_EQ(names(setApart.assemblies), (std::vector<Text>{"X", "A"}));
    EXPECT_EQ(names(setApart.subs), (std::vector<Text>{"x1", "x2", "a1", "a2"}));
}

// The rule for assemblies and subs, step by step as it is defined: assemblies matched from the
// last one up against the unused mark entries from the last one up, each entry used once; subs
// taken entry by entry, in the order of the mark entries.
void setApartStepByStep(ProgramSection& w, const ItemMarkTable& marks, ProgramSection& setApart) {
    std::vector<ItemMark> unused = marks;
    const auto useEntry = [&](ObjectId id) {
        for (size_t e = unused.size(); e-- > 0;) {
            if (unused[e].mark == 2 && unused[e].id == id) {
                unused.erase(unused.begin() + static_cast<std::ptrdiff_t>(e));
                return true;
            }
        }
        return false;
    };
    for (const AssemblyRecord& done : setApart.assemblies)
        useEntry(done.key.id);
    std::vector<AssemblyRecord> group;
    for (size_t v = w.assemblies.size(); v-- > 0;) {
        if (useEntry(w.assemblies[v].key.id)) {
            group.insert(group.begin(), w.assemblies[v]);
            w.assemblies.erase(w.assemblies.begin() + static_cast<std::ptrdiff_t>(v));
        }
    }
    setApart.assemblies.insert(setApart.assemblies.end(), group.begin(), group.end());
    for (const ItemMark& entry : marks) {
        if (entry.mark != 2)
            continue;
        for (size_t s = 0; s < w.subs.size();) {
            if (w.subs[s].ownerId == entry.id) {
                setApart.subs.push_back(w.subs[s]);
                w.subs.erase(w.subs.begin() + static_cast<std::ptrdiff_t>(s));
            } else {
                ++s;
            }
        }
    }
}

// Ids repeat in every table and in the mark table, marks other than 2 are mixed in, and a
// second refresh with more marks follows the first: the result is always the step-by-step one.
TEST(set_apart_test, many_marks_and_repeated_ids_give_the_step_by_step_result) {
    uint32_t seed = 1;
    const auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 16) % n;
    };
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        ProgramSection p;
        const uint32_t assemblies = next(12), subs = next(30), entries = next(8);
        for (uint32_t a = 0; a < assemblies; ++a)
            p.assemblies.push_back(assembly(0x09000000u + next(6), "a" + std::to_string(a)));
        for (uint32_t i = 0; i < subs; ++i)
            p.subs.push_back(sub(0x09000000u + next(7), "s" + std::to_string(i)));
        ItemMarkTable first, second;
        for (uint32_t e = 0; e < entries; ++e)
            first.push_back({0x09000000u + next(7), static_cast<int32_t>(1 + next(3))});
        second = first;
        for (uint32_t e = 0; e < 3; ++e)
            second.insert(second.begin() + next(static_cast<uint32_t>(second.size()) + 1),
                          ItemMark{0x09000000u + next(7), 2});

        ProgramSection working = p, setApart;
        ProgramSection expectedWorking = p, expectedSetApart;
        for (const ItemMarkTable* marks : {&first, &second}) {
            working = setApartFlaggedItems(working, *marks, setApart);
            setApartStepByStep(expectedWorking, *marks, expectedSetApart);
            EXPECT_EQ(names(working.assemblies), names(expectedWorking.assemblies));
            EXPECT_EQ(names(working.subs), names(expectedWorking.subs));
            EXPECT_EQ(names(setApart.assemblies), names(expectedSetApart.assemblies));
            EXPECT_EQ(names(setApart.subs), names(expectedSetApart.subs));
        }
    }
}

}  // namespace
}  // namespace ramulet
