// The companion ability of bit 13: a companion weapon that hands its charge-up to the weapon when its activation ends.
// Its id names no weapon type, so it holds no weapon and fires nothing.
#pragma once
#include "game/player/abilities/GM_GizmiteAbilityWeapon.h"

class gmGizmiteAbilityDecoyLauncher : public gmGizmiteAbilityWeapon {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 13;

  explicit gmGizmiteAbilityDecoyLauncher(gmMorphonActor* actor)
      : gmGizmiteAbilityWeapon(c_id, actor, End_ChargeHandover) {}
};
