// The companion ability of bit 6: a companion weapon that fires until the button comes up once it has fired.
#pragma once
#include "game/player/abilities/GM_GizmiteAbilityWeapon.h"

class gmGizmiteAbilityImpactGun : public gmGizmiteAbilityWeapon {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 6;

  explicit gmGizmiteAbilityImpactGun(gmMorphonActor* actor) : gmGizmiteAbilityWeapon(c_id, actor, End_ReleaseFire) {}
};
