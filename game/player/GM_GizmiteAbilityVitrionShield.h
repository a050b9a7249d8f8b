// The companion ability of bit 35 (id 0x800000000): a shield.
#pragma once
#include "game/flow/GM_GizmiteAbility.h"

class gmGizmiteAbilityVitrionShield : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 35;

  explicit gmGizmiteAbilityVitrionShield(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
