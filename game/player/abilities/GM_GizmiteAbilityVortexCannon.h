// The companion ability of bit 21: a companion weapon that hands its charge-up to the weapon when its activation ends.
// Its range is the vortex's roll, not its launcher's: the vortex launcher names no sub-logic, so its attribute
// gives the launcher's least range of 1.0, and a robot aiming no further than that could never raise its gun
// arm to fire.
#pragma once
#include "game/player/abilities/GM_GizmiteAbilityWeapon.h"

class gmGizmiteAbilityVortexCannon : public gmGizmiteAbilityWeapon {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 21;

  explicit gmGizmiteAbilityVortexCannon(gmMorphonActor* actor)
      : gmGizmiteAbilityWeapon(c_id, actor, End_ChargeHandover) {}

  // The way a vortex rolls in its life at its launch speed, or the attribute's range where that is longer;
  // −1 without a weapon.
  float GetRange() const override;
};
