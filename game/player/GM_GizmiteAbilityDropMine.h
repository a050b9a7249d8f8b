// The companion ability of bit 19 (id 0x80000): a companion weapon.
#pragma once
#include "game/flow/GM_GizmiteAbility.h"

class gmGizmiteAbilityDropMine : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 19;

  explicit gmGizmiteAbilityDropMine(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}

  bool IsGizmiteWeapon() const override { return true; }
};
