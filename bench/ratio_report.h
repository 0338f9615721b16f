// A console reporter that also keeps each benchmark's wall time, so that the program can print
// the ratios of the runs it made side by side once they are all done.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>

namespace ramulet::bench {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // The wall time of a benchmark in milliseconds: the median when it was repeated. None when
    // it did not run or failed.
    std::optional<double> milliseconds(const std::string& name) const;
    bool anyMeasured() const { return !times_.empty(); }

  private:
    struct Time {
        double milliseconds = 0;
        bool median = false;
    };
    std::map<std::string, Time> times_;
};

}  // namespace ramulet::bench
