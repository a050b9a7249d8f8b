// The companion ability of bit 29: armour; its hits sound "SuperHeavyArmour_Hit".
#pragma once
#include "game/player/abilities/GM_GizmiteAbilityArmorBase.h"

class gmGizmiteAbilitySuperHeavyArmor : public gmGizmiteAbilityArmorBase {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 29;

  explicit gmGizmiteAbilitySuperHeavyArmor(gmMorphonActor* actor)
      : gmGizmiteAbilityArmorBase(c_id, actor, "SuperHeavyArmour_Hit") {}
};
