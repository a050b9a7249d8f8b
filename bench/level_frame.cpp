// A headless frame of the sample level as the game plays it: the game program boots from the sample disc,
// loads the level and runs it headless with its sound mixed to a file (the level's update with its creatures,
// the render, the GS and the display read-out, the sound driver's mix). The picture of every display refresh
// is hashed and printed on its own line; a game frame (30 a second) spans two refreshes, so the time between
// every second hash line, once the level runs, is one frame of the host. Runs it with one drawing thread
// ("ROBOTS_DRAW_THREADS=1") and with a drawing helper per CPU the process may use, and prints the median and the
// worst frame of each beside the console's 33.4 ms frame, as ratios; and the CPU time the game took over the timed
// frames, all its threads together, a frame: on a machine shared with other work the wall time says as much about
// the others as about the game, the CPU time less so (it shows what helpers waiting for work cost too). The CPU time
// of the game's main thread alone is printed too: with helpers it bounds the frame from below, whatever else the
// machine runs, and shows what the main thread still does itself (or waits for, drawing bands meanwhile).
#include "bench/BN_GameRefreshes.h"
#include "bench/BN_MedianRecorder.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The console's frame at 30 frames a second.
constexpr double kConsoleFrameMilliseconds = 33.4;
// Display refreshes: the boot screen, the loading and the fade-in take the first ones; the level's frames
// are timed after them.
constexpr int kRefreshes = 1200;
constexpr int kFirstTimedRefresh = 400;
constexpr int kRefreshesPerFrame = 2;

