// The companion ability of bit 1: a companion weapon that hands its charge-up to the weapon when its activation ends.
// Each pulse adds a burst of three more shots, 0.04 s apart.
#pragma once
#include "game/player/abilities/GM_GizmiteAbilityWeapon.h"

class gmGizmiteAbilityHeavyAssaultBlaster : public gmGizmiteAbilityWeapon {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 1;

  explicit gmGizmiteAbilityHeavyAssaultBlaster(gmMorphonActor* actor)
      : gmGizmiteAbilityWeapon(c_id, actor, End_ChargeHandover) {}

  static constexpr float c_burstInterval = 0.04f;
  static constexpr int c_burstShots = 3;

  void PostPulse(gmMorphonData& data, float dt) override;
  void PassiveUpdate(gmMorphonData& data, float dt) override;
  int GetBurstShotsLeft() const { return m_burstShotsLeft; }

 private:
  float m_burstTimer = 0.0f;
  // A new blaster has no burst pending: its bursts start with a pulse.
  int m_burstShotsLeft = 0;
};
