// The tree box under the real common controls, each action beside what the control itself needs
// for it, in the same control and the same run:
// - filling the tree with a project's content (fillTreeView), beside bare loops of
//   TVM_INSERTITEMW for the same nodes (the same texts, pictures and tags, already in UTF-16):
//   one sent with SendMessageW, one straight into the control's procedure; all start by emptying
//   the tree and end by expanding the root, as every fill does;
// - a drag of an assembly with 1,000 subs: the drop's own code (the order engine's decision, the
//   model's change, the tree reordered in place as an undo does, the report, the step of the
//   edit history), beside one bare TVM_SORTCHILDRENCB that puts the root's children in the same
//   new order, the item then selected and scrolled into view;
// - an undo of the automatic sort of 3,000 items, through the edit history and the tree update an
//   undo uses, beside one bare TVM_SORTCHILDRENCB of the same children.
// - expanding every node (the context menu's 全部展开) of the real file with the most nodes,
//   beside a bare loop of TVM_EXPAND over the same nodes with redraw off;
// - finding, from the top, the text of the last node of the synthetic project (the find box's
//   search), beside a bare walk over the same nodes that reads every text.
// Times are wall-clock times: under Wine much of the work happens in the Wine and X servers.
// The program prints the ratios at the end.
#include <windows.h>

#include <commctrl.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ratio_report.h"
#include "tree/history/edit_history.h"
#include "tree/win32/expand_all.h"
#include "tree/win32/tree_moves.h"
#include "tree/win32/tree_reorder.h"
#include "tree/win32/tree_search.h"
#include "tree/win32/tree_view_fill.h"
#include "tree/win32/wide_text.h"
#include "tree_bench_inputs.h"
#include "tree_bench_window.h"

namespace ramulet::bench {
namespace {

constexpr size_t kDragSubs = 1000;
constexpr size_t kSortItems = 3000;
constexpr double kDragGoalMs = 50;
constexpr double kUndoGoalMs = 50;
constexpr double kFillGoalRatio = 1.3;
constexpr double kExpandAllGoalRatio = 1.3;
constexpr double kFindGoalRatio = 2.0;

LPARAM itemParam(HTREEITEM item) {
    return reinterpret_cast<LPARAM>(item);
}

// --- The bare control -------------------------------------------------------------------------

// How a bare loop speaks to the control: with SendMessageW, as any program would, or straight
// to the control's own procedure, past the window's subclasses (under Wine each message that
// passes them costs round trips to the Wine server).
class Control {
  public:
    enum class Way { kSend, kDirect };

    Control(HWND window, Way way) : window_(window) {
        if (way == Way::kDirect) {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof windowClass;
            if (GetClassInfoExW(nullptr, WC_TREEVIEWW, &windowClass))
                procedure_ = windowClass.lpfnWndProc;
        }
    }

    LRESULT operator()(UINT message, WPARAM wParam, LPARAM lParam) const {
        return procedure_ != nullptr ? CallWindowProcW(procedure_, window_, message, wParam, lParam)
                                     : SendMessageW(window_, message, wParam, lParam);
    }

