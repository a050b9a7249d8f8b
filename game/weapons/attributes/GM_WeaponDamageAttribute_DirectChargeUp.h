// The charged shot's damage: its minimum per hit, and the charge-up explosion's timing and reach, which
// its collision handler reads.
#pragma once
#include "game/weapons/attributes/GM_WeaponDamageAttribute.h"

class gmWeaponDamageAttribute_DirectChargeUp : public gmWeaponDamageAttribute {
 public:
  // The minimum damage, whatever the arguments.
  float GetDamageValue(mlVector3D, mlVector3D, float, gmCreatureBase*) override { return damageMin; }
  void LoadAttribute(dbObject* object) override;

  // "DamageMin"
  float damageMin = 0.0f;
  // "DamageRange"
  float damageRange = 0.0f;
  // "ExplosionStartTime"
  float explosionStartTime = 0.0f;
  // "ExplosionRange"
  float explosionRange = 0.0f;
};
