// A stick or pedal byte of the pad report as a dead-zone axis over the raw range 0 to 255.
#pragma once
#include "foundation/input/IL_AxisWithDeadZoneInput.h"

#include <cstdint>

class Playstation2Axis : public ilAxisWithDeadZoneInput {
 public:
  Playstation2Axis(const qorString& name, const std::uint8_t* byte);
  ~Playstation2Axis() override;
  int RawValue() const override { return *m_byte; }
  int RawMinValue() const override { return 0; }
  int RawMaxValue() const override { return 255; }

 private:
  const std::uint8_t* m_byte;
};
