// The tuning of unguided missiles: start speed, acceleration (below 0 they brake), top speed and range.
#pragma once
#include "game/weapons/GM_WeaponLogicAttribute.h"

class gmWeaponLogicAttribute_StraightRocket : public gmWeaponLogicAttribute {
 public:
  void LoadAttribute(dbObject* object) override;
  float GetRange() const override { return rangeMultiplier * maxTravelDistance; }
  void SetWeaponRangeMultiplier(float multiplier) override { rangeMultiplier = multiplier; }

  // "StartingSpeed"
  float startingSpeed = 1.0f;
  // "Acceleration"
  float acceleration = 100.0f;
  // "MaxSpeed"
  float maxSpeed = 400.0f;
  // set by the weapon system
  float rangeMultiplier = 1.0f;
  // "MaxTravelDistance"
  float maxTravelDistance = 350.0f;
};
