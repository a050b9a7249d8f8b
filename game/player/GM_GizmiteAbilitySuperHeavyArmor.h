// The companion ability of bit 29 (id 0x20000000): armour.
#pragma once
#include "game/flow/GM_GizmiteAbility.h"

class gmGizmiteAbilitySuperHeavyArmor : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 29;

  explicit gmGizmiteAbilitySuperHeavyArmor(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
