// The processor's clocks: the 32-bit cycle counter (294,912,000 Hz, from the host's monotonic clock), the two
// performance counters, and a periodic sampler of the interrupted program address that stands in for a hardware timer
// interrupt.
#pragma once
#include <cstdint>

namespace platform::ee {

constexpr std::uint32_t kCycleCounterFrequency = 294912000;

// The free-running cycle counter (the processor's Count register); wraps every 2^32 cycles.
std::uint32_t ReadCycleCounter();

// Headless runs: the counter follows platform time (the virtual clock) from where it stands, so waits
// measured with it end after the same events in every run. False goes back to the host clock.
void FollowPlatformTime(bool follow);

// Performance-counter control: the event each counter counts (16 = off), user-mode counting, and the
// enable bit. Writing it clears both counts. The host counts no events, so the counts stay 0.
struct PerformanceCounterControl {
  unsigned event[2];
  bool userMode[2];
  bool enabled;
};
void WritePerformanceCounterControl(const PerformanceCounterControl& control);
PerformanceCounterControl ReadPerformanceCounterControl();
std::uint32_t ReadPerformanceCounter(int counter);

// Called on the sampled thread, asynchronously, every period with the program address it interrupted.
// It runs like an interrupt handler: it must only touch memory it owns and call nothing that may block.
using SampleHandler = int (*)(int cause, void* argument, void* address);

// Starts the one sampler on the calling thread; returns its id, or -1 when one runs already or the host
// refuses the timer. `cause` is passed through to the handler.
int StartSampler(std::uint64_t periodNanoseconds, int cause, SampleHandler handler, void* argument);
// Stops the sampler; no handler call runs or starts after it returns.
void StopSampler(int id);

}  // namespace platform::ee
