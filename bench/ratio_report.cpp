/*
 * Converts each benchmark run's adjusted real time to milliseconds and keeps it by function name,
 * so the median and fastest aggregates can be looked up after the console has printed its table.
 * Iteration runs fill both values until an aggregate arrives. From then on, only the matching
 * aggregate overwrites its own value. Runs with errors are skipped, so a failed benchmark has no
 * entry.
 */
#include "ratio_report.h"

#include <algorithm>

namespace ramulet::bench {

namespace {

// A unit outside the four cases falls through and is returned unchanged. For example, 2,500,000 ns
// becomes 2,500,000 / 1e6 = 2.5 ms.
double toMilliseconds(double time, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond:
            return time / 1e6;
        case benchmark::kMicrosecond:
            return time / 1e3;
        case benchmark::kMillisecond:
            return time;
        case benchmark::kSecond:
            return time * 1e3;
    }
    return time;
}

}  // namespace

double fastest(const std::vector<double>& times) {
    return times.empty() ? 0 : *std::min_element(times.begin(), times.end());
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred)
            continue;
        Kept& kept = times_[run.run_name.function_name];
        const double ms = toMilliseconds(run.GetAdjustedRealTime(), run.time_unit);
        if (run.run_type == Run::RT_Iteration) {
            // A single run stands for the benchmark until its aggregates come.
            if (!kept.repeated)
                kept.times = {ms, ms};
        } else if (run.aggregate_name == "median") {
            kept.times.median = ms;
            kept.repeated = true;
        } else if (run.aggregate_name == "fastest") {
            kept.times.fastest = ms;
            kept.repeated = true;
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

std::optional<RatioReporter::Times> RatioReporter::milliseconds(const std::string& name) const {
    const auto found = times_.find(name);
    if (found == times_.end())
        return std::nullopt;
    return found->second.times;
}

}  // namespace ramulet::bench
