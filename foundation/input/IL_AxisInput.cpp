/*
 * Turns raw readings into values by offset + scale × raw, and derives both factors from a wanted
 * output range.
 */
#include "foundation/input/IL_AxisInput.h"

ilAxisInput::ilAxisInput(const qorString& name) : ilNamedObject(name) {}

ilAxisInput::~ilAxisInput() = default;

float ilAxisInput::Value() {
  return m_offset + m_scale * static_cast<float>(RawValue());
}

int ilAxisInput::UncalibratedRawValue() const {
  return RawValue();
}

void ilAxisInput::Calibrate(int, int, int) {}

// For raw 0 to 255 and range -1 to 1, scale is 2 / 255 and offset is -1. The raw limits must
// differ, as their difference is the divisor.
void ilAxisInput::SetRange(float min, float max) {
  m_scale = (max - min) / static_cast<float>(RawMaxValue() - RawMinValue());
  m_offset = min - m_scale * static_cast<float>(RawMinValue());
}
