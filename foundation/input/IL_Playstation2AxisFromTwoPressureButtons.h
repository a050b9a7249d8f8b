// An axis from the pressures of two opposite buttons (the pressure direction pad): the difference of their
// values, 0 inside the dead zone, over the raw range −255 to 255.
#pragma once
#include "foundation/input/IL_AxisWithDeadZoneInput.h"

class Playstation2AxisFromTwoPressureButtons : public ilAxisWithDeadZoneInput {
 public:
  Playstation2AxisFromTwoPressureButtons(const qorString& name, ilAxisInput* negative, ilAxisInput* positive);
  ~Playstation2AxisFromTwoPressureButtons() override;
  int RawValue() const override;
  int RawMinValue() const override { return -255; }
  int RawMaxValue() const override { return 255; }

 private:
  ilAxisInput* m_negative;
  ilAxisInput* m_positive;
};
