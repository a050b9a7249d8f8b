// How many CPUs the process may draw on: those its affinity mask allows, cut down to its CPU quota when its
// control group sets one. The machine's core count overstates it wherever the process is pinned or limited, and
// helper threads beyond it only take turns with the caller.
#pragma once

#include <string>

namespace platform::gs {

class GS_UsableCpus {
 public:
  // At least 1.
  static int Count();
  // CPUs in the calling thread's affinity mask (the machine's core count when it cannot be read; at least 1).
  static int FromAffinity();
  // Whole CPUs a control group's quota gives, rounded up, or 0 without a quota. `cpuMax` is the text of a cgroup
  // v2 "cpu.max" file ("max 100000" or "<quota> <period>").
  static int FromCpuMax(const std::string& cpuMax);
  // The same from cgroup v1's "cpu.cfs_quota_us" and "cpu.cfs_period_us" (a quota of -1 is none).
  static int FromCfs(const std::string& quota, const std::string& period);
  // The quota of the process's own control group, or 0 when none is found.
  static int FromControlGroup();
};

}  // namespace platform::gs
