/*
 * Widens the 32-bit cycle counter by adding up the differences between reads.
 */
#include "foundation/support/QOR_PS2TimerInternal.h"

#include "platform/ee/EE_Clock.h"

std::uint64_t qorPS2TimerInternal::s_wideTimer = 0;
std::uint32_t qorPS2TimerInternal::s_oldTime = 0;

std::uint64_t qorPS2TimerInternal::Read() {
  const std::uint32_t now = platform::ee::ReadCycleCounter();
  // Unsigned subtraction survives one wrap: from 0xFFFFFFF0 to 0x10 it gives 32 cycles.
  s_wideTimer += static_cast<std::uint32_t>(now - s_oldTime);
  s_oldTime = now;
  return s_wideTimer;
}

void qorPS2TimerInternal::Restart() {
  s_oldTime = platform::ee::ReadCycleCounter();
  s_wideTimer = 0;
}

std::uint64_t PS2ReadTimer() {
  return qorPS2TimerInternal::Read();
}
