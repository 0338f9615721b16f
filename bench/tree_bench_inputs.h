// What the tree box benchmark works on: real project files picked from the corpus and
// synthetic projects made with the fixture builder, each opened through the one load function.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tree/open_project.h"

namespace ramulet::bench {

struct BenchProject {
    std::string label;  // how the report names it
    OpenedProject opened;
    size_t nodeCount = 0;  // nodes of its tree, the root included
};

// Every node of a tree, the root included.
size_t countNodes(const TreeNode& root);

// The largest file of `corpus` and the one whose tree has the most nodes (the same file twice
// when one is both). Files that do not open are passed over; none when none opens.
std::vector<BenchProject> pickCorpusProjects(const std::filesystem::path& corpus);

// Synthetic projects, made with the project's own writers and opened from their bytes:
// `assemblies` top-level items with `subsEach` subs each and names of many byte lengths,
// beside the other sections of the sample project. When `bigSubs` is not zero, the item at
// place `bigAt` (0-based) has that many subs instead.
struct SyntheticShape {
    size_t assemblies = 0;
    size_t subsEach = 0;
    size_t bigAt = 0;
    size_t bigSubs = 0;
};
BenchProject syntheticProject(const std::string& label, const SyntheticShape& shape);

}  // namespace ramulet::bench
