// A console reporter that also keeps the median time per iteration of each benchmark, so a bench program
// can print its figure beside the reference it measured in the same run. A benchmark with arguments is
// named with them: "BM_Name/0".
#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class bnMedianRecorder : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name != "median") continue;
      // A benchmark with arguments is found by its name and its arguments: "BM_Name/0".
      const std::string& args = run.run_name.args;
      m_medians[run.run_name.function_name + (args.empty() ? "" : "/" + args)] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Median(const std::string& name) const {
    auto found = m_medians.find(name);
    return found != m_medians.end() ? found->second : 0.0;
  }

 private:
  std::map<std::string, double> m_medians;
};
