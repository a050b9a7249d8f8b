// The tuning of the corkscrewing rockets: speeds, the accelerations before and after 0.35 s and after a
// rebound, the proximity range (held squared) and the range.
#pragma once
#include "game/weapons/GM_WeaponLogicAttribute.h"

class gmWeaponLogicAttribute_TwistRocket : public gmWeaponLogicAttribute {
 public:
  void LoadAttribute(dbObject* object) override;
  float GetRange() const override { return rangeMultiplier * maxTravelDistance; }
  void SetWeaponRangeMultiplier(float multiplier) override { rangeMultiplier = multiplier; }

  // "StartingSpeed"
  float startingSpeed = 1.0f;
  // "Acceleration1"
  float acceleration1 = 1.0f;
  // "Acceleration2"
  float acceleration2 = 200.0f;
  // "ReboundAcceleration"
  float reboundAcceleration = 1.0f;
  // "ProximityRange", held squared once loaded
  float proximityRange = 100.0f;
  // "MaxSpeed"
  float maxSpeed = 1000.0f;
  // set by the weapon system
  float rangeMultiplier = 1.0f;
  // "MaxTravelDistance"
  float maxTravelDistance = 200.0f;
};
