// The launcher manager of the cannon: a charging weapon (shaking the camera three quarters as hard) whose arcing shells burst into
// blasts that grow with the charge.
#pragma once
#include "game/weapons/launcher/GM_LauncherManager.h"

class gmLauncherManager_Cannon : public gmLauncherManager {
 public:
  explicit gmLauncherManager_Cannon(gmWeaponTypes::WeaponType type = gmWeaponTypes::WeaponType_Cannon) : gmLauncherManager(type) {}
  ~gmLauncherManager_Cannon() override = default;

  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) override;
};
