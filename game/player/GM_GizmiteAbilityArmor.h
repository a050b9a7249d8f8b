// The companion ability of bit 27 (id 0x8000000): armour.
#pragma once
#include "game/flow/GM_GizmiteAbility.h"

class gmGizmiteAbilityArmor : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 27;

  explicit gmGizmiteAbilityArmor(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
