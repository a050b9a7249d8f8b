// The tuning of the ribbon beams: fixed values, nothing is read from the record; only the range multiplier
// changes its 400-unit reach.
#pragma once
#include "game/weapons/GM_WeaponLogicAttribute.h"

class gmWeaponLogicAttribute_RibbonBeam : public gmWeaponLogicAttribute {
 public:
  float GetRange() const override { return rangeMultiplier * range; }
  void SetWeaponRangeMultiplier(float multiplier) override { rangeMultiplier = multiplier; }

  float fixedValue = 100.0f;
  float rangeMultiplier = 1.0f;
  float range = 400.0f;
};
