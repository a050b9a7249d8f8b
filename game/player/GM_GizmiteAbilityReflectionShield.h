// The companion ability of bit 40 (id 0x10000000000): a shield.
#pragma once
#include "game/flow/GM_GizmiteAbility.h"

class gmGizmiteAbilityReflectionShield : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 40;

  explicit gmGizmiteAbilityReflectionShield(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
