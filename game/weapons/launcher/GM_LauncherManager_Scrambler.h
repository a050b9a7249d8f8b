// The launcher manager of the scrambler: arcing shots that open a sphere scrambling the creatures it reaches.
#pragma once
#include "game/weapons/launcher/GM_LauncherManager.h"

class gmLauncherManager_Scrambler : public gmLauncherManager {
 public:
  explicit gmLauncherManager_Scrambler(gmWeaponTypes::WeaponType type = gmWeaponTypes::WeaponType_Scrambler) : gmLauncherManager(type) {}
  ~gmLauncherManager_Scrambler() override = default;

  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) override;
};
