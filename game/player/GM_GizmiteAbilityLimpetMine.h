// The companion ability of bit 18 (id 0x40000): a companion weapon.
#pragma once
#include "game/flow/GM_GizmiteAbility.h"

class gmGizmiteAbilityLimpetMine : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 18;

  explicit gmGizmiteAbilityLimpetMine(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}

  bool IsGizmiteWeapon() const override { return true; }
};
