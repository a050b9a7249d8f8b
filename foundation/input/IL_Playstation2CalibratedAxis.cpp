/*
 * Rescales a report byte in two straight pieces that meet at the calibrated centre.
 */
#include "foundation/input/IL_Playstation2CalibratedAxis.h"

#include "foundation/support/QOR_FatalError.h"

#include <algorithm>

Playstation2CalibratedAxis::Playstation2CalibratedAxis(const qorString& name, const std::uint8_t* byte)
    : ilAxisInput(name), m_byte(byte) {}

Playstation2CalibratedAxis::~Playstation2CalibratedAxis() = default;

// With a calibration of 20, 120, 220, byte 70 gives 50 * 127 / 100 = 63 and byte 170 gives 127 +
// 50 * 128 / 100 = 191. Clamping first keeps bytes outside the calibration at 0 or 255.
int Playstation2CalibratedAxis::RawValue() const {
  const int rawMin = RawMinValue();
  const int rawMax = RawMaxValue();
  const int mid = rawMin + (rawMax - rawMin) / 2;
  const int b = std::clamp<int>(*m_byte, m_min, m_max);
  if (b < m_centre) return rawMin + (b - m_min) * (mid - rawMin) / (m_centre - m_min);
  return mid + (b - m_centre) * (rawMax - mid) / (m_max - m_centre);
}

void Playstation2CalibratedAxis::Calibrate(int min, int centre, int max) {
  // An unordered calibration would divide by zero or fold the axis over.
  if (!(0 <= min && min < centre && centre < max && max <= 255)) qorFatalErrorMinimal();
  m_min = static_cast<std::uint8_t>(min);
  m_centre = static_cast<std::uint8_t>(centre);
  m_max = static_cast<std::uint8_t>(max);
}
