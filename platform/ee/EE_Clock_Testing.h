// The cycle counter's test entry points: a count fixed and advanced by the test instead of the host clock.
// Kept out of the door: only tests call them.
#pragma once
#include "platform/ee/EE_Clock.h"

#include <cstdint>

namespace platform::ee {

// The counter reads `cycles` (low 32 bits) until it is set again, advanced, or handed back to the host clock.
void SetCycleCount(std::uint64_t cycles);
void AdvanceCycleCount(std::uint64_t cycles);
void UseHostCycleCounter();

}  // namespace platform::ee
