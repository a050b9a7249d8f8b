// The cannon's tuning: three radii and their damages, which the cannon's impact applies itself, and the
// radius it spares its owner within.
#pragma once
#include "game/weapons/attributes/GM_WeaponDamageAttribute.h"

class gmWeaponDamageAttribute_Cannon : public gmWeaponDamageAttribute {
 public:
  // Always 0: the cannon's impact deals the damage.
  float GetDamageValue(mlVector3D, mlVector3D, float, gmCreatureBase*) override { return 0.0f; }
  void LoadAttribute(dbObject* object) override;
  float GetSelfDamageRadius() const override { return selfDamageRadius; }

  // "RadiusMin"
  float radiusMin = 1.0f;
  // "RadiusMid"
  float radiusMid = 1.0f;
  // "RadiusMax"
  float radiusMax = 1.0f;
  // "DamageMin"
  float damageMin = 1.0f;
  // "DamageMid"
  float damageMid = 1.0f;
  // "DamageMax"
  float damageMax = 1.0f;
  // "SelfDamageRadius"
  float selfDamageRadius = 0.0f;
};
