/*
 * Measures elapsed time by subtracting a stored 32-bit cycle count from the current one.
 */
#include "foundation/support/QOR_TimeMark.h"

#include "foundation/support/QOR_PS2TimerInternal.h"

namespace {

// Cycles per microsecond, rounded: the clock runs at 294.912 MHz.
constexpr std::uint32_t kTimeMarkCyclesPerMicro = 295;

}  // namespace

qorTimeMark::qorTimeMark() {
  Set();
}

void qorTimeMark::Set() {
  m_mark = static_cast<std::uint32_t>(PS2ReadTimer());
}

unsigned qorTimeMark::MicrosPast() const {
  const std::uint32_t now = static_cast<std::uint32_t>(PS2ReadTimer());
  // Unsigned subtraction survives one counter wrap: from 0xFFFFFF00 to 0x100 is 512 cycles, giving
  // 1 microsecond.
  return static_cast<std::uint32_t>(now - m_mark) / kTimeMarkCyclesPerMicro;
}

float qorTimeMark::SecondsPast() const {
  return static_cast<float>(MicrosPast()) / 1000000.0f;
}
