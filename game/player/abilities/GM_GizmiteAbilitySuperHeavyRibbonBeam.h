// The companion ability of bit 8: a companion weapon that stops its weapon whenever its activation ends.
#pragma once
#include "game/player/abilities/GM_GizmiteAbilityWeapon.h"

class gmGizmiteAbilitySuperHeavyRibbonBeam : public gmGizmiteAbilityWeapon {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 8;

  explicit gmGizmiteAbilitySuperHeavyRibbonBeam(gmMorphonActor* actor)
      : gmGizmiteAbilityWeapon(c_id, actor, End_StopFiring) {}
};
