// The companion ability of bit 42 (id 0x40000000000): a companion weapon.
#pragma once
#include "game/flow/GM_GizmiteAbility.h"

class gmGizmiteAbilityTractorBeam : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 42;

  explicit gmGizmiteAbilityTractorBeam(gmMorphonActor* actor) : gmGizmiteAbility(c_id, actor) {}

  bool IsGizmiteWeapon() const override { return true; }
};
