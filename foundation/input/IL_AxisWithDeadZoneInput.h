// An axis whose value is 0-centred around a rest position that it keeps learning: a steady reading inside
// the dead zone becomes the new centre and reads as the middle of the output range.
#pragma once
#include "foundation/input/IL_AxisInput.h"

class ilAxisWithDeadZoneInput : public ilAxisInput {
 public:
  explicit ilAxisWithDeadZoneInput(const qorString& name);
  ~ilAxisWithDeadZoneInput() override;

  float Value() override;
  // SetRange(min, max), with the output range [min, max] centred at (min + max) / 2.
  void SetRangeWithDeadZone(float min, float max, float deadZone);

  float DeadZone() const { return m_deadZone; }
  float Centre() const { return m_centre; }

 private:
  float m_deadZone = 0.3f;
  float m_outputMin = -1.0f;
  float m_outputMax = 1.0f;
  float m_centre = 0.0f;
  float m_previous[2] = {0.0f, 0.0f};  // the last two scaled readings, most recent first
};
