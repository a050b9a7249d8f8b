// The companion ability of bit 15: a companion weapon that hands its charge-up to the weapon when its activation ends.
// Releasing the button stops the burst.
#pragma once
#include "game/player/abilities/GM_GizmiteAbilityWeapon.h"

class gmGizmiteAbilityFlakBurst : public gmGizmiteAbilityWeapon {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 15;

  explicit gmGizmiteAbilityFlakBurst(gmMorphonActor* actor) : gmGizmiteAbilityWeapon(c_id, actor, End_ChargeHandover) {}

  void PassiveUpdate(gmMorphonData& data, float dt) override;
};
