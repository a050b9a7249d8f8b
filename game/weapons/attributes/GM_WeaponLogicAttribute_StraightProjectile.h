// The tuning of bullets and bolts that fly straight: start speed, acceleration, top speed and range.
#pragma once
#include "game/weapons/GM_WeaponLogicAttribute.h"

class gmWeaponLogicAttribute_StraightProjectile : public gmWeaponLogicAttribute {
 public:
  void LoadAttribute(dbObject* object) override;
  float GetStartVelocity() const override { return startingSpeed; }
  float GetAcceleration() const override { return acceleration; }
  float GetMaxVelocity() const override { return maxSpeed; }
  float GetRange() const override { return rangeMultiplier * maxTravelDistance; }
  void SetWeaponRangeMultiplier(float multiplier) override { rangeMultiplier = multiplier; }

  // "StartingSpeed"
  float startingSpeed = 1.0f;
  // "StartingAcceleration"
  float acceleration = 100.0f;
  // "MaxSpeed"
  float maxSpeed = 1000.0f;
  // set by the weapon system
  float rangeMultiplier = 1.0f;
  // "MaxTravelDistance"
  float maxTravelDistance = 200.0f;
};
