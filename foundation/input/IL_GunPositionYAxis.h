// The light gun's Y coordinate, 0 to 200.
#pragma once
#include "foundation/input/IL_GunPositionAxis.h"

class GunPositionYAxis : public GunPositionAxis {
 public:
  GunPositionYAxis(const qorString& name, const std::uint8_t* bytes);
  ~GunPositionYAxis() override;
  int RawMaxValue() const override { return 200; }
};
