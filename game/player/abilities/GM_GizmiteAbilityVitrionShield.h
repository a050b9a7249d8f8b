// The companion ability of bit 35: an energy shield that stops gun and laser hits while activated; after a
// hit its effect faces the hit for a while, then follows the robot's orientation again.
#pragma once
#include "game/actors/GM_DamageDetails.h"
#include "game/player/abilities/GM_GizmiteAbilityShield.h"

class gmGizmiteAbilityVitrionShield : public gmGizmiteAbilityShield {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 35;

  explicit gmGizmiteAbilityVitrionShield(gmMorphonActor* actor);
  void PassiveUpdate(gmMorphonData& data, float dt) override;
  void DoEndActivate(gmMorphonData& data, std::uint32_t flags) override;

  float GetDirectionTimer() const { return m_directionTimer; }
  // The weapon types it stops.
  static bool IsEnergyWeapon(int weaponType);

 protected:
  bool Stops(const gmDamageDetails& details) const override { return IsEnergyWeapon(details.weaponType); }
  const char* HitSound() const override { return "VitrionShield_Hit"; }
  void Hit() override;

 private:
  float m_directionTimer = 0.0f;
};

// How long a hit turns the energy shield's effect, in seconds.
extern float g_directionInterpolationTime;
