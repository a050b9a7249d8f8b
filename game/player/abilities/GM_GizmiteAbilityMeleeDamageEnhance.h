// The companion ability of bit 37 (id 0x2000000000): an enhancement.
#pragma once
#include "game/player/abilities/GM_GizmiteAbility.h"

class gmGizmiteAbilityMeleeDamageEnhance : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 37;

  explicit gmGizmiteAbilityMeleeDamageEnhance(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
