// The actor of the medium clone soldier (also the grenade soldier's). Least form: the grunt's body, its own
// shared data, and the riot shield's health: at initialisation the type's "ShieldHealth" (100 without one)
// times the health multiplier for a creature that carries a shield, else 0.
#pragma once
#include "game/actors/GM_ActorGruntForm.h"

class gmActorMediumGrunt : public gmActorGruntForm {
 public:
  static constexpr float c_defaultShieldHealth = 100.0f;

  gmActorMediumGrunt() : gmActorGruntForm(s_staticData) {}

  float GetRiotShieldHealth() const { return m_riotShieldHealth; }
  // Never below 0; `hit` (may be null) is where the shield was struck.
  void SetRiotShieldHealth(float health, mlVector3D* hit);

  // Builds the type's shared data and prototype animation actor; shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorTypeStaticData* GetStaticDataOfType() { return s_staticData; }

 protected:
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;

 private:
  static gmActorTypeStaticData* s_staticData;
  float m_riotShieldHealth = 0.0f;
};
