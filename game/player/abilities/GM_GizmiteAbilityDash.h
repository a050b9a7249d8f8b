// The companion ability of bit 30 (id 0x40000000): an enhancement.
#pragma once
#include "game/player/abilities/GM_GizmiteAbility.h"

class gmGizmiteAbilityDash : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 30;

  explicit gmGizmiteAbilityDash(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
