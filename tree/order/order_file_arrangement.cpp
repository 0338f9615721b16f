#include "tree/order/order_file_arrangement.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

#include "tree/item_kinds.h"
#include "tree/order/list_kinds.h"
#include "tree/order/list_source.h"
#include "tree/order/order_engine.h"
#include "tree/order/order_file_lists.h"
#include "tree/order/order_file_texts.h"

namespace ramulet {

namespace {

// A list the file names, and the order it asks for.
struct PlannedList {
    const OrderFileSection* section = nullptr;
    const OrderFileListKind* kind = nullptr;
    FileList named;
    OrderList list;
    std::vector<size_t> target;  // entry i of the order asked for is item target[i]
};

struct Plan {
    OrderFile file;  // what the planned lists point into
    std::optional<OrderFileError> error;
    bool saysNothing = false;
    std::vector<PlannedList> lists;
    std::vector<MissingItem> missing;
};

// The items of one name (and id), in the list's order; `next` skips those already named.
struct Candidates {
    std::vector<size_t> places;
    size_t next = 0;
};

// Which item each line of a section names, and the order that makes of the list.
class ItemMatcher {
  public:
    explicit ItemMatcher(const OrderList& list) : list_(list), named_(list.size(), false) {
        for (size_t place = 0; place < list.size(); ++place) {
            const std::string_view name = list.names[place];
            byName_[name].places.push_back(place);
            byNameAndId_[{name, list.ids[place]}].places.push_back(place);
        }
    }

    // The order asked for; every line that names no item is added to `missing`.
    std::vector<size_t> targetOrder(const OrderFileSection& section,
                                    std::vector<MissingItem>& missing) {
        std::vector<size_t> namedOrder;
        for (const OrderFileItem& item : section.items) {
            Candidates* candidates = candidatesOf(item);
            const std::optional<size_t> place = candidates ? take(*candidates) : std::nullopt;
            if (!place) {
                missing.push_back(missingItem(section, item, candidates != nullptr));
                continue;
            }
            named_[*place] = true;
            namedOrder.push_back(*place);
        }
        // An item the file does not name stays right after the item it follows, or first.
        std::vector<size_t> order;
        order.reserve(list_.size());
        for (size_t place = 0; place < list_.size() && !named_[place]; ++place)
            order.push_back(place);
        for (const size_t place : namedOrder) {
            order.push_back(place);
            for (size_t after = place + 1; after < list_.size() && !named_[after]; ++after)
                order.push_back(after);
        }
        return order;
    }

  private:
    // Why `item` names no item: named before, an id that belongs to none of its name, or no
    // item of its name at all.
    MissingItem missingItem(const OrderFileSection& section, const OrderFileItem& item,
                            bool namedBefore) const {
        if (namedBefore)
            return {section.heading, item, MissingItem::Reason::kNamedBefore, {}};
        const auto sameName = item.name ? byName_.find(*item.name) : byName_.end();
        if (!item.id || sameName == byName_.end())
            return {section.heading, item, MissingItem::Reason::kNotInProject, {}};
        std::vector<ObjectId> ids;
        for (const size_t place : sameName->second.places)
            ids.push_back(list_.ids[place]);
        return {section.heading, item, MissingItem::Reason::kWrongId, std::move(ids)};
    }

    Candidates* candidatesOf(const OrderFileItem& item) {
        if (!item.name)
            return nullptr;
        if (item.id) {
            const auto found = byNameAndId_.find({*item.name, *item.id});
            return found == byNameAndId_.end() ? nullptr : &found->second;
        }
        const auto found = byName_.find(*item.name);
        return found == byName_.end() ? nullptr : &found->second;
    }

    std::optional<size_t> take(Candidates& candidates) const {
        while (candidates.next < candidates.places.size() &&
               named_[candidates.places[candidates.next]])
            ++candidates.next;
        if (candidates.next == candidates.places.size())
            return std::nullopt;
        return candidates.places[candidates.next];
    }

