// The cannon's shell: an arc that bursts into the cannon's blast where it strikes, or in the air once its
// flight is over or it has travelled 300 units. A creature or object it strikes takes "Damage1" first (not
// its owner, nor a reflection shield, off which it rings).
#pragma once
#include "game/weapons/launcher/GM_LauncherProjectile.h"

class gmLauncherProjectile_Cannon : public gmLauncherProjectile {
 public:
  enum State { State_Idle = 0, State_Flying = 1, State_Ending = 2, State_Ended = 3, State_Done = 4 };
  // The hit code of a burst in the air.
  static constexpr int c_airBurstCode = 16;

  using gmLauncherProjectile::gmLauncherProjectile;

  bool Update(float dt) override;
  void UpdateEffects() override;
  void InitEffects(int weaponType) override;
  // State 0; the effects are left alone.
  void Reset() override;
  void Init() override;
  void SetChargePower(float power) override { m_chargePower = power; }
  float GetChargePower() const override { return m_chargePower; }
  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override { ObjectCollisionHandler(event); }

  int GetState() const { return m_state; }

 private:
  int m_state = State_Idle;
  float m_burst = 0.0f;
  float m_chargePower = 1.0f;
};
