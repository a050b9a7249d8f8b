// The light gun's X coordinate, 0 to 320.
#pragma once
#include "foundation/input/IL_GunPositionAxis.h"

class GunPositionXAxis : public GunPositionAxis {
 public:
  GunPositionXAxis(const qorString& name, const std::uint8_t* bytes);
  ~GunPositionXAxis() override;
  int RawMaxValue() const override { return 320; }
};
