// The companion ability of bit 2 (id 0x4): a companion weapon.
#pragma once
#include "game/flow/GM_GizmiteAbility.h"

class gmGizmiteAbilitySuperHeavyAssaultBlaster : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 2;

  explicit gmGizmiteAbilitySuperHeavyAssaultBlaster(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}

  bool IsGizmiteWeapon() const override { return true; }
};
