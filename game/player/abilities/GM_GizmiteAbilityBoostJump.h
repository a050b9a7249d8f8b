// The companion ability of bit 46 (id 0x400000000000): an enhancement.
#pragma once
#include "game/player/abilities/GM_GizmiteAbility.h"

class gmGizmiteAbilityBoostJump : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 46;

  explicit gmGizmiteAbilityBoostJump(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
