// The companion ability of bit 36 (id 0x1000000000): an enhancement.
#pragma once
#include "game/player/abilities/GM_GizmiteAbility.h"

class gmGizmiteAbilityEnhancedDash : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 36;

  explicit gmGizmiteAbilityEnhancedDash(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
