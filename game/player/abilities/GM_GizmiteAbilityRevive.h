// The companion ability of bit 45 (id 0x200000000000): an enhancement.
#pragma once
#include "game/player/abilities/GM_GizmiteAbility.h"

class gmGizmiteAbilityRevive : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 45;

  explicit gmGizmiteAbilityRevive(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
