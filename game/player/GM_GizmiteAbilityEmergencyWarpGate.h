// The companion ability of bit 31 (id 0x80000000): the emergency warp gate.
#pragma once
#include "game/flow/GM_GizmiteAbility.h"

class gmGizmiteAbilityEmergencyWarpGate : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 31;

  explicit gmGizmiteAbilityEmergencyWarpGate(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
