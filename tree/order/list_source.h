// Where each kind of list comes from: how the engine reads a list from the project model as the
// tree shows it, and how it carries a change of order out on the list the file stores. One
// source per kind of list, named by its row in the table of list kinds (list_kinds.h); a list of
// another section plugs in as another source and row, and nothing else in the engine changes.
#pragma once

#include <optional>
#include <vector>

#include "model/project_model.h"
#include "tree/order/order_list.h"
#include "tree/order/order_scope.h"
#include "tree/order/reordering.h"

namespace ramulet {

class ListSource {
  public:
    virtual ~ListSource() = default;

    // The list of `scope` as the tree shows it, with its rules; nullopt when the model holds no
    // such list (an owner outside the working list).
    virtual std::optional<OrderList> read(const ProjectModel& model,
                                          const OrderScope& scope) const = 0;
    // Puts the stored list into the new order; false, with nothing changed, when it does not fit.
    virtual bool reorder(ProjectModel& model, const OrderScope& scope,
                         const Reordering& change) const = 0;
    // The stored list of `from` put into `into` as it is there.
    virtual void copyStored(ProjectModel& into, const ProjectModel& from,
                            const OrderScope& scope) const = 0;
    // How the shown items of the list change places when the change `applied` of its stored
    // list has just been made in `model` (see shownChange, edit_step.h). By default the shown
    // list is the stored one.
    virtual std::optional<Reordering> shownChange(const ProjectModel& model,
                                                  const OrderScope& scope,
                                                  const Reordering& applied) const;
    // The name of the sort in a report, e.g. "全局变量已按名称排序" (GBK).
    virtual Text sortReport(const OrderList& list, SortKey key) const = 0;
};

// The scope of the subs of the assembly with id `assemblyId`: the first working assembly with
// that id.
std::optional<OrderScope> subsScopeOf(const ProgramSection& working, ObjectId assemblyId);

// The stored places of the shown items, in ascending order, taken by the items in `shownOrder`
// (entry i of the new shown order is shown item shownOrder[i]); every other value of the stored
// list stays. Nullopt when that is no order (places that repeat).
std::optional<Reordering> shownPlacesChange(const OrderList& list,
                                            const std::vector<size_t>& shownOrder);

}  // namespace ramulet
