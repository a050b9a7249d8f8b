// The manager of the spider tanks' plasma cannon (type 47 "PlasmaCannon1"): a charge-and-release beam. Its
// weapons drive their one beam each; the manager updates the weapons and the impact flashes, never the beams.
// A beam's hit flashes where it struck, and a hit on the world raises a surface impact of the contact kind.
#pragma once
#include "game/weapons/GM_WeaponManagerBase2.h"

class gmDataDrivenEffectHandle;

class gmPlasmaCannonManager : public gmWeaponManagerBase2 {
 public:
  // What the beam's ray is tested against.
  static constexpr unsigned int c_beamMask = 0x800116D;

  // Impact kind contact; hit type 0x10 for type 47 (others keep 0x1).
  explicit gmPlasmaCannonManager(gmWeaponTypes::WeaponType type);
  ~gmPlasmaCannonManager() override = default;

  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  // A flash at the event's position when an impact is free; a surface impact whenever the event has surface
  // flags.
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) override;
  // A type other than 47 stops the program.
  void CreateVisualEffects();

  const gmDataDrivenEffectHandle* GetImpactEffect() const { return m_impactEffect; }

 protected:
  // The beams move with their weapons' updates.
  void UpdateProjectiles(float) override {}

 private:
  const gmDataDrivenEffectHandle* m_muzzleEffect = nullptr;
  const gmDataDrivenEffectHandle* m_beamEffect = nullptr;
  const gmDataDrivenEffectHandle* m_impactEffect = nullptr;
};
