// The companion ability of bit 28 (id 0x10000000): armour.
#pragma once
#include "game/flow/GM_GizmiteAbility.h"

class gmGizmiteAbilityHeavyArmor : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 28;

  explicit gmGizmiteAbilityHeavyArmor(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
