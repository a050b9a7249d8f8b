// The companion ability of bit 43 (id 0x80000000000): a shield.
#pragma once
#include "game/player/abilities/GM_GizmiteAbility.h"

class gmGizmiteAbilityUltimateShield : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 43;

  explicit gmGizmiteAbilityUltimateShield(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
