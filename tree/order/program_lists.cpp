#include "tree/order/program_lists.h"

#include <unordered_map>
#include <vector>

#include "tree/history/edit_texts.h"
#include "tree/item_kinds.h"
#include "tree/order/order_texts.h"
#include "tree/order/sub_move_texts.h"
#include "tree/sub_order.h"
#include "tree/tree_builder.h"

namespace ramulet {

namespace {

using Kind = OrderScope::Kind;

template <class Record>
OrderList storedAsShown(const OrderScope& scope, const std::vector<Record>& records) {
    OrderList list;
    list.scope = scope;
    list.storedMove = StoredMove::kNextToAnchor;
    list.ids.reserve(records.size());
    list.names.reserve(records.size());
    list.storedPlaces.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        list.ids.push_back(records[i].key.id);
        list.names.push_back(records[i].name);
        list.storedPlaces.push_back(i);
    }
    list.storedSize = records.size();
    list.storedIds = list.ids;
    return list;
}

// A table of the working program section shown as stored.
template <class Record>
class ProgramTable : public ListSource {
  public:
    using Table = std::vector<Record> ProgramSection::*;
    ProgramTable(Table table, const ProgramText& name) : table_(table), name_(name) {}

    std::optional<OrderList> read(const ProjectModel& model,
                                  const OrderScope& scope) const override {
        return storedAsShown(scope, model.workingProgram().*table_);
    }
    bool reorder(ProjectModel& model, const OrderScope&, const Reordering& change) const override {
        return change.applyTo(model.workingProgram().*table_);
    }
    void copyStored(ProjectModel& into, const ProjectModel& from,
                    const OrderScope&) const override {
        into.workingProgram().*table_ = from.workingProgram().*table_;
    }
    Text sortReport(const OrderList&, SortKey key) const override {
        return name_.gbk() +
               (key == SortKey::kName ? ordertext::kSortedByName : ordertext::kSortedByLength);
    }

  private:
    Table table_;
    const ProgramText& name_;
};

// The top-level items: the working assembly list, whose items of no program item kind stay
// where they are.
class TopLevelItems : public ProgramTable<AssemblyRecord> {
  public:
    TopLevelItems() : ProgramTable(&ProgramSection::assemblies, ordertext::kItems) {}

