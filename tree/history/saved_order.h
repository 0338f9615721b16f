// Whether a file that another program saved still holds the order the user gave it here. The
// language's IDE keeps a project in memory as it was when it opened it and writes that copy back
// on every save, so a save there can silently undo the order saved here; it can as well write
// the order saved here with changes of its own (items added, removed, moved). The order counts
// as lost only where the new file puts two items back the way they stood before the user's
// steps, against the way the user's steps put them: any other change is the other program's own.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "model/project_model.h"
#include "tree/order/edit_step.h"
#include "tree/order/order_scope.h"

namespace ramulet {

// A list whose order the user changes, named so that a reloaded file finds it again: by its
// scope, and for the subs of an assembly by the assembly's id (its place may have changed).
struct ListKey {
    OrderScope scope;      // for the subs of an assembly, its place is no part of the key: 0
    ObjectId ownerId = 0;  // for the subs of an assembly: the assembly's id

    bool operator==(const ListKey&) const = default;
};

// The list a step reorders.
ListKey listKeyOf(const EditStep& step);

// The ids of the list in `model`, in the order the tree shows them; nullopt when the model has
// no such list (the assembly is gone).
std::optional<std::vector<ObjectId>> shownIdsOf(const ProjectModel& model, const ListKey& list);

// Whether `now` keeps the order that the user's steps made of `before` in `saved`: no two items
// that stand once in each of the three lists are in `now` the way they were in `before` and
// against the way they are in `saved`. Items only some of the lists hold, and ids that repeat,
// tell nothing. O(n log n) in the lists' length.
bool keepsChangedOrder(std::span<const ObjectId> before, std::span<const ObjectId> saved,
                       std::span<const ObjectId> now);

// One list as a save wrote it: as it was before the user's steps, and as saved.
struct SavedList {
    ListKey list;
    std::vector<ObjectId> before;
    std::vector<ObjectId> saved;
};

// The lists whose order `model` lost, in the order of `lists`. A list the model no longer has
// lost nothing that could be made again.
std::vector<ListKey> listsThatLostOrder(std::span<const SavedList> lists,
                                        const ProjectModel& model);

}  // namespace ramulet
