// The logic of the lobbing weapons: the projectile's mass (the factor on gravity's pull), its starting speed
// (which the aiming weapons overwrite: the attribute is shared by every weapon of its type), the fuse and
// when it starts, the range and its multiplier. The grenade-launcher and mortar records add one more value.
#pragma once
#include "game/weapons/GM_WeaponLogicAttribute.h"

class gmWeaponLogicAttributeArtillery : public gmWeaponLogicAttribute {
 public:
  // The fuse start modes of "StartDetonationTimer"; any value but the first contact runs the fuse from launch.
  enum FuseStart : int { Fuse_Immediate = 0, Fuse_FirstContact = 1, Fuse_Launch = 2 };

  static constexpr float c_defaultProjectileMass = 4.08f;
  static constexpr float c_defaultStartingSpeed = 80.0f;
  static constexpr float c_defaultTimeTilDetonation = 2.0f;
  static constexpr float c_defaultDamageRadius = 40.0f;
  static constexpr float c_defaultMaxTravelDistance = 3000.0f;

  // Each key the object has, in the record's order; a missing key keeps the field.
  void LoadAttribute(dbObject* object) override;
  float GetRange() const override { return maxTravelDistance * rangeMultiplier; }
  void SetWeaponRangeMultiplier(float multiplier) override { rangeMultiplier = multiplier; }

  // "ProjectileMass"
  float projectileMass = c_defaultProjectileMass;
  // "StartingSpeed"
  float startingSpeed = c_defaultStartingSpeed;
  // "TimeTilDetonation": the fuse, seconds
  float timeTilDetonation = c_defaultTimeTilDetonation;
  // "DamageRadius": kept; the lobbing families do not read it
  float damageRadius = c_defaultDamageRadius;
  // "MaxTravelDistance"
  float maxTravelDistance = c_defaultMaxTravelDistance;
  // Set by the weapon system; scales the launch speed and the range.
  float rangeMultiplier = 1.0f;
  // "StartDetonationTimer"
  int fuseStartMode = Fuse_Launch;
};
