// A console reporter that also keeps each benchmark's wall time, so that the program can print
// the ratios of the runs it made side by side once they are all done.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ramulet::bench {

// The statistic that keeps the fastest repetition: on a shared machine the run that was
// disturbed least.
double fastest(const std::vector<double>& times);

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;

    struct Times {
        double median = 0;   // ms; the median of the repetitions, or the one run
        double fastest = 0;  // ms; the fastest repetition, or the one run
    };
    // None when the benchmark did not run or failed.
    std::optional<Times> milliseconds(const std::string& name) const;
    bool anyMeasured() const { return !times_.empty(); }

  private:
    struct Kept {
        Times times;
        bool repeated = false;  // the aggregates have come
    };
    std::map<std::string, Kept> times_;
};

}  // namespace ramulet::bench
