// The launcher manager of the dark vitrion: a charging weapon whose arcing bolts open a pull that lasts 5 s plus 10 s at
// full charge.
#pragma once
#include "game/weapons/launcher/GM_LauncherManager.h"

class gmLauncherManager_DarkVitrion : public gmLauncherManager {
 public:
  explicit gmLauncherManager_DarkVitrion(gmWeaponTypes::WeaponType type = gmWeaponTypes::WeaponType_DarkVitrion) : gmLauncherManager(type) {}
  ~gmLauncherManager_DarkVitrion() override = default;

  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) override;
};
