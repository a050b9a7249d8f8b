// The ultimate secondary weapon's shot: a straight bolt that deals its charge power × "Damage1" to the
// creature or object it strikes (not its owner) and ends in its manager's impact.
#pragma once
#include "game/weapons/launcher/GM_LauncherProjectile.h"

class gmLauncherProjectile_Damage : public gmLauncherProjectile {
 public:
  using gmLauncherProjectile::gmLauncherProjectile;

  void UpdateEffects() override;
  void SetChargePower(float power) override { m_chargePower = power; }
  float GetChargePower() const override { return m_chargePower; }
  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override { ObjectCollisionHandler(event); }

 private:
  float m_chargePower = 1.0f;
};
