// The companion ability of bit 24 (id 0x1000000): an enhancement.
#pragma once
#include "game/player/abilities/GM_GizmiteAbility.h"

class gmGizmiteAbilityGlide : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 24;

  explicit gmGizmiteAbilityGlide(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
