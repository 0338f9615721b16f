// Models and tree addresses for the tests of the order engine, which works on a whole project
// model and names nodes by their addresses in the tree built from it.
#pragma once

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "model/project_model.h"
#include "tree/order/node_lists.h"
#include "tree/tree_builder.h"

namespace ramulet::ordertest {

// A model whose working program section is `working`, every other member empty.
inline ProjectModel modelOf(ProgramSection working) {
    ProjectModel model;
    model.workingProgram() = std::move(working);
    return model;
}

// The address of the node at `path` in the tree built from `model`; the root for no positions.
inline NodeAddress at(const ProjectModel& model, std::initializer_list<int> path) {
    const std::vector<int> positions(path);
    return addressOf(buildProgramTree(model).root, positions).value_or(NodeAddress{});
}

// How many children the parent of the node at `path` has in that tree.
inline int siblingsAt(const ProjectModel& model, std::initializer_list<int> path) {
    const std::vector<int> positions(path);
    const TreeNode root = buildProgramTree(model).root;
    const TreeNode* node = &root;
    for (size_t i = 0; i + 1 < positions.size(); ++i)
        node = &node->children.at(static_cast<size_t>(positions[i] - 1));
    return static_cast<int>(node->children.size());
}

// The drop of the node at `from` onto the node at `to`, as the tree box and the command line ask
// for it.
inline OrderOutcome dropAt(const ProjectModel& model, std::initializer_list<int> from,
                           std::initializer_list<int> to, bool after) {
    return decideDrop(model, at(model, from), siblingsAt(model, from), at(model, to), after);
}

}  // namespace ramulet::ordertest