  private:
    HWND window_;
    WNDPROC procedure_ = nullptr;
};

// A node as the control takes it, in the order fillTreeView inserts them: level by level, each
// parent before its children.
struct BareNode {
    size_t parent = 0;  // index of the parent node; kTopLevel for the first node
    std::wstring text;
    int image = 0;
    LPARAM tag = 0;
};
constexpr size_t kTopLevel = static_cast<size_t>(-1);

std::vector<BareNode> flatten(const TreeNode& top) {
    std::vector<BareNode> nodes{
        {kTopLevel, gbkToWide(top.text), top.image, static_cast<LPARAM>(top.tag)}};
    std::vector<const TreeNode*> sources{&top};
    for (size_t i = 0; i < sources.size(); ++i) {
        for (const TreeNode& child : sources[i]->children) {
            nodes.push_back(
                {i, gbkToWide(child.text), child.image, static_cast<LPARAM>(child.tag)});
            sources.push_back(&child);
        }
    }
    return nodes;
}

// Inserts the nodes, the first under `parent` after `insertAfter` and the others under their
// parents; `items` receives the new items.
void insertBare(const Control& control, const std::vector<BareNode>& nodes, HTREEITEM parent,
                HTREEITEM insertAfter, std::vector<HTREEITEM>& items) {
    items.resize(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const BareNode& node = nodes[i];
        TVINSERTSTRUCTW insert{};
        insert.hParent = node.parent == kTopLevel ? parent : items[node.parent];
        insert.hInsertAfter = node.parent == kTopLevel ? insertAfter : TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        insert.item.pszText = const_cast<wchar_t*>(node.text.c_str());
        insert.item.iImage = node.image;
        insert.item.iSelectedImage = node.image;
        insert.item.lParam = node.tag;
        items[i] = reinterpret_cast<HTREEITEM>(
            control(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    }
}

// --- Filling -----------------------------------------------------------------------------------

void fill(benchmark::State& state, BenchTreeWindow& window, const BenchProject& project) {
    // Every fill replaces the same content, as a refresh does.
    fillTreeView(window.tree(), project.opened.tree.root);
    for (auto _ : state) {
        if (fillTreeView(window.tree(), project.opened.tree.root) == nullptr) {
            state.SkipWithError("the tree could not be filled");
            break;
        }
        state.PauseTiming();
        window.settle();
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(window.tree().itemCount());
}

void fillBare(benchmark::State& state, BenchTreeWindow& window, const BenchProject& project,
              Control::Way way) {
    const std::vector<BareNode> nodes = flatten(project.opened.tree.root);
    std::vector<HTREEITEM> items;
    const Control control(window.treeWindow(), way);
    fillTreeView(window.tree(), project.opened.tree.root);
    for (auto _ : state) {
        control(TVM_DELETEITEM, 0, itemParam(TVI_ROOT));
        insertBare(control, nodes, TVI_ROOT, TVI_LAST, items);
        control(TVM_EXPAND, TVE_EXPAND, itemParam(items.front()));
        state.PauseTiming();
        window.settle();
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(window.tree().itemCount());
}

// --- A drag of a large assembly ----------------------------------------------------------------

// The assembly's item after the tree was filled; null when the fill failed.
HTREEITEM bigAssemblyItem(ProgramTree& tree, const BenchProject& project, size_t place) {
    const HTREEITEM root = fillTreeView(tree, project.opened.tree.root);
    const std::vector<HTREEITEM> items = tree.listChildren(root);
    return place < items.size() ? items[place] : nullptr;
}

// Moves the assembly one place down and back up, again and again, through the drop's own code.
// The tree is reordered in place, so the item keeps its handle.
void drag(benchmark::State& state, BenchTreeWindow& window, const BenchProject& project,
          size_t place, bool expanded) {
    ProgramTree& tree = window.tree();
    ProjectModel model = project.opened.model;
    EditHistory history;
    TreeMoves moves(tree, model, history, {});
    HTREEITEM item = bigAssemblyItem(tree, project, place);
    if (item == nullptr) {
        state.SkipWithError("no assembly to drag");
        return;
    }
    if (expanded)
        tree.expand(item);
    bool down = true;
    for (auto _ : state) {
        state.PauseTiming();
        window.settle();
        const HTREEITEM target = down ? tree.nextSibling(item) : tree.previousSibling(item);
        state.ResumeTiming();
        // Down: after the item below. Up: before the item above.
        if (!moves.drop(item, target, down)) {
            state.SkipWithError("the drop was refused");
            break;
        }
        down = !down;
    }
    // The model moved with the tree.
    const std::vector<AssemblyRecord>& assemblies = model.workingProgram().assemblies;
    const size_t now = down ? place : place + 1;
    if (now >= assemblies.size() || assemblies[now].key.id != tree.itemTag(item) ||
        tree.listChildren(item).size() != kDragSubs || tree.selectedItem() != item ||
        tree.listChildren(tree.parentItem(item))[now] != item)
        state.SkipWithError("tree and model differ after the drags");
    tree.setMayBeginDragHandler({});
    tree.setBeforeDropHandler({});
    tree.setAfterDropHandler({});
}

// Each child's place in the order a sort is to give, by the child's parameter (its index).
int CALLBACK compareByPlace(LPARAM first, LPARAM second, LPARAM table) {
    const auto& places = *reinterpret_cast<const std::vector<size_t>*>(table);
    const size_t a = places[static_cast<size_t>(first)];
    const size_t b = places[static_cast<size_t>(second)];
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The same moves with bare messages straight to the control: one sort of the root's children
// into the new order, the item selected and scrolled into view.
void moveBare(benchmark::State& state, BenchTreeWindow& window, const BenchProject& project,
              size_t place) {
    ProgramTree& tree = window.tree();
    const HTREEITEM item = bigAssemblyItem(tree, project, place);
    const HTREEITEM parent = item != nullptr ? tree.parentItem(item) : nullptr;
    const std::vector<HTREEITEM> children = tree.listChildren(parent);
    if (item == nullptr || place + 1 >= children.size()) {
        state.SkipWithError("no assembly to drag");
        return;
    }
    // The group nodes share tags, so each child gets its index as its parameter: the places
    // as they are, and with the item one place down.
    const Control control(window.treeWindow(), Control::Way::kDirect);
    std::vector<size_t> now(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        now[i] = i;
        TVITEMW record{};
        record.mask = TVIF_HANDLE | TVIF_PARAM;
        record.hItem = children[i];
        record.lParam = static_cast<LPARAM>(i);
        control(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&record));
    }
    std::vector<size_t> movedDown = now;
    std::swap(movedDown[place], movedDown[place + 1]);
    bool down = true;
    for (auto _ : state) {
        state.PauseTiming();
        window.settle();
        state.ResumeTiming();
        TVSORTCB sort{};
        sort.hParent = parent;
        sort.lpfnCompare = &compareByPlace;
        sort.lParam = reinterpret_cast<LPARAM>(down ? &movedDown : &now);
        control(TVM_SORTCHILDRENCB, FALSE, reinterpret_cast<LPARAM>(&sort));
        control(TVM_SELECTITEM, TVGN_CARET, itemParam(item));
        control(TVM_ENSUREVISIBLE, 0, itemParam(item));
        down = !down;
    }
}

// --- An undo of the automatic sort -------------------------------------------------------------

// The tree and the model after a click on the sort button: the sort recorded, the tree rebuilt.
bool sortAsTheButtonDoes(BenchTreeWindow& window, ProjectModel& model, EditHistory& history) {
    const OrderOutcome sort = decideSort(model, {}, SortKey::kNameLength);
    if (!sort.step || !applyStep(model, *sort.step, StepDirection::kForward))
        return false;
    history.record(*sort.step);
    return fillTreeView(window.tree(), refreshProgramTree(model).root) != nullptr;
}

void undoSort(benchmark::State& state, BenchTreeWindow& window, const BenchProject& project) {
    ProgramTree& tree = window.tree();
    ProjectModel model = project.opened.model;
    EditHistory history;
    if (!sortAsTheButtonDoes(window, model, history)) {
        state.SkipWithError("the sort changed nothing");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        window.settle();
        state.ResumeTiming();
        const EditStep* undone = history.undo(model);
        if (undone == nullptr || !showStep(tree, model, *undone, StepDirection::kBack)) {
            state.SkipWithError("the undo could not be shown by reordering");
            break;
        }
        state.PauseTiming();
        window.settle();
        const EditStep* redone = history.redo(model);
        if (redone == nullptr || !showStep(tree, model, *redone, StepDirection::kForward)) {
            state.SkipWithError("the redo could not be shown by reordering");
            break;
        }
        state.ResumeTiming();
    }
    // The tree shows the model's order.
    const std::vector<HTREEITEM> items = tree.listChildren(tree.firstChild(nullptr));
    const std::vector<AssemblyRecord>& assemblies = model.workingProgram().assemblies;
    for (size_t i = 0; i < assemblies.size(); ++i) {
        if (i >= items.size() || tree.itemTag(items[i]) != assemblies[i].key.id) {
            state.SkipWithError("tree and model differ after the undos");
            break;
        }
    }
}

int CALLBACK compareAscending(LPARAM first, LPARAM second, LPARAM) {
    return first < second ? -1 : (first > second ? 1 : 0);
}

int CALLBACK compareDescending(LPARAM first, LPARAM second, LPARAM) {
    return compareAscending(second, first, 0);
}

// One bare sort of the root's children, by their parameters, up and down in turn.
void sortBare(benchmark::State& state, BenchTreeWindow& window, const BenchProject& project) {
    ProgramTree& tree = window.tree();
    const HTREEITEM root = fillTreeView(tree, project.opened.tree.root);
    const Control control(window.treeWindow(), Control::Way::kDirect);
    bool ascending = true;
    for (auto _ : state) {
        state.PauseTiming();
        window.settle();
        state.ResumeTiming();
        TVSORTCB sort{};
        sort.hParent = root;
        sort.lpfnCompare = ascending ? &compareAscending : &compareDescending;
        control(TVM_SORTCHILDRENCB, FALSE, reinterpret_cast<LPARAM>(&sort));
        ascending = !ascending;
    }
}

// --- Expand all ----------------------------------------------------------------------------------

// Every node that has children, in tree order.
std::vector<HTREEITEM> parentsInTreeOrder(const ProgramTree& tree) {
    std::vector<HTREEITEM> parents;
    for (HTREEITEM item = nextInTreeOrder(tree, nullptr); item != nullptr;
         item = nextInTreeOrder(tree, item)) {
        if (tree.hasChildren(item))
            parents.push_back(item);
    }
    return parents;
}

// Each repetition starts from a fresh fill: the root open, everything else collapsed.
void expandAll(benchmark::State& state, BenchTreeWindow& window, const BenchProject& project) {
    int expanded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fillTreeView(window.tree(), project.opened.tree.root);
        window.settle();
        state.ResumeTiming();
        expanded = expandOrCollapseAll(window.tree(), ExpandAll::kExpand);
        state.PauseTiming();
        window.settle();
        state.ResumeTiming();
    }
    state.counters["expanded"] = expanded;
}

void expandBare(benchmark::State& state, BenchTreeWindow& window, const BenchProject& project) {
    const Control control(window.treeWindow(), Control::Way::kDirect);
    size_t expanded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fillTreeView(window.tree(), project.opened.tree.root);
        window.settle();
        const std::vector<HTREEITEM> parents = parentsInTreeOrder(window.tree());
        state.ResumeTiming();
        control(WM_SETREDRAW, FALSE, 0);
        for (const HTREEITEM item : parents)
            control(TVM_EXPAND, TVE_EXPAND, itemParam(item));
        control(WM_SETREDRAW, TRUE, 0);
        state.PauseTiming();
        window.settle();
        expanded = parents.size();
        state.ResumeTiming();
    }
    state.counters["expanded"] = static_cast<double>(expanded);
}

// --- Find ----------------------------------------------------------------------------------------

std::wstring wideText(const Control& control, HTREEITEM item) {
    wchar_t buffer[260] = {};
    TVITEMW record{};
    record.mask = TVIF_TEXT | TVIF_HANDLE;
    record.hItem = item;
    record.pszText = buffer;
    record.cchTextMax = 259;
    control(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record));
    return record.pszText != nullptr ? record.pszText : buffer;
}

// From the top node, the text of the last node in tree order, which no node before it holds.
void findLast(benchmark::State& state, BenchTreeWindow& window, const BenchProject& project) {
    ProgramTree& tree = window.tree();
    const HTREEITEM top = fillTreeView(tree, project.opened.tree.root);
    const HTREEITEM last = previousInTreeOrder(tree, nullptr);
    const std::wstring text = wideText(Control(window.treeWindow(), Control::Way::kDirect), last);
    if (findInTree(tree, text, top, SearchDirection::kForward).item != last) {
        state.SkipWithError("the last node's text is found before it");
        return;
    }
    window.settle();
    for (auto _ : state)
        benchmark::DoNotOptimize(findInTree(tree, text, top, SearchDirection::kForward).item);
}

// The same nodes walked in tree order with bare messages into the control, every text read
// (with whether the node has children, which tells where the walk goes next).
void walkBare(benchmark::State& state, BenchTreeWindow& window, const BenchProject& project) {
    const HTREEITEM top = fillTreeView(window.tree(), project.opened.tree.root);
    const Control control(window.treeWindow(), Control::Way::kDirect);
    const auto relative = [&](HTREEITEM item, UINT relation) {
        return reinterpret_cast<HTREEITEM>(control(TVM_GETNEXTITEM, relation, itemParam(item)));
    };
    window.settle();
    wchar_t buffer[260] = {};
    size_t units = 0;
    for (auto _ : state) {
        for (HTREEITEM item = top; item != nullptr;) {
            TVITEMW record{};
            record.mask = TVIF_TEXT | TVIF_HANDLE | TVIF_CHILDREN;
            record.hItem = item;
            record.pszText = buffer;
            record.cchTextMax = 259;
            control(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record));
            units += wcslen(record.pszText);
            // The first child, else the next sibling of the node or of its nearest ancestor.
            HTREEITEM next = record.cChildren != 0 ? relative(item, TVGN_CHILD) : nullptr;
            for (HTREEITEM at = item; next == nullptr && at != nullptr;) {
                next = relative(at, TVGN_NEXT);
                if (next == nullptr)
                    at = relative(at, TVGN_PARENT);
            }
            item = next;
        }
    }
    benchmark::DoNotOptimize(units);
}

// --- The program -------------------------------------------------------------------------------

struct Comparison {
    std::string what;
    std::string measured;
    std::string baseline;
    double goalRatio = 0;  // 0: no goal for the ratio
    double goalMs = 0;     // 0: no goal for the time
};

void printSummary(const RatioReporter& reporter, const std::vector<Comparison>& comparisons) {
    if (!reporter.anyMeasured())
        return;
    std::printf("\nRatios of wall times: median of the repetitions (and of the fastest ones)\n");
    for (const Comparison& c : comparisons) {
        const auto measured = reporter.milliseconds(c.measured);
        const auto baseline = reporter.milliseconds(c.baseline);
        if (!measured || !baseline)
            continue;  // left out by a filter, or failed (the table above says why)
        const double ratio = measured->median / baseline->median;
        std::printf("  %s\n      %.2f ms / %.2f ms = %.2fx (%.2f ms / %.2f ms = %.2fx)",
                    c.what.c_str(), measured->median, baseline->median, ratio, measured->fastest,
                    baseline->fastest, measured->fastest / baseline->fastest);
        if (c.goalRatio > 0)
            std::printf("  goal <= %.1fx: %s", c.goalRatio,
                        ratio <= c.goalRatio ? "met" : "MISSED");
        if (c.goalMs > 0)
            std::printf("  goal < %.0f ms: %s", c.goalMs,
                        measured->median < c.goalMs ? "met" : "MISSED");
        std::printf("\n");
    }
}

// Repeated nine times, in an order mixed at random, unless the command line says otherwise:
// the machine is shared, and neighbours in time see the same load.
std::vector<char*> withDefaultFlags(int argc, char** argv, std::vector<std::string>& storage) {
    const auto given = [&](const char* flag) {
        for (int i = 1; i < argc; ++i)
            if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
                return true;
        return false;
    };
    storage.clear();
    if (!given("--benchmark_repetitions"))
        storage.push_back("--benchmark_repetitions=9");
    if (!given("--benchmark_enable_random_interleaving"))
        storage.push_back("--benchmark_enable_random_interleaving=true");
    if (!given("--benchmark_report_aggregates_only") &&
        !given("--benchmark_display_aggregates_only"))
        storage.push_back("--benchmark_display_aggregates_only=true");
    std::vector<char*> args(argv, argv + argc);
    for (std::string& flag : storage)
        args.push_back(flag.data());
    return args;
}

int run(int argc, char** argv) {
    BenchTreeWindow window;
    if (!window.valid()) {
        std::fprintf(stderr, "no tree window\n");
        return 1;
    }

    std::vector<BenchProject> fills = pickCorpusProjects(RAMULET_SHARED_DIR "/corpus");
    if (fills.empty())
        std::fprintf(stderr, "no corpus file opened from %s\n", RAMULET_SHARED_DIR "/corpus");
    fills.push_back(syntheticProject("synthetic project", {1000, 19, 0, 0}));
    // The assembly in the middle of a project as large as the largest real trees: the control
    // looks items up among all of its items, so the size of the whole tree counts.
    const size_t dragAt = 175;
    const BenchProject dragProject =
        syntheticProject("assembly with 1,000 subs among 350 items", {351, 16, dragAt, kDragSubs});
    const BenchProject sortProject = syntheticProject("3,000 items", {kSortItems, 3, 0, 0});

    std::vector<Comparison> comparisons;
    const auto add = [](const std::string& name, auto&& body) {
        return benchmark::RegisterBenchmark(name.c_str(), std::forward<decltype(body)>(body))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->ComputeStatistics("fastest", &fastest);
    };
    for (size_t i = 0; i < fills.size(); ++i) {
        const BenchProject& p = fills[i];
        const std::string key = std::to_string(i + 1);
        add("fill/" + key, [&window, &p](benchmark::State& s) { fill(s, window, p); });
        add("bare_send/" + key,
            [&window, &p](benchmark::State& s) { fillBare(s, window, p, Control::Way::kSend); });
        add("bare_direct/" + key,
            [&window, &p](benchmark::State& s) { fillBare(s, window, p, Control::Way::kDirect); });
        const std::string what =
            "fill, " + p.label + " (" + std::to_string(p.nodeCount) + " nodes)";
        comparisons.push_back({what + " / bare SendMessageW loop", "fill/" + key,
                               "bare_send/" + key, kFillGoalRatio, 0});
        comparisons.push_back({what + " / bare loop into the control", "fill/" + key,
                               "bare_direct/" + key, kFillGoalRatio, 0});
    }
    add("drag/collapsed",
        [&](benchmark::State& s) { drag(s, window, dragProject, dragAt, false); });
    add("drag/expanded", [&](benchmark::State& s) { drag(s, window, dragProject, dragAt, true); });
    add("bare_move/collapsed",
        [&](benchmark::State& s) { moveBare(s, window, dragProject, dragAt); });
    comparisons.push_back(
        {"drag of an assembly with 1,000 subs / one bare reorder of the root's children",
         "drag/collapsed", "bare_move/collapsed", 0, kDragGoalMs});
    comparisons.push_back({"the same, expanded / bare reorder (collapsed)", "drag/expanded",
                           "bare_move/collapsed", 0, kDragGoalMs});
    // Expand all on the real file with the most nodes; find on the synthetic project.
    const BenchProject* mostNodes = nullptr;
    for (size_t i = 0; i + 1 < fills.size(); ++i) {
        if (mostNodes == nullptr || fills[i].nodeCount > mostNodes->nodeCount)
            mostNodes = &fills[i];
    }
    if (mostNodes != nullptr) {
        const BenchProject& p = *mostNodes;
        add("expand_all", [&window, &p](benchmark::State& s) { expandAll(s, window, p); });
        add("bare_expand", [&window, &p](benchmark::State& s) { expandBare(s, window, p); });
        comparisons.push_back({"expand all, " + p.label + " (" + std::to_string(p.nodeCount) +
                                   " nodes) / bare TVM_EXPAND loop, redraw off",
                               "expand_all", "bare_expand", kExpandAllGoalRatio, 0});
    }
    const BenchProject& findProject = fills.back();
    add("find_last", [&](benchmark::State& s) { findLast(s, window, findProject); });
    add("bare_walk", [&](benchmark::State& s) { walkBare(s, window, findProject); });
    comparisons.push_back({"find from the top to the last node, " + findProject.label + " (" +
                               std::to_string(findProject.nodeCount) +
                               " nodes) / bare walk reading every text",
                           "find_last", "bare_walk", kFindGoalRatio, 0});
    add("undo_sort/3000", [&](benchmark::State& s) { undoSort(s, window, sortProject); });
    add("bare_sort/3000", [&](benchmark::State& s) { sortBare(s, window, sortProject); });
    comparisons.push_back({"undo of a sort of 3,000 items / one bare sort into the control",
                           "undo_sort/3000", "bare_sort/3000", 0, kUndoGoalMs});

    std::printf("inputs:\n");
    for (size_t i = 0; i < fills.size(); ++i)
        std::printf("  %zu: %s, %zu nodes\n", i + 1, fills[i].label.c_str(), fills[i].nodeCount);
    std::printf("  drag: %s, %zu nodes\n", dragProject.label.c_str(), dragProject.nodeCount);
    std::printf("  undo: %s, %zu nodes\n", sortProject.label.c_str(), sortProject.nodeCount);
    std::fflush(stdout);

    std::vector<std::string> storage;
    std::vector<char*> args = withDefaultFlags(argc, argv, storage);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printSummary(reporter, comparisons);
    return 0;
}

}  // namespace
}  // namespace ramulet::bench

int main(int argc, char** argv) {
    return ramulet::bench::run(argc, argv);
}
