// The companion ability of bit 2: a companion weapon that fires until the button comes up once it has fired.
#pragma once
#include "game/player/abilities/GM_GizmiteAbilityWeapon.h"

class gmGizmiteAbilitySuperHeavyAssaultBlaster : public gmGizmiteAbilityWeapon {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 2;

  explicit gmGizmiteAbilitySuperHeavyAssaultBlaster(gmMorphonActor* actor)
      : gmGizmiteAbilityWeapon(c_id, actor, End_ReleaseFire) {}
};
