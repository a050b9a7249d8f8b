// The companion ability of bit 25 (id 0x2000000): an enhancement.
#pragma once
#include "game/player/abilities/GM_GizmiteAbility.h"

class gmGizmiteAbilityJetPack : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 25;

  explicit gmGizmiteAbilityJetPack(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
