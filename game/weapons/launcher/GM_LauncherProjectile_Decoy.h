// The dark-vitrion bolt (and the mines' shots, whose launch sounds it plays): an arc that ends in its
// manager's impact where it strikes, and fizzles out without one once its flight is over or it has
// travelled 300 units.
#pragma once
#include "game/weapons/launcher/GM_LauncherProjectile.h"

class gmLauncherProjectile_Decoy : public gmLauncherProjectile {
 public:
  enum State { State_Idle = 0, State_Flying = 1, State_Ending = 2, State_Ended = 3, State_Done = 4 };

  using gmLauncherProjectile::gmLauncherProjectile;

  bool Update(float dt) override;
  void InitEffects(int weaponType) override;
  void Reset() override;
  void Init() override;
  void SetChargePower(float power) override { m_chargePower = power; }
  float GetChargePower() const override { return m_chargePower; }
  void SetVelocity(bool inherit, const mlVector3D& velocity) override;
  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override;

  int GetState() const { return m_state; }

 private:
  int m_state = State_Idle;
  bool m_inheritVelocity = false;
  mlVector3D m_inheritedVelocity = mlVector3DZero;
  float m_chargePower = 0.0f;
};
