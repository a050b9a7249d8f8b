// The companion ability of bit 23 (id 0x800000): an enhancement.
#pragma once
#include "game/player/abilities/GM_GizmiteAbility.h"

class gmGizmiteAbilityElectroField : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 23;

  explicit gmGizmiteAbilityElectroField(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
