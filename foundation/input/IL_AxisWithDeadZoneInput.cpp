/*
 * Scales a reading as the base does, then stretches each side of the learned centre separately so
 * that both ends of the output range stay reachable.
 */
#include "foundation/input/IL_AxisWithDeadZoneInput.h"

#include <cmath>

ilAxisWithDeadZoneInput::ilAxisWithDeadZoneInput(const qorString& name) : ilAxisInput(name) {}

ilAxisWithDeadZoneInput::~ilAxisWithDeadZoneInput() = default;

// Each call shifts the history and may move the centre, so reading has side effects. With range -1
// to 1 and centre 0.1, a reading of 0.55 gives 0.45 / 0.9 = 0.5, and -0.45 gives -0.55 / 1.1 =
// -0.5.
float ilAxisWithDeadZoneInput::Value() {
  const float v = m_offset + m_scale * static_cast<float>(RawValue());
  float result;
  if (std::fabs(v) < m_deadZone && (m_previous[0] == m_previous[1] || v == m_previous[0] || v == m_previous[1])) {
    m_centre = v;
    result = (m_outputMin + m_outputMax) / 2.0f;
  } else if (v <= m_centre) {
    result = m_outputMin * (m_centre - v) / (m_centre - m_outputMin);
  } else {
    result = m_outputMax * (v - m_centre) / (m_outputMax - m_centre);
  }
  m_previous[1] = m_previous[0];
  m_previous[0] = v;
  return result;
}

void ilAxisWithDeadZoneInput::SetRangeWithDeadZone(float min, float max, float deadZone) {
  SetRange(min, max);
  m_outputMin = min;
  m_outputMax = max;
  m_centre = (min + max) / 2.0f;
  m_deadZone = deadZone;
}
