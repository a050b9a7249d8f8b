// The EMP blast's tuning: how long and how far its sphere grows, how many creatures it hits and the damage
// from its centre to its edge.
#pragma once
#include "game/weapons/attributes/GM_WeaponDamageAttribute.h"

class gmWeaponDamageAttribute_EMP : public gmWeaponDamageAttribute {
 public:
  // The minimum at the centre rising to the maximum at the end radius (kept as the game has it); 0 from the
  // end radius on. The radius argument is not subtracted.
  float GetDamageValue(mlVector3D first, mlVector3D second, float radius, gmCreatureBase* creature) override;
  void LoadAttribute(dbObject* object) override;

  // "TimeDuration"
  float timeDuration = 1.0f;
  // "StartRadius"
  float startRadius = 10.0f;
  // "EndRadius"
  float endRadius = 60.0f;
  // "MaxHitCreature"; below 0 is bad data
  int maxHitCreature = 24;
  // "MinDamage"
  float minDamage = 0.0f;
  // "MaxDamage"
  float maxDamage = 0.0f;
  // "FreezeChargingTime"
  float freezeChargingTime = 0.0f;
};
