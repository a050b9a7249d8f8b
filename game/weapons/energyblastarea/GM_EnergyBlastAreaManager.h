// The manager of the boss energy cannon (type 56 "GravmaulCannon"): a straight shot, launched when the trigger
// is released, that sets off area damage where it strikes (its area collision handler) and flashes there.
#pragma once
#include "game/weapons/GM_WeaponManagerBase2.h"

class gmDataDrivenEffectHandle;

class gmEnergyBlastAreaManager : public gmWeaponManagerBase2 {
 public:
  // Impact kind default; hit type 0x10 for type 56 (others keep 0x1).
  explicit gmEnergyBlastAreaManager(gmWeaponTypes::WeaponType type);
  ~gmEnergyBlastAreaManager() override = default;

  // The impact pool only when the impact effect was found.
  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  void Shutdown() override { gmWeaponManagerBase2::Shutdown(); }
  // The weapon type.
  int GetWeaponLevel() override { return m_weaponType; }
  // A flash at the event's position when an impact is free.
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) override;
  // A type other than 56 stops the program.
  void CreateVisualEffects();

  const gmDataDrivenEffectHandle* GetImpactEffect() const { return m_impactEffect; }

 private:
  const gmDataDrivenEffectHandle* m_muzzleEffect = nullptr;
  const gmDataDrivenEffectHandle* m_projectileEffect = nullptr;
  const gmDataDrivenEffectHandle* m_impactEffect = nullptr;
};
