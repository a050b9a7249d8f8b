// The companion ability of bit 4: a companion weapon that stops its weapon when its activation ends, but not when it is
// removed.
#pragma once
#include "game/player/abilities/GM_GizmiteAbilityWeapon.h"

class gmGizmiteAbilityElectricArcGun : public gmGizmiteAbilityWeapon {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 4;

  explicit gmGizmiteAbilityElectricArcGun(gmMorphonActor* actor)
      : gmGizmiteAbilityWeapon(c_id, actor, End_StopFiringUnlessRemoved) {}
};
