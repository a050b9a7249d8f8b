// The launcher manager of the vortex cannon: vortices that roll along the ground pulling creatures in; it has no impacts.
#pragma once
#include "game/weapons/launcher/GM_LauncherManager.h"

class gmLauncherManager_VortexCannon : public gmLauncherManager {
 public:
  explicit gmLauncherManager_VortexCannon(gmWeaponTypes::WeaponType type = gmWeaponTypes::WeaponType_VortexCannon) : gmLauncherManager(type) {}
  ~gmLauncherManager_VortexCannon() override = default;

  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
};
