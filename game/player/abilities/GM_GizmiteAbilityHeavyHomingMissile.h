// The companion ability of bit 47: a companion weapon that hands its charge-up to the weapon when its activation ends.
#pragma once
#include "game/player/abilities/GM_GizmiteAbilityWeapon.h"

class gmGizmiteAbilityHeavyHomingMissile : public gmGizmiteAbilityWeapon {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 47;

  explicit gmGizmiteAbilityHeavyHomingMissile(gmMorphonActor* actor)
      : gmGizmiteAbilityWeapon(c_id, actor, End_ChargeHandover) {}
};
