// A console reporter that also keeps the median time per iteration of each benchmark, so a bench program
// can print its figure beside the reference it measured in the same run: wall time, and CPU time for figures that
// should not depend on what else the machine runs. A benchmark with arguments is named with them: "BM_Name/0".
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
      const std::string name = run.run_name.function_name + (args.empty() ? "" : "/" + args);
      m_medians[name] = run.GetAdjustedRealTime();
      m_cpuMedians[name] = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Median(const std::string& name) const { return Find(m_medians, name); }
  double CpuMedian(const std::string& name) const { return Find(m_cpuMedians, name); }

 private:
  static double Find(const std::map<std::string, double>& medians, const std::string& name) {
    auto found = medians.find(name);
    return found != medians.end() ? found->second : 0.0;
  }
  std::map<std::string, double> m_medians, m_cpuMedians;
};
