// How an AI creature fights with one weapon: its kind bits, whether it is a melee weapon, and the two
// distance ranges (near, far) its combat goals keep to. The records are constants the creature types share.
#pragma once
#include <cstdint>

class gmWeaponTraits {
 public:
  std::uint32_t kindBits;
  bool melee;
  float range0Min;
  float range0Max;
  float range1Min;
  float range1Max;
};

// The two records every AI creature can carry.
extern const gmWeaponTraits c_weaponTraitsMelee;
extern const gmWeaponTraits c_weaponTraitsLaserBolt;
