// A beam's damage, dealt every frame: so much a second to the primary target, a share of it to the others.
#pragma once
#include "game/weapons/attributes/GM_WeaponDamageAttribute.h"

class gmWeaponDamageAttribute_DirectContinuous : public gmWeaponDamageAttribute {
 public:
  // One frame's damage: radius exactly 0 marks the primary target, any other the secondary ones.
  float GetDamageValue(mlVector3D first, mlVector3D second, float radius, gmCreatureBase* creature) override;
  void LoadAttribute(dbObject* object) override;

  // "DamagePerSecond"
  float damagePerSecond = 0.0f;
  // "SecondaryPercent"
  float secondaryPercent = 0.0f;
};
