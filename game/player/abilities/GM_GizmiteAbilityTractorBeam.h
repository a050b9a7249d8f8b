// The companion ability of bit 42: a companion weapon that stops its weapon whenever its activation ends.
#pragma once
#include "game/player/abilities/GM_GizmiteAbilityWeapon.h"

class gmGizmiteAbilityTractorBeam : public gmGizmiteAbilityWeapon {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 42;

  explicit gmGizmiteAbilityTractorBeam(gmMorphonActor* actor) : gmGizmiteAbilityWeapon(c_id, actor, End_StopFiring) {}
};