    std::optional<OrderList> read(const ProjectModel& model,
                                  const OrderScope& scope) const override {
        OrderList list = *ProgramTable::read(model, scope);
        list.outsideRefusal = MoveRefusal::kNotProgramItem;
        for (size_t i = 0; i < list.size(); ++i) {
            if (isProgramItemKind(kindOf(list.ids[i])))
                continue;
            if (list.rules.empty())
                list.rules.resize(list.size());
            list.rules[i].drag = MoveRefusal::kNotProgramItem;
            list.rules[i].anchor = MoveRefusal::kNotProgramItem;
        }
        return list;
    }
    Text sortReport(const OrderList& list, SortKey key) const override {
        if (key == SortKey::kNameLength)
            return edittext::kSortReport;
        return ProgramTable::sortReport(list, key);
    }
};

// One assembly's subs: the idList is the stored list.
class SubsOfAssembly : public ListSource {
  public:
    std::optional<OrderList> read(const ProjectModel& model,
                                  const OrderScope& scope) const override {
        const ProgramSection& working = model.workingProgram();
        if (scope.assembly >= working.assemblies.size())
            return std::nullopt;
        const AssemblyRecord& owner = working.assemblies[scope.assembly];
        // Empty when an earlier assembly with the same id shows the subs.
        const std::vector<size_t> shown = shownSubsOf(working, scope.assembly);
        OrderList list;
        list.scope = scope;
        list.storedMove = StoredMove::kNextToAnchor;
        list.ownerId = owner.key.id;
        list.ownerName = owner.name;
        list.storedSize = owner.idList.size();
        list.storedIds.assign(owner.idList.begin(), owner.idList.end());
        list.rules.resize(shown.size());
        const bool programItem = isProgramItemKind(kindOf(owner.key.id));
        if (!programItem)
            list.sortRefusal = MoveRefusal::kNoSort;
        // How often each id is listed and where first, and how many shown subs have it.
        std::unordered_map<int32_t, std::pair<size_t, size_t>> listed;  // id -> (count, first)
        for (size_t place = 0; place < owner.idList.size(); ++place) {
            auto [entry, added] = listed.try_emplace(owner.idList[place], 0, place);
            ++entry->second.first;
        }
        std::unordered_map<ObjectId, size_t> sharing;
        for (const size_t s : shown)
            ++sharing[working.subs[s].key.id];
        for (size_t i = 0; i < shown.size(); ++i) {
            const SubRecord& sub = working.subs[shown[i]];
            list.ids.push_back(sub.key.id);
            list.names.push_back(sub.name);
            ItemRules& rules = list.rules[i];
            if (!programItem) {
                // Only a program item's node shows subs that can move.
                rules.drag = kindOf(sub.key.id) == kKindSub ? MoveRefusal::kSubCannotMove
                                                            : MoveRefusal::kCannotMove;
            }
            const auto found = listed.find(static_cast<int32_t>(sub.key.id));
            if (sharing[sub.key.id] > 1 || (found != listed.end() && found->second.first > 1)) {
                rules.moving = MoveRefusal::kSubIdShared;
                rules.anchor = MoveRefusal::kSubIdShared;
                if (!list.sortItemsRefusal)
                    list.sortItemsRefusal = MoveRefusal::kSortIdShared;
                list.storedPlaces.push_back(0);
            } else if (found == listed.end()) {
                rules.moving = MoveRefusal::kSubNotListed;
                rules.anchor = MoveRefusal::kTargetNotListed;
                if (!list.sortItemsRefusal)
                    list.sortItemsRefusal = MoveRefusal::kSortNotListed;
                list.storedPlaces.push_back(0);
            } else {
                list.storedPlaces.push_back(found->second.second);
            }
        }
        return list;
    }
    bool reorder(ProjectModel& model, const OrderScope& scope,
                 const Reordering& change) const override {
        ProgramSection& working = model.workingProgram();
        if (scope.assembly >= working.assemblies.size())
            return false;
        return change.applyTo(working.assemblies[scope.assembly].idList);
    }
    void copyStored(ProjectModel& into, const ProjectModel& from,
                    const OrderScope& scope) const override {
        std::vector<AssemblyRecord>& to = into.workingProgram().assemblies;
        const std::vector<AssemblyRecord>& other = from.workingProgram().assemblies;
        if (scope.assembly < to.size() && scope.assembly < other.size())
            to[scope.assembly].idList = other[scope.assembly].idList;
    }
    // The node shows the subs in the order of the idList, which can also hold ids of no sub: the
    // nodes' change is worked out from the subs shown before and after.
    std::optional<Reordering> shownChange(const ProjectModel& model, const OrderScope& scope,
                                          const Reordering& applied) const override {
        const ProgramSection& working = model.workingProgram();
        const size_t assembly = scope.assembly;
        if (assembly >= working.assemblies.size())
            return std::nullopt;
        // The idList as it was before: the change turned the other way.
        std::vector<int32_t> earlier = working.assemblies[assembly].idList;
        if (!applied.inverse().applyTo(earlier))
            return std::nullopt;
        // Both orders hold the same subs (their owners did not change); a sub's place in the
        // table names it even where subs share an id.
        const std::vector<size_t> before = shownSubsOf(working, assembly, earlier);
        const std::vector<size_t> now = shownSubsOf(working, assembly);
        std::unordered_map<size_t, size_t> placeBefore;
        placeBefore.reserve(before.size());
        for (size_t place = 0; place < before.size(); ++place)
            placeBefore.emplace(before[place], place);
        std::vector<size_t> sources;
        sources.reserve(now.size());
        for (const size_t sub : now) {
            const auto found = placeBefore.find(sub);
            if (found == placeBefore.end())
                return std::nullopt;
            sources.push_back(found->second);
        }
        return Reordering::fromSources(std::move(sources));
    }
    Text sortReport(const OrderList& list, SortKey key) const override {
        return (key == SortKey::kName ? ordertext::kSubsSortedByName : submovetext::kSubsSorted) +
               ("[" + kindName(kindOf(list.ownerId))) + reporttext::kOpen + list.ownerName +
               reporttext::kClose;
    }
};

}  // namespace

const ListSource& topLevelItems() {
    static const TopLevelItems source;
    return source;
}

const ListSource& subsOfAssembly() {
    static const SubsOfAssembly source;
    return source;
}

const ListSource& globalVariables() {
    static const ProgramTable<VariableRecord> source(&ProgramSection::globals, nodetext::kGlobals);
    return source;
}

const ListSource& dataTypes() {
    static const ProgramTable<DataTypeRecord> source(&ProgramSection::dataTypes,
                                                     nodetext::kDataTypes);
    return source;
}

const ListSource& dllCommands() {
    static const ProgramTable<DllCommandRecord> source(&ProgramSection::dllCommands,
                                                       nodetext::kDllCommands);
    return source;
}

}  // namespace ramulet
