// A companion armour: it absorbs a share of every hit, up to a limit per hit, from a pool that is never
// refilled, and shows what is left of the pool in its charge bar.
#pragma once
#include "game/player/abilities/GM_GizmiteAbility.h"

class gmGizmiteAbilityArmorBase : public gmGizmiteAbility {
 public:
  // The shields whose activation in slot 3 silences the armour's hit sound.
  static constexpr std::uint64_t c_shieldIds = 0x10A00000000ull;
  // Water and lava damage are absorbed silently.
  static constexpr int c_waterDamage = 0x8000;
  static constexpr int c_lavaDamage = 0x10000;

  // The pool, share and limit come from the companion's static record ("MaxDamageToAbsorb",
  // "AbsorbPercentage", "MaxAbsorbPerHit"); the hit sound is the kind's (null for none).
  gmGizmiteAbilityArmorBase(std::uint64_t id, gmMorphonActor* actor, const char* hitSound);

  // Takes the absorbed share off the hit; the pool gives no more than it holds.
  void ModifyDamage(gmDamageDetails& details) override;
  void PassiveUpdate(gmMorphonData&, float) override {}
  bool OkayToRecharge(gmMorphonData& data, float dt) override { return gmGizmiteAbility::OkayToRecharge(data, dt); }

  float GetAbsorbPool() const { return m_absorbPool; }
  float GetAbsorbPoolMaximum() const { return m_absorbPoolMaximum; }
  float GetAbsorbFraction() const { return m_absorbFraction; }
  float GetMaxAbsorbPerHit() const { return m_maxAbsorbPerHit; }
  // Sets the tuning as a static record would.
  void SetAbsorption(float pool, float fraction, float maxPerHit);

 private:
  bool HitSoundSilenced(const gmDamageDetails& details) const;

  float m_absorbPool = 0.0f;
  float m_absorbPoolMaximum = 0.0f;
  float m_absorbFraction = 0.0f;
  float m_maxAbsorbPerHit = 0.0f;
  const char* m_hitSound;
};
