// A mine's tuning: its count-down, the inner and outer radii with the damage between them, the radius it
// spares its owner within, and the radius that sets it off.
#pragma once
#include "game/weapons/attributes/GM_WeaponDamageAttribute.h"

class gmWeaponDamageAttribute_Mine : public gmWeaponDamageAttribute {
 public:
  // The maximum inside the inner radius; between the radii it rises with the distance, from the fraction
  // inner/outer of the way from min to max (kept as the game has it); 0 from the outer radius on.
  float GetDamageValue(mlVector3D first, mlVector3D second, float radius, gmCreatureBase* creature) override;
  void LoadAttribute(dbObject* object) override;
  float GetSelfDamageRadius() const override { return selfDamageRadius; }

  // "CountDownTime"
  float countDownTime = 1.0f;
  // "RadiusMin"
  float radiusMin = 1.0f;
  // "RadiusMax"
  float radiusMax = 1.0f;
  // "DamageMin"
  float damageMin = 1.0f;
  // "DamageMax"
  float damageMax = 1.0f;
  // "SelfDamageRadius"
  float selfDamageRadius = 0.0f;
  // "TriggerRadius"
  float triggerRadius = 2.0f;
};
