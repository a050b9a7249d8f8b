// The scrambler's shot: an arc that starts the scrambler's sphere where it strikes and then finishes
// through its states; without a hit it fizzles out once its flight is over or it has travelled 300 units.
#pragma once
#include "game/weapons/launcher/GM_LauncherProjectile.h"

class gmLauncherProjectile_Scrambler : public gmLauncherProjectile {
 public:
  enum State { State_Idle = 0, State_Flying = 1, State_Ending = 2, State_Ended = 3, State_Done = 4 };

  using gmLauncherProjectile::gmLauncherProjectile;

  bool Update(float dt) override;
  void UpdateEffects() override;
  void Reset() override;
  // Flying, the arc launched, "Scrambler_Launch".
  void Init() override;
  void SetChargePower(float power) override { m_chargePower = power; }
  float GetChargePower() const override { return m_chargePower; }
  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override;

  int GetState() const { return m_state; }

 private:
  int m_state = State_Idle;
  float m_ending = 0.0f;
  float m_chargePower = 1.0f;
};
