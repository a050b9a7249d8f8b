// The companion ability of bit 21 (id 0x200000): a companion weapon.
#pragma once
#include "game/flow/GM_GizmiteAbility.h"

class gmGizmiteAbilityVortexCannon : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 21;

  explicit gmGizmiteAbilityVortexCannon(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}

  bool IsGizmiteWeapon() const override { return true; }
};
