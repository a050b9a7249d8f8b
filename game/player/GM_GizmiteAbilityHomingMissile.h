// The companion ability of bit 17 (id 0x20000): a companion weapon.
#pragma once
#include "game/flow/GM_GizmiteAbility.h"

class gmGizmiteAbilityHomingMissile : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 17;

  explicit gmGizmiteAbilityHomingMissile(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}

  bool IsGizmiteWeapon() const override { return true; }
};
