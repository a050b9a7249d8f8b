// The companion ability of bit 33 (id 0x200000000): a shield.
#pragma once
#include "game/flow/GM_GizmiteAbility.h"

class gmGizmiteAbilityBallisticShield : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 33;

  explicit gmGizmiteAbilityBallisticShield(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}
};
