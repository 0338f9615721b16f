#include <algorithm>
#include <iterator>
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
    std::unordered_map<ObjectId, size_t> groupOfOwner;
    for (size_t e = 0; e < marks.size(); ++e) {
        if (marks[e].mark == kSetApartMark)
            groupOfOwner.try_emplace(marks[e].id, e);
    }
    if (groupOfOwner.empty())
        return;
    std::vector<std::pair<size_t, size_t>> groupAndPlace;
    for (size_t s = 0; s < working.size(); ++s) {
        const auto it = groupOfOwner.find(working[s].ownerId);
        if (it != groupOfOwner.end())
            groupAndPlace.emplace_back(it->second, s);
    }
    std::sort(groupAndPlace.begin(), groupAndPlace.end());
    std::vector<size_t> order;
    order.reserve(groupAndPlace.size());
    for (const auto& [group, place] : groupAndPlace)
        order.push_back(place);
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
