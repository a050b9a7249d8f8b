// The companion ability of bit 7: a companion weapon that stops its weapon whenever its activation ends.
#pragma once
#include "game/player/abilities/GM_GizmiteAbilityWeapon.h"

class gmGizmiteAbilityHeavyRibbonBeam : public gmGizmiteAbilityWeapon {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 7;

  explicit gmGizmiteAbilityHeavyRibbonBeam(gmMorphonActor* actor)
      : gmGizmiteAbilityWeapon(c_id, actor, End_StopFiring) {}
};
