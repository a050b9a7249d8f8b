/*
 * Measures elapsed time by subtracting a stored start from the profiler clock, both cut to 32
 * bits.
 */
#include "sound/library/AU_Stopwatch.h"

#include "foundation/support/QOR_Profiler.h"

auStopwatch::auStopwatch() : m_start(static_cast<std::uint32_t>(qorProfiler::GetCurrentMicros())) {}

// Unsigned subtraction handles one wrap: start 0xFFFFFFF0 and now 0x00000010 give 0x20, 32
// microseconds. Intervals of 2^32 microseconds (about 71 minutes) or more lose whole wraps.
std::uint32_t auStopwatch::GetElapsedMicroseconds() const {
  return static_cast<std::uint32_t>(qorProfiler::GetCurrentMicros()) - m_start;
}
