// The companion ability of bit 18: a companion weapon that hands its charge-up to the weapon when its activation ends.
// It activates only while the launcher allows another mine.
#pragma once
#include "game/player/abilities/GM_GizmiteAbilityWeapon.h"

class gmGizmiteAbilityLimpetMine : public gmGizmiteAbilityWeapon {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 18;

  explicit gmGizmiteAbilityLimpetMine(gmMorphonActor* actor)
      : gmGizmiteAbilityWeapon(c_id, actor, End_ChargeHandover) {}

  bool CanActivate() const override;
  bool AllowActivate(gmMorphonData& data) override;
};
