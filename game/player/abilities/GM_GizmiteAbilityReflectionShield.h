// The companion ability of bit 40: a shield that stops every hit while activated.
#pragma once
#include "game/player/abilities/GM_GizmiteAbilityShield.h"

class gmGizmiteAbilityReflectionShield : public gmGizmiteAbilityShield {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 40;

  explicit gmGizmiteAbilityReflectionShield(gmMorphonActor* actor);
  void PassiveUpdate(gmMorphonData& data, float dt) override;

 protected:
  bool Stops(const gmDamageDetails&) const override { return true; }
  const char* HitSound() const override { return "VitrionShield_Hit"; }
  mlVector3D HitSoundPosition(const gmDamageDetails& details) const override;
};
