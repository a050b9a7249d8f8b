// The companion ability of bit 41 (id 0x20000000000): an enhancement.
#pragma once
#include "game/player/abilities/GM_GizmiteAbility.h"

class gmGizmiteAbilityStealth : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 41;

  explicit gmGizmiteAbilityStealth(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
