// The manager of the unguided missiles of the heavy soldiers and the sky boss: straight rockets with a smoke
// trail and a looping engine sound, exploding into area damage on contact with a flash and a scorch.
#pragma once
#include "game/weapons/GM_WeaponManagerBase2.h"

class gmDataDrivenEffectHandle;

class gmMissileManager : public gmWeaponManagerBase2 {
 public:
  // How long an impact lives when its effect has no configuration (as a homing missile's).
  static constexpr float c_defaultImpactDuration = 1.5f;

  // Hit type 0x8, impact type 0.
  explicit gmMissileManager(gmWeaponTypes::WeaponType type);
  ~gmMissileManager() override = default;

  // A type without effects in the table ("MissileHG", "MissileSarge", "SkyrendMissile") is fatal.
  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  int GetWeaponLevel() override { return m_weaponType; }
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) override;

 private:
  void CreateVisualEffects();

  const gmDataDrivenEffectHandle* m_fireEffect = nullptr;
  const gmDataDrivenEffectHandle* m_projectileEffect = nullptr;
  const gmDataDrivenEffectHandle* m_impactEffect = nullptr;
};
