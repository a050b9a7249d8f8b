// Test entry point of the executors: the display clock their frame loop counts.
#pragma once
#include <cstdint>

// The refresh count the VSync interrupt raises, a poll point (false when nothing can ever happen again: no
// refresh will come), and platform time in nanoseconds.
struct gmExecutorClock {
  int (*refreshCount)() = nullptr;
  bool (*idle)() = nullptr;
  std::uint64_t (*platformTime)() = nullptr;
};

// Null puts the console's clock back.
void gmExecutor_SetClock(const gmExecutorClock* clock);
