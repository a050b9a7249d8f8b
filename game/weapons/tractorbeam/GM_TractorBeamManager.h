// The manager of the tractor beam (type 23): its weapons each drive one held beam; the manager updates the
// weapons and the impacts that mark where the beams touch, and starts an impact only where no live one lies
// close, so a beam resting on one spot does not pile them up.
#pragma once
#include "game/weapons/GM_WeaponManagerBase2.h"

class gmDataDrivenEffectHandle;

class gmTractorBeamManager : public gmWeaponManagerBase2 {
 public:
  // The collision types the beam tests (creatures, hit locations, objects).
  static constexpr unsigned int c_beamCollisionTypes = 0x8001068;
  // The impacts beside the projectiles' count, and the most for one or no projectile.
  static constexpr int c_extraImpacts = 6;
  // An impact closer than this to a new contact on every axis keeps the contact from starting another.
  static constexpr float c_impactSpacing = 0.5f;
  // The life of an impact whose effect has no configuration to say.
  static constexpr float c_defaultImpactLife = 1.5f;

  explicit gmTractorBeamManager(gmWeaponTypes::WeaponType type);
  ~gmTractorBeamManager() override = default;

  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  // The active weapons (which update their beams), then the active impacts; projectiles are not updated here.
  void Update(float dt) override;
  // The beam touched something at the event's position: an impact there unless a live one lies within 0.5, and
  // a surface impact when the event has surface flags.
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) override;

  // The impacts a manager of that many projectiles pools.
  static int ImpactCount(int projectileCount);
  const gmDataDrivenEffectHandle* GetFireEffect() const { return m_fireEffect; }
  const gmDataDrivenEffectHandle* GetProjectileEffect() const { return m_projectileEffect; }
  const gmDataDrivenEffectHandle* GetImpactEffect() const { return m_impactEffect; }

 private:
  void CreateVisualEffects();

  const gmDataDrivenEffectHandle* m_fireEffect = nullptr;
  const gmDataDrivenEffectHandle* m_projectileEffect = nullptr;
  const gmDataDrivenEffectHandle* m_impactEffect = nullptr;
};
