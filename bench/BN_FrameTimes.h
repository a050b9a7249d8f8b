// The wall time of each of COUNT calls of a frame function, in milliseconds, after WARMUP untimed calls, sorted
// (the median is in the middle, the worst last). Header-only.
#pragma once
#include <algorithm>
#include <chrono>
#include <vector>

template <class Frame>
std::vector<double> bnSortedFrameTimes(Frame&& frame, int warmup, int count) {
  for (int i = 0; i < warmup; ++i) frame();
  std::vector<double> times;
  times.reserve(count);
  for (int i = 0; i < count; ++i) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times;
}
