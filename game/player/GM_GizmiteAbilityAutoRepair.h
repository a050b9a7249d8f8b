// The companion ability of bit 44 (id 0x100000000000): an enhancement.
#pragma once
#include "game/flow/GM_GizmiteAbility.h"

class gmGizmiteAbilityAutoRepair : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 44;

  explicit gmGizmiteAbilityAutoRepair(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
