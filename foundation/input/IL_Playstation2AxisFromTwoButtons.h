// An axis from two opposite buttons (the direction pad): −1, 0 or 1.
#pragma once
#include "foundation/input/IL_AxisInput.h"

class ilButtonInput;

class Playstation2AxisFromTwoButtons : public ilAxisInput {
 public:
  Playstation2AxisFromTwoButtons(const qorString& name, const ilButtonInput* negative, const ilButtonInput* positive);
  ~Playstation2AxisFromTwoButtons() override;
  int RawValue() const override;
  int RawMinValue() const override { return -1; }
  int RawMaxValue() const override { return 1; }

 private:
  // Neither button is owned, so both must outlive the axis. The first pulls the value to −1 (Left
  // or Up on the direction pad), the second to 1.
  const ilButtonInput* m_negative;
  const ilButtonInput* m_positive;
};
