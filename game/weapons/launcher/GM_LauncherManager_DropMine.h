// The launcher manager of the drop mine: bouncing throws that become mines lying in wait, projectileCount + 16
// of them at most. A mine that lands too steep for its owner to walk on (after a bounce), or that was stopped
// outright without one, goes off at once.
#pragma once
#include "game/weapons/launcher/GM_LauncherManager.h"

class gmLauncherManager_DropMine : public gmLauncherManager {
 public:
  // The mines lying beyond the projectiles.
  static constexpr int c_extraMines = 16;
  static constexpr float c_rebound = 1.0f;
  static constexpr int c_bounceLimit = 50;

  explicit gmLauncherManager_DropMine(gmWeaponTypes::WeaponType type = gmWeaponTypes::WeaponType_DropMine)
      : gmLauncherManager(type) {}
  ~gmLauncherManager_DropMine() override = default;

  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  // A free mine laid where the throw landed; the throw ends.
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) override;
  // While a mine is free to be laid.
  virtual bool CanFire() const;

  // The cosine of the steepest ground the creature walks on: the robot's walkable slope from its character's
  // tuning; 0 (nothing too steep) for any other creature.
  static float SlopeLimitOf(const gmCreatureBase* owner);
};
