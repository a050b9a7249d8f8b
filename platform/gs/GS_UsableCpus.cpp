/*
 * Works out how many threads can truly run at once: the count from the affinity mask, lowered to
 * the control group's CPU quota. Count asks FromAffinity first, then FromControlGroup, which finds
 * the process's group in /proc/self/cgroup and climbs from it to the root, handing the text of the
 * quota files to FromCpuMax or FromCfs. On the quota side 0 means "no quota", so missing files,
 * malformed text and unlimited groups all drop out the same way. Nothing is cached, so a call
 * reads the files again.
 */
#include "platform/gs/GS_UsableCpus.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace platform::gs {

namespace {

// A whole positive number, or -1.
long long Number(const std::string& text) {
  std::istringstream in(text);
  long long value = -1;
  // Text after the leading number is ignored, such as the newline that ends these files.
  if (!(in >> value) || value <= 0) return -1;
  return value;
}

// Rounds up, so part of a CPU counts as a whole one: 150000 over 100000 gives (150000 + 99999) /
// 100000 = 2. Number's -1 ends as 0 here, and the cap of 65536 keeps the cast within int.
int CeilRatio(long long quota, long long period) {
  if (quota <= 0 || period <= 0) return 0;
  const long long cpus = (quota + period - 1) / period;
  return static_cast<int>(std::min<long long>(cpus, 1 << 16));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The process's control group path for cgroup v2 ("0::/path") or for v1's "cpu" controller.
std::string GroupPath(bool v2) {
  std::istringstream lines(ReadFile("/proc/self/cgroup"));
  std::string line;
  while (std::getline(lines, line)) {
    // A line reads "id:controllers:path"; only the first two colons split it, so a colon inside
    // the path survives.
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    if (v2 && line.compare(0, first, "0") == 0 && controllers.empty()) return path;
    if (!v2) {
      std::istringstream names(controllers);
      std::string name;
      while (std::getline(names, name, ',')) {
        // Whole names are compared: in "cpu,cpuacct" the first matches, while "cpuset" alone does
        // not.
        if (name == "cpu") return path;
      }
    }
  }
  return {};
}

}  // namespace

int GS_UsableCpus::FromAffinity() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int GS_UsableCpus::FromCpuMax(const std::string& cpuMax) {
  std::istringstream in(cpuMax);
  std::string quota;
  std::string period;
  if (!(in >> quota >> period) || quota == "max") return 0;
  return CeilRatio(Number(quota), Number(period));
}

int GS_UsableCpus::FromCfs(const std::string& quota, const std::string& period) {
  return CeilRatio(Number(quota), Number(period));
}

int GS_UsableCpus::FromControlGroup() {
  // Each group from the process's own up to the root may set a quota: the smallest holds.
  int smallest = 0;
  // 0 stands for "no quota yet", so it must not take part in the minimum.
  const auto take = [&smallest](int cpus) {
    if (cpus > 0) smallest = smallest == 0 ? cpus : std::min(smallest, cpus);
  };
  for (const bool v2 : {true, false}) {
    std::string path = GroupPath(v2);
    if (path.empty() || path[0] != '/') continue;
    const std::string root = v2 ? "/sys/fs/cgroup" : "/sys/fs/cgroup/cpu";
    for (;;) {
      const std::string folder = root + (path == "/" ? "" : path);
      if (v2) {
        take(FromCpuMax(ReadFile(folder + "/cpu.max")));
      } else {
        take(FromCfs(ReadFile(folder + "/cpu.cfs_quota_us"), ReadFile(folder + "/cpu.cfs_period_us")));
      }
      if (path == "/") break;
      const std::size_t slash = path.rfind('/');
      // "/a/b" becomes "/a", then "/". The slash at position 0 needs its own case: substr would
      // give an empty path, and the loop ends only at "/".
      path = slash == 0 ? "/" : path.substr(0, slash);
    }
  }
  return smallest;
}

int GS_UsableCpus::Count() {
  int cpus = FromAffinity();
  const int quota = FromControlGroup();
  if (quota > 0) cpus = std::min(cpus, quota);
  return std::max(cpus, 1);
}

}  // namespace platform::gs
