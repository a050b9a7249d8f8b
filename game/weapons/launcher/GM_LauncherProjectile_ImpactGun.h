// The impact gun's shell: a straight shot that bursts into eight pieces of shrapnel where it strikes, or
// where its flight ends. A creature or object takes "Damage1" first; its owner and bodies without a damage
// taker are passed through, and a reflection shield turns it away unhurt.
#pragma once
#include "game/weapons/launcher/GM_LauncherProjectile.h"

class gmLauncherProjectile_ImpactGun : public gmLauncherProjectile {
 public:
  using gmLauncherProjectile::gmLauncherProjectile;

  // A flight that ends bursts where the shell is.
  bool Update(float dt) override;
  // "ImpactGun_Fire".
  void InitEffects(int weaponType) override;
  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override { ObjectCollisionHandler(event); }

 private:
  void Burst(gmSurfaceImpactManager::ImpactEvent& event);
};
