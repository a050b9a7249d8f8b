// The logic of the lobbing weapons: the projectile's mass and its starting speed, which the aiming weapons
// overwrite (the attribute is shared by every weapon of its type).
// Least form: the grenade-launcher and mortar kinds both use it, reading only these two keys.
#pragma once
#include "game/weapons/GM_WeaponLogicAttribute.h"

class gmWeaponLogicAttributeArtillery : public gmWeaponLogicAttribute {
 public:
  // "ProjectileMass" and "StartingSpeed", each when present.
  void LoadAttribute(dbObject* object) override;

  static constexpr float c_defaultProjectileMass = 4.08f;
  static constexpr float c_defaultStartingSpeed = 80.0f;

  // "ProjectileMass"
  float projectileMass = c_defaultProjectileMass;
  // "StartingSpeed"
  float startingSpeed = c_defaultStartingSpeed;
};
