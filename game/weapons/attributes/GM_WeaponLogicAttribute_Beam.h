// The tuning of the beams (electric arc, tractor beam, plasma cannon): the beam's speed and its reach.
#pragma once
#include "game/weapons/GM_WeaponLogicAttribute.h"

class gmWeaponLogicAttribute_Beam : public gmWeaponLogicAttribute {
 public:
  void LoadAttribute(dbObject* object) override;
  float GetRange() const override { return rangeMultiplier * maxTravelDistance; }
  void SetWeaponRangeMultiplier(float multiplier) override { rangeMultiplier = multiplier; }

  // "Speed"
  float speed = 200.0f;
  // set by the weapon system
  float rangeMultiplier = 1.0f;
  // "MaxTravelDistance"
  float maxTravelDistance = 100.0f;
};
