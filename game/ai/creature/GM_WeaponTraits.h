// The constants of one weapon as an AI creature uses it: its weapon type, a flag and two distance ranges
// (each a lower and an upper bound). Stand-in until the weapon system brings its own.
#pragma once

class gmWeaponTraits {
 public:
  int weaponType;
  bool flag;
  float range0Min;
  float range0Max;
  float range1Min;
  float range1Max;
};

// The default records every AI creature starts with.
extern const gmWeaponTraits c_weaponTraitsLaserBolt;
extern const gmWeaponTraits c_weaponTraitsMelee;
// A shield's traits: only that it has one.
extern const gmWeaponTraits c_shieldTraitsMediumGrunt;
