/*
 * Derives a signed raw value from two other axes each time it is read.
 */
#include "foundation/input/IL_Playstation2AxisFromTwoPressureButtons.h"

#include <cmath>

Playstation2AxisFromTwoPressureButtons::Playstation2AxisFromTwoPressureButtons(const qorString& name,
                                                                               ilAxisInput* negative,
                                                                               ilAxisInput* positive)
    : ilAxisWithDeadZoneInput(name), m_negative(negative), m_positive(positive) {}

Playstation2AxisFromTwoPressureButtons::~Playstation2AxisFromTwoPressureButtons() = default;

int Playstation2AxisFromTwoPressureButtons::RawValue() const {
  const float d = m_positive->Value() - m_negative->Value();
  if (std::fabs(d) < DeadZone()) return 0;
  // Truncates toward zero: values of 0.5 and 0.25 differ by 0.25, giving 63. A difference beyond
  // ±1 would leave the raw range.
  return static_cast<int>(255.0f * d);
}
