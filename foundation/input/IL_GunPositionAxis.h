// A light-gun coordinate: two bytes of the pad report, high byte first.
#pragma once
#include "foundation/input/IL_AxisInput.h"

#include <cstdint>

class GunPositionAxis : public ilAxisInput {
 public:
  GunPositionAxis(const qorString& name, const std::uint8_t* bytes);
  ~GunPositionAxis() override;
  int RawValue() const override;
  int RawMinValue() const override { return 0; }

 private:
  const std::uint8_t* m_bytes;
};
