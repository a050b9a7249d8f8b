// Damage that does not depend on where it lands: one value per hit.
#pragma once
#include "game/weapons/attributes/GM_WeaponDamageAttribute.h"

class gmWeaponDamageAttribute_Direct : public gmWeaponDamageAttribute {
 public:
  // The damage value, whatever the arguments.
  float GetDamageValue(mlVector3D, mlVector3D, float, gmCreatureBase*) override { return damageValue; }
  void LoadAttribute(dbObject* object) override;

  // "DamageValue"
  float damageValue = 0.0f;
};
