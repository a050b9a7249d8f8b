// A pressure byte of the pad report (0 to 255) as an axis.
#pragma once
#include "foundation/input/IL_AxisInput.h"

#include <cstdint>

class Playstation2PressureButton : public ilAxisInput {
 public:
  Playstation2PressureButton(const qorString& name, const std::uint8_t* byte);
  ~Playstation2PressureButton() override;
  int RawValue() const override { return *m_byte; }
  int RawMinValue() const override { return 0; }
  int RawMaxValue() const override { return 255; }

 private:
  const std::uint8_t* m_byte;
};
