/*
 * Supplies the list sources for the resource section: the window list read straight from the
 * windows vector, and three views of the one shared constant table, each filtered by shown class.
 * Each read builds an OrderList whose ids and names are what the tree shows, and whose
 * storedPlaces give each shown entry's index in the stored vector. A step's Reordering always
 * spans the whole stored vector, so reorder and copyStored work on that vector, not on the shown
 * entries. The sources are function-local statics handed out by reference, so every call returns
 * the same object.
 */
#include "tree/order/resource_lists.h"

#include <unordered_map>
#include <vector>

#include "tree/order/order_texts.h"
#include "tree/tree_builder.h"

namespace ramulet {

namespace {

using Kind = OrderScope::Kind;

// The section name in GBK, then the sort-by-name text; any key other than kName gets the
// sort-by-length text.
Text sortedBy(const ProgramText& name, SortKey key) {
    return name.gbk() +
           (key == SortKey::kName ? ordertext::kSortedByName : ordertext::kSortedByLength);
}

class Windows : public ListSource {
  public:
    std::optional<OrderList> read(const ProjectModel& model,
                                  const OrderScope& scope) const override {
        const ResourceSection& resources = model.workingResources();
        OrderList list;
        list.scope = scope;
        // Every window is shown, so each shown place is also its stored place.
        list.storedMove = StoredMove::kNextToAnchor;
        for (size_t i = 0; i < resources.windows.size(); ++i) {
            list.ids.push_back(resources.windows[i].key.id);
            list.names.push_back(resources.windows[i].name);
            list.storedPlaces.push_back(i);
        }
        // The stored list and the shown list are the same here, so storedIds is simply a copy of
        // ids.
        list.storedSize = resources.windows.size();
        list.storedIds = list.ids;
        list.firstPinned = true;
        // Rules are sized only when there are windows, so rules[0] exists; only the first window
        // gets a drag refusal, and an empty list gets no rules.
        if (!list.ids.empty()) {
            list.rules.resize(list.size());
            list.rules[0].drag = MoveRefusal::kStartupWindowFirst;
        }
        return list;
    }
    bool reorder(ProjectModel& model, const OrderScope&, const Reordering& change) const override {
        // The change was made for the whole windows vector; applyTo returns false and leaves the
        // vector as it is when the length differs.
        return change.applyTo(model.workingResources().windows);
    }
    void copyStored(ProjectModel& into, const ProjectModel& from,
                    const OrderScope&) const override {
        into.workingResources().windows = from.workingResources().windows;
    }
    Text sortReport(const OrderList&, SortKey key) const override {
        return sortedBy(nodetext::kWindows, key);
    }
};

// The entries of one class among the whole constant table.
class ConstantsOfClass : public ListSource {
  public:
    // The name is held by reference, so the text passed in must outlive this source; the callers
    // below pass namespace-scope texts.
    ConstantsOfClass(ResourceClass shown, const ProgramText& name) : shown_(shown), name_(name) {}

    std::optional<OrderList> read(const ProjectModel& model,
                                  const OrderScope& scope) const override {
        const std::vector<ConstantRecord>& table = model.workingResources().constants;
        OrderList list;
        list.scope = scope;
        list.storedMove = StoredMove::kShownPlaces;
        // The stored side covers the whole table, unshown entries included, because a change
        // reorders the whole table.
        list.storedSize = table.size();
        list.storedIds.reserve(table.size());
        for (size_t i = 0; i < table.size(); ++i) {
            list.storedIds.push_back(table[i].key.id);
            // Only entries whose shown class matches go into ids and names. For example, with a
            // table of classes [Constant, Picture, Constant], the constants view gets storedPlaces
            // {0, 2} and storedSize 3.
            if (shownClassOf(table[i]) != shown_)
                continue;
            list.ids.push_back(table[i].key.id);
            list.names.push_back(table[i].name);
            list.storedPlaces.push_back(i);
        }
        return list;
    }
    bool reorder(ProjectModel& model, const OrderScope&, const Reordering& change) const override {
        return change.applyTo(model.workingResources().constants);
    }
    void copyStored(ProjectModel& into, const ProjectModel& from,
                    const OrderScope&) const override {
        into.workingResources().constants = from.workingResources().constants;
    }
    // The class's entries stand at the same places of the table before and after a step; the
    // node of the i-th of them shows the entry that the table's change brought to its place.
    std::optional<Reordering> shownChange(const ProjectModel& model, const OrderScope& scope,
                                          const Reordering& applied) const override {
        const std::optional<OrderList> list = read(model, scope);
        // The applied change must cover the whole table as it now reads; otherwise there is no
        // shown change to derive.
        if (!list || applied.size() != list->storedSize)
            return std::nullopt;
        std::unordered_map<size_t, size_t> shownAt;  // stored place -> shown place
        for (size_t i = 0; i < list->size(); ++i)
            shownAt.emplace(list->storedPlaces[i], i);
        std::vector<size_t> sources;
        sources.reserve(list->size());
        // For example, with storedPlaces {0, 2} and applied sources [2, 1, 0]: place 0 takes
        // stored 2, which is shown place 1, and place 2 takes stored 0, which is shown place 0,
        // giving sources [1, 0]. When a class place takes an entry from an unshown or other-class
        // place, there is no shown change.
        for (const size_t place : list->storedPlaces) {
            const auto found = shownAt.find(applied.sourceOf(place));
            if (found == shownAt.end())
                return std::nullopt;
            sources.push_back(found->second);
        }
        return Reordering::fromSources(std::move(sources));
    }
    Text sortReport(const OrderList&, SortKey key) const override { return sortedBy(name_, key); }

  private:
    ResourceClass shown_;
    const ProgramText& name_;
};

}  // namespace

const ListSource& windows() {
    static const Windows source;
    return source;
}

// Any kind other than kPictures or kSounds gets the constants view.
const ListSource& constantsOfClass(OrderScope::Kind kind) {
    static const ConstantsOfClass constants(ResourceClass::Constant, ordertext::kConstantsName);
    static const ConstantsOfClass pictures(ResourceClass::Picture, ordertext::kPicturesName);
    static const ConstantsOfClass sounds(ResourceClass::Sound, ordertext::kSoundsName);
    switch (kind) {
        case Kind::kPictures:
            return pictures;
        case Kind::kSounds:
            return sounds;
        default:
            return constants;
    }
}

}  // namespace ramulet
