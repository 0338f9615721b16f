#include <algorithm>
#include <iterator>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "model/project_model.h"
#include "model/records_apart.h"

namespace ramulet {

namespace {

inline constexpr int32_t kSetApartMark = 2;

// Each mark-2 entry sets apart at most one assembly: the last one in the table with its id.
// Entries that already selected an assembly (at an earlier refresh since the load) are used
// up, so a later refresh neither loses that assembly nor takes a second one with the same id.
// So of the assemblies with an id, the last n are set apart, n being the number of that id's
// mark-2 entries less the assemblies with the id already set apart.
void setApartAssemblies(std::vector<AssemblyRecord>& working, const ItemMarkTable& marks,
                        std::vector<AssemblyRecord>& setApart) {
    std::unordered_map<ObjectId, size_t> unusedEntries;
    for (const ItemMark& entry : marks) {
        if (entry.mark == kSetApartMark)
            ++unusedEntries[entry.id];
    }
    if (unusedEntries.empty())
        return;
    for (const AssemblyRecord& done : setApart) {
        const auto it = unusedEntries.find(done.key.id);
        if (it != unusedEntries.end() && it->second > 0)
            --it->second;
    }
    std::vector<bool> selected(working.size());
    for (size_t v = working.size(); v-- > 0;) {
        const auto it = unusedEntries.find(working[v].key.id);
        if (it != unusedEntries.end() && it->second > 0) {
            --it->second;
            selected[v] = true;
        }
    }
    moveRecordsApart(working, setApart, selected);
}

// The subs of every marked id, one group per mark entry in the order of the entries, each group
// in the order the subs had in the table. A sub belongs to the first entry that names its owner.
void setApartSubs(std::vector<SubRecord>& working, const ItemMarkTable& marks,
                  std::vector<SubRecord>& setApart) {
    // (owner id, its entry), sorted by id with only the first entry of each id: a search per
    // sub, without a node per id.
    std::vector<std::pair<ObjectId, size_t>> entryOfOwner;
    for (size_t e = 0; e < marks.size(); ++e) {
        if (marks[e].mark == kSetApartMark)
            entryOfOwner.emplace_back(marks[e].id, e);
    }
    if (entryOfOwner.empty())
        return;
    std::sort(entryOfOwner.begin(), entryOfOwner.end());
    entryOfOwner.erase(std::unique(entryOfOwner.begin(), entryOfOwner.end(),
                                   [](const auto& a, const auto& b) { return a.first == b.first; }),
                       entryOfOwner.end());
    constexpr size_t kStays = std::numeric_limits<size_t>::max();
    const auto entryOf = [&](ObjectId owner) {
        const auto it = std::lower_bound(entryOfOwner.begin(), entryOfOwner.end(),
                                         std::pair<ObjectId, size_t>{owner, 0});
        return it != entryOfOwner.end() && it->first == owner ? it->second : kStays;
    };

    // A counting sort by entry, which keeps the table order within each group: count the subs of
    // each entry, then give each group its run of places.
    std::vector<size_t> entryOfSub(working.size(), kStays);
    std::vector<size_t> groupStart(marks.size() + 1, 0);
    for (size_t s = 0; s < working.size(); ++s) {
        // The subs of one owner mostly follow each other: the search is made once for them.
        const ObjectId owner = working[s].ownerId;
        entryOfSub[s] =
            s > 0 && working[s - 1].ownerId == owner ? entryOfSub[s - 1] : entryOf(owner);
        if (entryOfSub[s] != kStays)
            ++groupStart[entryOfSub[s] + 1];
    }
    std::partial_sum(groupStart.begin(), groupStart.end(), groupStart.begin());
    std::vector<size_t> order(groupStart.back());
    for (size_t s = 0; s < working.size(); ++s) {
        if (entryOfSub[s] != kStays)
            order[groupStart[entryOfSub[s]]++] = s;
    }
    moveRecordsApartInOrder(working, setApart, order);
}

template <class Record, class Pred>
void setApartFlagged(std::vector<Record>& working, std::vector<Record>& setApart, Pred flagged) {
    std::vector<bool> selected(working.size());
    for (size_t i = 0; i < working.size(); ++i)
        selected[i] = flagged(working[i]);
    moveRecordsApart(working, setApart, selected);
}

}  // namespace

void moveFlaggedItemsApart(ProgramSection& working, const ItemMarkTable& marks,
                           ProgramSection& setApart) {
    setApartAssemblies(working.assemblies, marks, setApart.assemblies);
    setApartSubs(working.subs, marks, setApart.subs);
    setApartFlagged(working.globals, setApart.globals,
                    [](const VariableRecord& v) { return (v.flags & 0x0200) == 0x0200; });
    setApartFlagged(working.dataTypes, setApart.dataTypes,
                    [](const DataTypeRecord& d) { return (d.flags & 2) == 2; });
    setApartFlagged(working.dllCommands, setApart.dllCommands,
                    [](const DllCommandRecord& d) { return (d.flags & 4) == 4; });
}

ProgramSection setApartFlaggedItems(const ProgramSection& working, const ItemMarkTable& marks,
                                    ProgramSection& setApart) {
    ProgramSection w = working;
    moveFlaggedItemsApart(w, marks, setApart);
    return w;
}

void setApartForRefresh(ProjectModel& model) {
    // In place: the records that stay are not copied, the ones set apart are moved.
    moveFlaggedItemsApart(model.workingProgram(), model.itemMarks, model.setApartProgram());
}

}  // namespace ramulet
