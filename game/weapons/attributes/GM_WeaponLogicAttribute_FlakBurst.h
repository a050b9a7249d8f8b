// The tuning of the flak burst: its start speed, mass, the time to its second detonation and its range.
#pragma once
#include "game/weapons/GM_WeaponLogicAttribute.h"

class gmWeaponLogicAttribute_FlakBurst : public gmWeaponLogicAttribute {
 public:
  void LoadAttribute(dbObject* object) override;
  float GetRange() const override { return rangeMultiplier * maxTravelDistance; }
  void SetWeaponRangeMultiplier(float multiplier) override { rangeMultiplier = multiplier; }

  // "StartingSpeed"
  float startingSpeed = 0.0f;
  // "Mass"
  float mass = 0.0f;
  // "SecondDetonationTime"
  float secondDetonationTime = 0.0f;
  // set by the weapon system
  float rangeMultiplier = 1.0f;
  // "MaxTravelDistance"
  float maxTravelDistance = 0.0f;
};
