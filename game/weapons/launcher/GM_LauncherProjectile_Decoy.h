// The dark-vitrion bolt (and the mines' shots, whose launch sounds it plays): an arc that ends in its
// manager's impact where it strikes, and fizzles out without one once its flight is over or it has
// travelled 300 units.
#pragma once
#include "game/weapons/launcher/GM_LauncherProjectile_Arc.h"

class gmLauncherProjectile_Decoy : public gmLauncherProjectile_Arc {
 public:
  using gmLauncherProjectile_Arc::gmLauncherProjectile_Arc;

  void InitEffects(int weaponType) override;
  void Init() override;
  void SetChargePower(float power) override { m_chargePower = power; }
  float GetChargePower() const override { return m_chargePower; }
  void SetVelocity(bool inherit, const mlVector3D& velocity) override;

 protected:
  // Its effects end.
  void EndShot() override { EndEffects(); }

 private:
  bool m_inheritVelocity = false;
  mlVector3D m_inheritedVelocity = mlVector3DZero;
  float m_chargePower = 0.0f;
};