// The CPU time process `pid` has taken so far, all its threads (with `mainThread`, its main thread alone), in
// milliseconds (-1 when it cannot be read).
double ProcessCpuMilliseconds(long pid, bool mainThread = false) {
  const std::string process = "/proc/" + std::to_string(pid);
  std::ifstream in(mainThread ? process + "/task/" + std::to_string(pid) + "/stat" : process + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The fields after the command's name, which is in brackets and may hold spaces: utime and stime are the 12th
  // and 13th of them.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  for (int k = 0; k < 11; ++k) fields >> field;
  unsigned long long user = 0, system = 0;
  if (!(fields >> user >> system)) return -1;
  return static_cast<double>(user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The CPU time a timed frame took, by the threads it was drawn with (0: a helper per CPU), one figure a run: all the
// game's threads, or (`mainThread`) its main thread alone.
std::vector<double>& CpuPerFrame(int threads, bool mainThread = false) {
  static std::vector<double> figures[2][2];
  return figures[mainThread ? 1 : 0][threads > 0 ? 1 : 0];
}

// The host time of each game frame of one run of the game, in milliseconds, drawing with `threads` threads (0: a
// helper per CPU).
std::vector<double> RunGame(int threads) {
  const std::string audio = "/tmp/robots-bench-level-" + std::to_string(getpid()) + ".wav";
  const std::string drawing =
      threads > 0 ? "env ROBOTS_DRAW_THREADS=" + std::to_string(threads) + " " : std::string("env -u ROBOTS_DRAW_THREADS ");
  // The hash lines leave the game line by line, so that each is read when its refresh is shown.
  // The shell names its process first; env and stdbuf become the game in the same process.
  const std::string command = "echo process $$; exec " + drawing + "stdbuf -oL '" + ROBOTS_GAME_PROGRAM +
                              "' --no-intro --headless --frames " + std::to_string(kRefreshes) +
                              " --frame-hash --audio-out '" + audio + "' 2>/dev/null";
  std::vector<double> frames;
  long pid = -1;
  double cpuFirst = -1, cpuLast = -1, mainFirst = -1, mainLast = -1;
  std::size_t cpuLastRefresh = 0;
  const auto refreshes = bnGameRefreshTimes(
      command,
      [&](const char* line) {
        if (pid < 0) std::sscanf(line, "process %ld", &pid);
      },
      [&](std::size_t shown) {
        if (shown == kFirstTimedRefresh) {
          cpuFirst = ProcessCpuMilliseconds(pid);
          mainFirst = ProcessCpuMilliseconds(pid, true);
        }
        // The last refresh is read before the game ends, while its process can still be read.
        if (shown > kFirstTimedRefresh && (shown - kFirstTimedRefresh) % kRefreshesPerFrame == 0) {
          cpuLast = ProcessCpuMilliseconds(pid);
          mainLast = ProcessCpuMilliseconds(pid, true);
          cpuLastRefresh = shown;
        }
      });
  std::filesystem::remove(audio);
  if (cpuFirst >= 0 && cpuLast >= cpuFirst && cpuLastRefresh > kFirstTimedRefresh) {
    const double timedFrames = static_cast<double>(cpuLastRefresh - kFirstTimedRefresh) / kRefreshesPerFrame;
    CpuPerFrame(threads).push_back((cpuLast - cpuFirst) / timedFrames);
    if (mainFirst >= 0 && mainLast >= mainFirst)
      CpuPerFrame(threads, true).push_back((mainLast - mainFirst) / timedFrames);
  }
  for (std::size_t i = kFirstTimedRefresh + kRefreshesPerFrame; i < refreshes.size(); i += kRefreshesPerFrame) {
    const auto span = refreshes[i] - refreshes[i - kRefreshesPerFrame];
    frames.push_back(std::chrono::duration<double, std::milli>(span).count());
  }
  return frames;
}

// The frames timed, by the threads they were drawn with.
std::vector<double>& Frames(int threads) {
  static std::vector<double> frames[2];
  return frames[threads > 0 ? 1 : 0];
}

// Each iteration is one game frame of a run, timed as the run saw it; the argument is the drawing threads (0: a
// helper per CPU).
void BM_LevelFrame(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  std::vector<double> frames = RunGame(threads);
  if (frames.empty()) {
    state.SkipWithError("the game did not run");
    return;
  }
  std::size_t next = 0;
  for (auto _ : state) {
    state.SetIterationTime(frames[next] / 1000.0);
    next = (next + 1) % frames.size();
  }
  Frames(threads).insert(Frames(threads).end(), frames.begin(), frames.end());
}

BENCHMARK(BM_LevelFrame)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations((kRefreshes - kFirstTimedRefresh) / kRefreshesPerFrame - 1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  std::printf("\nA headless frame of the sample level (update, render, GS, sound mix), over 3 runs each, beside the "
              "console's %.1f ms frame:\n",
              kConsoleFrameMilliseconds);
  bool ran = true;
  for (const int threads : {1, 0}) {
    std::vector<double> frames = Frames(threads);
    const char* label = threads > 0 ? "one drawing thread" : "a helper per CPU";
    if (frames.empty()) {
      std::printf("  %s: the game did not run, no frame timed\n", label);
      ran = false;
      continue;
    }
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2];
    const double worst = frames.back();
    std::printf("  %s (%zu frames): median %.3f ms, ratio %.2f (%.1f times inside); worst %.3f ms, ratio %.2f\n", label,
                frames.size(), median, median / kConsoleFrameMilliseconds, kConsoleFrameMilliseconds / median, worst,
                worst / kConsoleFrameMilliseconds);
    std::vector<double> cpu = CpuPerFrame(threads);
    if (!cpu.empty()) {
      std::sort(cpu.begin(), cpu.end());
      std::printf("    CPU time a frame on average, all threads (median of %zu runs): %.3f ms, ratio %.2f\n", cpu.size(),
                  cpu[cpu.size() / 2], cpu[cpu.size() / 2] / kConsoleFrameMilliseconds);
    }
    std::vector<double> main = CpuPerFrame(threads, true);
    if (!main.empty()) {
      std::sort(main.begin(), main.end());
      std::printf("    CPU time a frame on average, the main thread alone (median of %zu runs): %.3f ms, ratio %.2f\n",
                  main.size(), main[main.size() / 2], main[main.size() / 2] / kConsoleFrameMilliseconds);
    }
  }
  benchmark::Shutdown();
  return ran ? 0 : 1;
}
