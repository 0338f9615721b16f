// Load + refresh + save of a large synthetic project and of the largest real file, each beside a
// memcpy of the same bytes.
//
// Every iteration times the memcpy and then the whole pipeline on the thread's own CPU clock, so
// both figures come from the same moment of a shared, noisy machine; the ratio printed at the end
// is the median pipeline time over the median memcpy time of one run. Such a memcpy finds its
// bytes wherever the pipeline left the caches; a memcpy repeated in a loop of its own keeps them
// in the nearest cache and is faster, so the summary gives the ratio to that one as well. The
// refresh alone (what the refresh button does on a loaded project) and the sort of the 1,350
// constants of the corpus file that shows the most (the resource section written anew) are timed
// the same way.
//
//   load_benchmark                          runs the benchmarks and prints the ratios
//   load_benchmark --write-synthetic=OUT.e  writes the synthetic project to a file and exits
//                                           (for measuring a whole process on it)
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "container/atomic_file.h"
#include "fixtures/fixture_builder.h"
#include "fixtures/resource_records.h"
#include "fixtures/sample_project.h"
#include "tree/open_project.h"
#include "tree/order/order_engine.h"

namespace ramulet {
namespace {

// Thousands of assemblies, tens of thousands of subs, tens of MB of pictures.
Bytes largeSyntheticProject() {
    ProjectModel m = sampleProjectModel();
    ProgramSection& p = m.workingProgram();
    const AssemblyRecord assemblyTemplate = p.assemblies[1];
    const SubRecord subTemplate = p.subs[1];
    p.assemblies.clear();
    p.subs.clear();
    for (uint32_t a = 0; a < 3000; ++a) {
        AssemblyRecord assembly = assemblyTemplate;
        assembly.key.id = 0x09000000u | a;
        assembly.name = "assembly_" + std::to_string(a * 7919 % 3000);
        // The author's order of the subs: the reverse of the table's.
        assembly.idList.clear();
        for (uint32_t s = 10; s-- > 0;)
            assembly.idList.push_back(static_cast<int32_t>(0x04000000u | (a * 10 + s)));
        p.assemblies.push_back(assembly);
        for (uint32_t s = 0; s < 10; ++s) {
            SubRecord sub = subTemplate;
            sub.key.id = 0x04000000u | (a * 10 + s);
            sub.ownerId = assembly.key.id;
            sub.name = "sub_" + std::to_string(s);
            sub.body.edit().blocks[0] = Bytes(200, 0x90);
            p.subs.push_back(sub);
        }
    }
    ResourceSection& r = m.workingResources();
    for (uint32_t i = 0; i < 300; ++i) {
        r.constants.push_back(
            fixtureConstant({.key = {0x28000000u | i},
                             .name = "picture_" + std::to_string(i),
                             .data = Bytes(100 * 1024, static_cast<uint8_t>(i))}));
    }
    return buildFixtureFile({
        {kUserInfoKey, "user", writeUserInfoPayload(m.userInfo)},
        {kSystemInfoKey, "system", writeSystemInfoPayload(m.systemInfo)},
        {kProgramSectionKey, "program", writeProgramSection(p, {})},
        {kResourceSectionKey, "resources", writeResourceSectionPayload(r)},
        {kItemMarkKey, "marks", writeItemMarkPayload(m.itemMarks)},
    });
}

// The largest file of the corpus (4.1 MB): many subs, most of them kept apart by the mark
// table, and close to 3 MB of pictures.
Bytes largestRealFile() {
    std::ifstream in(RAMULET_SHARED_DIR "/corpus/97a17ae005f6.e", std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The corpus file whose constant table shows the most constants (1,350).
Bytes mostConstantsFile() {
    std::ifstream in(RAMULET_SHARED_DIR "/corpus/5d347c1187d0.ec", std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const Bytes& synthetic() {
    static const Bytes bytes = largeSyntheticProject();
    return bytes;
}

const Bytes& real() {
    static const Bytes bytes = largestRealFile();
    return bytes;
}

const Bytes& mostConstants() {
    static const Bytes bytes = mostConstantsFile();
    return bytes;
}

// CPU time of this thread, in milliseconds: other processes on the machine do not count.
double threadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 != 0 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Median times of the last run of each benchmark, for the summary after all of them.
struct Summary {
    size_t bytes = 0;
    double memcpyMs = 0;
    double workMs = 0;
    std::vector<std::pair<std::string, double>> parts;  // (what, median ms)
};
std::map<std::string, Summary> summaries;
// Median time of a memcpy repeated in a loop of its own, by input size.
std::map<size_t, double> loopMemcpyMs;

// Times `work` beside a memcpy of `file` in every iteration; `work` adds the times of its
// parts to `parts`, in the order of `partNames`.
template <class Work>
void sideBySide(benchmark::State& state, const std::string& name, const Bytes& file,
                const std::vector<std::string>& partNames, Work work) {
    if (file.empty()) {
        state.SkipWithError("no input file");
        return;
    }
    Bytes copy(file.size());
    std::vector<double> copyTimes, workTimes;
    std::vector<std::vector<double>> partTimes(partNames.size());
    for (auto _ : state) {
        const double t0 = threadMilliseconds();
        std::memcpy(copy.data(), file.data(), file.size());
        benchmark::ClobberMemory();
        const double t1 = threadMilliseconds();
        std::vector<double> parts;
        work(parts);
        const double t2 = threadMilliseconds();
        copyTimes.push_back(t1 - t0);
        workTimes.push_back(t2 - t1);
        for (size_t i = 0; i < parts.size() && i < partTimes.size(); ++i)
            partTimes[i].push_back(parts[i]);
    }
    Summary summary{file.size(), median(copyTimes), median(workTimes), {}};
    for (size_t i = 0; i < partNames.size(); ++i)
        summary.parts.emplace_back(partNames[i], median(partTimes[i]));
    state.counters["memcpy_ms"] = summary.memcpyMs;
    state.counters["work_ms"] = summary.workMs;
    state.counters["x_memcpy"] = summary.memcpyMs > 0 ? summary.workMs / summary.memcpyMs : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
    summaries[name] = std::move(summary);
}

// Open (split, load, first refresh), then save, then let everything go: what a user's open
// and save of the file costs.
void loadRefreshSave(benchmark::State& state, const std::string& name, const Bytes& file) {
    sideBySide(state, name, file, {"open", "save"}, [&](std::vector<double>& parts) {
        const double t0 = threadMilliseconds();
        OpenedProject opened = openProjectBytes(file);
        const double t1 = threadMilliseconds();
        Bytes saved = buildSavedFile(opened.container, opened.model);
        const double t2 = threadMilliseconds();
        benchmark::DoNotOptimize(opened.tree);
        benchmark::DoNotOptimize(saved);
        parts = {t1 - t0, t2 - t1};
    });
}

void BM_SyntheticLoadRefreshSave(benchmark::State& s) {
    loadRefreshSave(s, "synthetic project, load + refresh + save", synthetic());
}
void BM_LargestRealLoadRefreshSave(benchmark::State& s) {
    loadRefreshSave(s, "largest real file, load + refresh + save", real());
}

// The refresh button on the loaded synthetic project: set apart (nothing new) and rebuild the
// tree content.
void BM_SyntheticRefresh(benchmark::State& state) {
    OpenedProject opened = openProjectBytes(synthetic());
    sideBySide(state, "synthetic project, refresh alone", synthetic(), {},
               [&](std::vector<double>&) {
                   ProgramTreeContent tree = refreshProgramTree(opened.model);
                   benchmark::DoNotOptimize(tree);
               });
}

// Open, the constants sorted by name as the context menu's 按名称排序 on 常量表 sorts them (the
// order engine's decision, carried out on the model), then save: the resource section is written
// anew with every offset computed for the new order.
void BM_MostConstantsLoadSortSave(benchmark::State& state) {
    sideBySide(
        state, "most constants (1,350), load + sort the constants + save", mostConstants(),
        {"open", "sort", "save"}, [&](std::vector<double>& parts) {
            const double t0 = threadMilliseconds();
            OpenedProject opened = openProjectBytes(mostConstants());
            const double t1 = threadMilliseconds();
            const OrderOutcome sort =
                decideSort(opened.model, {OrderScope::Kind::kConstants, 0}, SortKey::kName);
            if (!sort.step || !applyStep(opened.model, *sort.step, StepDirection::kForward)) {
                state.SkipWithError("the constants did not sort");
                return;
            }
            const double t2 = threadMilliseconds();
            Bytes saved = buildSavedFile(opened.container, opened.model);
            const double t3 = threadMilliseconds();
            benchmark::DoNotOptimize(saved);
            parts = {t1 - t0, t2 - t1, t3 - t2};
        });
}

// A memcpy of the input and nothing else, again and again.
void memcpyInALoop(benchmark::State& state, const Bytes& file) {
    Bytes copy(file.size());
    std::vector<double> times;
    for (auto _ : state) {
        const double t0 = threadMilliseconds();
        std::memcpy(copy.data(), file.data(), file.size());
        benchmark::ClobberMemory();
        times.push_back(threadMilliseconds() - t0);
    }
    state.counters["memcpy_ms"] = median(times);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
    loopMemcpyMs[file.size()] = median(times);
}

void BM_SyntheticMemcpyInALoop(benchmark::State& s) {
    memcpyInALoop(s, synthetic());
}
void BM_LargestRealMemcpyInALoop(benchmark::State& s) {
    memcpyInALoop(s, real());
}
void BM_MostConstantsMemcpyInALoop(benchmark::State& s) {
    memcpyInALoop(s, mostConstants());
}

// Building the tree content alone, subs in the author's order (idList) beside the same model
// with every idList empty (subs in table order).
void buildTree(benchmark::State& state, bool withIdLists) {
    SplitResult split = splitSections(synthetic());
    ProjectModel model = ProjectModel::initial();
    loadProject(model, split.container);
    refreshProgramTree(model);
    if (!withIdLists) {
        for (AssemblyRecord& a : model.workingProgram().assemblies)
            a.idList.clear();
    }
    for (auto _ : state) {
        ProgramTreeContent tree = buildProgramTree(model);
        benchmark::DoNotOptimize(tree);
    }
}
void BM_SyntheticTreeAuthorsOrder(benchmark::State& s) {
    buildTree(s, true);
}
void BM_SyntheticTreeTableOrder(benchmark::State& s) {
    buildTree(s, false);
}

BENCHMARK(BM_SyntheticLoadRefreshSave)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SyntheticMemcpyInALoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargestRealLoadRefreshSave)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LargestRealMemcpyInALoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyntheticRefresh)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MostConstantsLoadSortSave)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MostConstantsMemcpyInALoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyntheticTreeAuthorsOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyntheticTreeTableOrder)->Unit(benchmark::kMillisecond);

void printSummaries() {
    std::printf("\nmedian CPU time of the thread, each beside a memcpy of the same bytes:\n");
    for (const auto& [name, s] : summaries) {
        std::printf("  %s (%.1f MB): %.2f ms, memcpy %.3f ms, ratio %.1fx", name.c_str(),
                    static_cast<double>(s.bytes) / 1e6, s.workMs, s.memcpyMs,
                    s.memcpyMs > 0 ? s.workMs / s.memcpyMs : 0.0);
        for (const auto& [part, ms] : s.parts)
            std::printf(", %s %.2f ms", part.c_str(), ms);
        const auto loop = loopMemcpyMs.find(s.bytes);
        if (loop != loopMemcpyMs.end() && loop->second > 0) {
            std::printf("; memcpy in a loop of its own %.3f ms, ratio %.1fx", loop->second,
                        s.workMs / loop->second);
        }
        std::printf("\n");
    }
}

int writeSynthetic(const char* path) {
    const WriteFailure failure = writeFileAtomically(path, synthetic());
    if (failure) {
        std::fprintf(stderr, "load_benchmark: %s: %s\n", path, failure.reason.c_str());
        return 1;
    }
    std::printf("wrote %s (%zu bytes)\n", path, synthetic().size());
    return 0;
}

}  // namespace
}  // namespace ramulet

int main(int argc, char** argv) {
    constexpr std::string_view kWriteOption = "--write-synthetic=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with(kWriteOption))
            return ramulet::writeSynthetic(argv[i] + kWriteOption.size());
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ramulet::printSummaries();
    return 0;
}
