// The companion ability of bit 27: armour; its hits sound "BasicArmour_Hit".
#pragma once
#include "game/player/abilities/GM_GizmiteAbilityArmorBase.h"

class gmGizmiteAbilityArmor : public gmGizmiteAbilityArmorBase {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 27;

  explicit gmGizmiteAbilityArmor(gmMorphonActor* actor) : gmGizmiteAbilityArmorBase(c_id, actor, "BasicArmour_Hit") {}
};
