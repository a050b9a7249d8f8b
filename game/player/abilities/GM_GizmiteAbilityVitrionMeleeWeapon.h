// The companion ability of bit 32 (id 0x100000000): an enhancement.
#pragma once
#include "game/player/abilities/GM_GizmiteAbility.h"

class gmGizmiteAbilityVitrionMeleeWeapon : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 32;

  explicit gmGizmiteAbilityVitrionMeleeWeapon(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
