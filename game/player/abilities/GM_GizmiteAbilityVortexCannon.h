// The companion ability of bit 21: a companion weapon that hands its charge-up to the weapon when its activation ends.
#pragma once
#include "game/player/abilities/GM_GizmiteAbilityWeapon.h"

class gmGizmiteAbilityVortexCannon : public gmGizmiteAbilityWeapon {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 21;

  explicit gmGizmiteAbilityVortexCannon(gmMorphonActor* actor)
      : gmGizmiteAbilityWeapon(c_id, actor, End_ChargeHandover) {}
};
