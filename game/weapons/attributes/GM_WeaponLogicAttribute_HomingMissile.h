// The tuning of the homing missiles: speeds, acceleration and braking, the turn per frame (degrees in the
// record, radians here) and the target-lock range scale.
#pragma once
#include "game/weapons/GM_WeaponLogicAttribute.h"

class gmWeaponLogicAttribute_HomingMissile : public gmWeaponLogicAttribute {
 public:
  void LoadAttribute(dbObject* object) override;
  float GetRange() const override { return rangeMultiplier * maxTravelDistance; }
  void SetWeaponRangeMultiplier(float multiplier) override { rangeMultiplier = multiplier; }

  // "StartingSpeed"
  float startingSpeed = 80.0f;
  // "Acceleration"
  float acceleration = 100.0f;
  // "Deceleration"
  float deceleration = -150.0f;
  // "MaxSpeed"
  float maxSpeed = 400.0f;
  // "TurnDegree": degrees in the record, radians here
  float turnDegree = 0.0174533f;
  // "LoTurnDegree": degrees in the record, radians here
  float loTurnDegree = 0.0872665f;
  // "HiTurnDegree": degrees in the record, radians here
  float hiTurnDegree = 0.1396263f;
  // "TgtLckRngScale"
  float tgtLckRngScale = 0.5f;
  // set by the weapon system
  float rangeMultiplier = 1.0f;
  // "MaxTravelDistance"
  float maxTravelDistance = 600.0f;
};
