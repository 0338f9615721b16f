#include "ratio_report.h"

namespace ramulet::bench {

namespace {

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

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred)
            continue;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !median)
            continue;
        Time& time = times_[run.run_name.function_name];
        // Once repeated, the median stands for the benchmark; single runs only until then.
        if (time.median && !median)
            continue;
        time = {toMilliseconds(run.GetAdjustedRealTime(), run.time_unit), median};
    }
    ConsoleReporter::ReportRuns(runs);
}

std::optional<double> RatioReporter::milliseconds(const std::string& name) const {
    const auto found = times_.find(name);
    if (found == times_.end())
        return std::nullopt;
    return found->second.milliseconds;
}

}  // namespace ramulet::bench
