// The companion ability of bit 28: armour; its hits are silent.
#pragma once
#include "game/player/abilities/GM_GizmiteAbilityArmorBase.h"

class gmGizmiteAbilityHeavyArmor : public gmGizmiteAbilityArmorBase {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 28;

  explicit gmGizmiteAbilityHeavyArmor(gmMorphonActor* actor) : gmGizmiteAbilityArmorBase(c_id, actor, nullptr) {}
};