    const OrderList& list_;
    std::vector<bool> named_;
    std::unordered_map<std::string_view, Candidates> byName_;
    std::map<std::pair<std::string_view, ObjectId>, Candidates> byNameAndId_;
};

// The list of `section` among `lists`, the lists of its kind: the only one, or the first whose
// item has the name (and the id) the heading gives.
std::optional<FileList> listOf(const OrderFileListKind& kind, const std::vector<FileList>& lists,
                               const OrderFileSection& section) {
    if (!kind.namesOwner)
        return lists.empty() ? std::nullopt : std::optional<FileList>(lists.front());
    const OrderFileItem& owner = section.owner;
    if (!owner.name)
        return std::nullopt;
    const auto found = std::find_if(lists.begin(), lists.end(), [&](const FileList& list) {
        return list.ownerName == *owner.name && (!owner.id || list.ownerId == *owner.id);
    });
    return found == lists.end() ? std::nullopt : std::optional<FileList>(*found);
}

Plan planOrderFile(const ProjectModel& model, std::string_view text) {
    Plan plan;
    std::variant<OrderFile, OrderFileError> parsed = parseOrderFile(text);
    if (OrderFileError* error = std::get_if<OrderFileError>(&parsed)) {
        plan.error = std::move(*error);
        return plan;
    }
    plan.file = std::move(std::get<OrderFile>(parsed));
    plan.saysNothing = std::none_of(
        plan.file.sections.begin(), plan.file.sections.end(),
        [](const OrderFileSection& section) { return section.sort || !section.items.empty(); });
    const std::span<const OrderFileListKind> kinds = orderFileListKinds();
    std::vector<std::optional<std::vector<FileList>>> listsOfKind(kinds.size());
    for (const OrderFileSection& section : plan.file.sections) {
        const OrderFileListKind& kind = kinds[section.kind];
        if (!listsOfKind[section.kind])
            listsOfKind[section.kind] = kind.listsIn(model);
        const std::optional<FileList> named = listOf(kind, *listsOfKind[section.kind], section);
        if (!named && kind.namesOwner) {
            plan.error = {OrderFileError::Kind::kNoSuchOwner, section.line, section.heading, 0};
            return plan;
        }
        if (!named) {
            for (const OrderFileItem& item : section.items)
                plan.missing.push_back(
                    {section.heading, item, MissingItem::Reason::kNotInProject, {}});
            continue;
        }
        for (const PlannedList& earlier : plan.lists) {
            if (earlier.named.scope == named->scope) {
                plan.error = {OrderFileError::Kind::kListAgain, section.line, section.heading,
                              earlier.section->line};
                return plan;
            }
        }
        PlannedList planned{&section, &kind, *named, {}, {}};
        // A list the model does not hold counts as empty: its items are all missing.
        if (std::optional<OrderList> list = orderList(model, named->scope))
            planned.list = std::move(*list);
        planned.list.scope = named->scope;
        planned.target = section.sort
                             ? sortedOrder(planned.list, *section.sort)
                             : ItemMatcher(planned.list).targetOrder(section, plan.missing);
        plan.lists.push_back(std::move(planned));
    }
    return plan;
}

// What the step of an arrangement reports, as a sort of that list would.
Text arrangedReport(const PlannedList& planned) {
    Text report = planned.kind->heading.gbk() + orderfiletext::kArranged;
    if (planned.kind->namesOwner) {
        report += orderfiletext::kColon + ("[" + kindName(kindOf(planned.named.ownerId))) +
                  reporttext::kOpen + planned.named.ownerName + reporttext::kClose;
    }
    return report;
}

// Which items keep their order: entry i of `target` (a permutation) is the item whose place is
// target[i]. A longest run of entries whose items stand in increasing places, and of those runs
// one that keeps the most items at their own place, so that of two items swapped the one that
// moved is named, not the one left where it was.
std::vector<bool> keptInOrder(const std::vector<size_t>& target) {
    constexpr size_t kNone = static_cast<size_t>(-1);
    struct Best {
        size_t length = 0;
        size_t atOwnPlace = 0;
        size_t entry = kNone;
        bool operator<(const Best& other) const {
            return length != other.length ? length < other.length : atOwnPlace < other.atOwnPlace;
        }
    };
    // best[v]: a Fenwick tree of the best run ending in an item whose place is below v.
    const size_t n = target.size();
    std::vector<Best> tree(n + 1);
    std::vector<size_t> previous(n, kNone);
    Best overall;
    for (size_t i = 0; i < n; ++i) {
        const size_t place = target[i];
        Best before;
        for (size_t k = place; k > 0; k &= k - 1)
            before = std::max(before, tree[k]);
        previous[i] = before.entry;
        const Best run{before.length + 1, before.atOwnPlace + (place == i ? 1 : 0), i};
        overall = std::max(overall, run);
        for (size_t k = place + 1; k <= n; k += k & (~k + 1))
            tree[k] = std::max(tree[k], run);
    }
    std::vector<bool> kept(n, false);
    for (size_t i = overall.entry; i != kNone; i = previous[i])
        kept[i] = true;
    return kept;
}

}  // namespace

OrderFileArrangement arrangeByOrderFile(const ProjectModel& model, std::string_view text) {
    Plan plan = planOrderFile(model, text);
    OrderFileArrangement result;
    result.error = std::move(plan.error);
    result.missing = std::move(plan.missing);
    result.saysNothing = plan.saysNothing;
    if (result.error)
        return result;
    for (const PlannedList& planned : plan.lists) {
        const OrderOutcome outcome =
            planned.section->sort
                ? decideSort(planned.list, *planned.section->sort)
                : decideArrange(planned.list, planned.target, arrangedReport(planned));
        if (outcome.result == OrderOutcome::Result::kRefused) {
            result.refusal = {planned.section->heading, planned.section->line,
                              outcome.refusal.value_or(MoveRefusal::kCannotMove), outcome.report};
            result.steps.clear();
            return result;
        }
        if (!outcome.step)
            continue;
        result.steps.push_back(*outcome.step);
        const std::vector<bool> kept = keptInOrder(planned.target);
        result.itemsMoved += static_cast<size_t>(std::count(kept.begin(), kept.end(), false));
    }
    // A list of subs names its item by its place among the program items, which must stay as
    // it is until that step is made: the step of the program items comes last.
    std::stable_partition(result.steps.begin(), result.steps.end(), [](const EditStep& step) {
        return step.scope.kind != OrderScope::Kind::kTopLevelItems;
    });
    return result;
}

OrderFileCheck checkOrderFile(const ProjectModel& model, std::string_view text) {
    Plan plan = planOrderFile(model, text);
    OrderFileCheck result;
    result.error = std::move(plan.error);
    result.missing = std::move(plan.missing);
    result.saysNothing = plan.saysNothing;
    if (result.error)
        return result;
    for (const PlannedList& planned : plan.lists) {
        const std::vector<bool> kept = keptInOrder(planned.target);
        if (std::all_of(kept.begin(), kept.end(), [](bool k) { return k; }))
            continue;
        std::vector<std::string> lines = orderFileLines(planned.list);
        for (size_t wanted = 0; wanted < planned.target.size(); ++wanted) {
            if (kept[wanted])
                continue;
            const size_t now = planned.target[wanted];
            std::string item = lines[now];
            std::replace(item.begin(), item.end(), '\t', ' ');
            result.differences.push_back({planned.section->heading, item, now + 1, wanted + 1});
        }
    }
    return result;
}

}  // namespace ramulet
