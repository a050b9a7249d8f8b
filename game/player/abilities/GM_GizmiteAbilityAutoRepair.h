// The companion ability of bit 44 (id 0x100000000000): automatic repair. Every frame, activated or not and
// whatever its charge, it heals the player character at its rate, faster while the sidekick is Fusebonded.
#pragma once
#include "game/player/abilities/GM_GizmiteAbility.h"

class gmGizmiteAbilityAutoRepair : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 44;

  // The rates come from the companion's static record ("HealthRegenPerSecond",
  // "FusebondedHealthRegenPerSecond").
  explicit gmGizmiteAbilityAutoRepair(gmMorphonActor* actor);

  // A destroyed robot (no energy left) is not repaired.
  void PassiveUpdate(gmMorphonData& data, float dt) override;

  float GetRegenRate() const { return m_regenRate; }
  float GetFusebondedRegenRate() const { return m_fusebondedRegenRate; }
  void SetRegenRates(float rate, float fusebondedRate) {
    m_regenRate = rate;
    m_fusebondedRegenRate = fusebondedRate;
  }

 private:
  float m_regenRate = 0.0f;
  float m_fusebondedRegenRate = 0.0f;
};
