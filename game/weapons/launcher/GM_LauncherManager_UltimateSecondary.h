// The launcher manager of the ultimate secondary weapon: a charging weapon whose straight bolts deal their charge.
#pragma once
#include "game/weapons/launcher/GM_LauncherManager.h"

class gmLauncherManager_UltimateSecondary : public gmLauncherManager {
 public:
  explicit gmLauncherManager_UltimateSecondary(gmWeaponTypes::WeaponType type = gmWeaponTypes::WeaponType_UltimateSecondary) : gmLauncherManager(type) {}
  ~gmLauncherManager_UltimateSecondary() override = default;

  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) override;
};
