// The companion ability of bit 39 (id 0x8000000000): a longer weapon range. Attaching and detaching it make
// the weapon system apply the weapon-distance multiplier of the moment to its ranges.
#pragma once
#include "game/player/abilities/GM_GizmiteAbility.h"

class gmGizmiteAbilityWeaponDistanceEnhance : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 39;

  explicit gmGizmiteAbilityWeaponDistanceEnhance(gmMorphonActor* actor);
  ~gmGizmiteAbilityWeaponDistanceEnhance() override;
};
