// The manager of the boss plasma cannon (type 53 "SkyrendCannon"): a charged beam whose tip sets off area
// damage where it touches. Its weapons drive their beams; the manager updates the weapons and the impact
// flashes, never the beams. A flash on a surface also raises a surface impact of the contact kind.
#pragma once
#include "game/weapons/GM_WeaponManagerBase2.h"

class gmDataDrivenEffectHandle;

class gmPlasmaCannonAreaManager : public gmWeaponManagerBase2 {
 public:
  // What the beam's ray is tested against.
  static constexpr unsigned int c_beamMask = 0x800106D;

  // Impact kind contact; hit type 0x10 for type 53 (others keep 0x1).
  explicit gmPlasmaCannonAreaManager(gmWeaponTypes::WeaponType type);
  ~gmPlasmaCannonAreaManager() override = default;

  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  void Shutdown() override { gmWeaponManagerBase2::Shutdown(); }
  // A flash at the event's position and, for a surface, a surface impact; nothing at all when no impact is free.
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) override;
  // A type other than 53 stops the program.
  void CreateVisualEffects();

  const gmDataDrivenEffectHandle* GetImpactEffect() const { return m_impactEffect; }

 protected:
  // The beams move with their weapons' updates.
  void UpdateProjectiles(float) override {}

 private:
  const gmDataDrivenEffectHandle* m_muzzleEffect = nullptr;
  const gmDataDrivenEffectHandle* m_projectileEffect = nullptr;
  const gmDataDrivenEffectHandle* m_impactEffect = nullptr;
};
