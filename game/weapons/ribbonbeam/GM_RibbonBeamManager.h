// The manager of the ribbon beams, types 9 ("RibbonBeam2", two strands over two segments) and 10
// ("RibbonBeam3", three strands over three segments). Its weapons drive their beams themselves; it updates
// the weapons and the flashes, one flash per place while it lives.
#pragma once
#include "game/weapons/GM_WeaponManagerBase2.h"

class gmDataDrivenEffectHandle;

class gmRibbonBeamManager : public gmWeaponManagerBase2 {
 public:
  // Flashes closer than this on every axis to a living one are not started.
  static constexpr float c_flashSpacing = 0.5f;

  explicit gmRibbonBeamManager(gmWeaponTypes::WeaponType type);
  ~gmRibbonBeamManager() override = default;

  // Strands (and segments in use) of a type: 3 for type 10, 2 otherwise.
  static int StrandCount(gmWeaponTypes::WeaponType type);

  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  // The pools go with the manager.
  void Shutdown() override {}
  // The weapons (which update their beams), then the flashes.
  void Update(float dt) override;
  int GetWeaponLevel() override { return m_weaponType; }
  // A flash at the event's place unless a living one is already there; no surface impact.
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) override;
  virtual void Reset() {}
  void CreateVisualEffects();

  const gmDataDrivenEffectHandle* GetMuzzleEffect() const { return m_muzzleEffect; }
  const gmDataDrivenEffectHandle* GetStrandEffect() const { return m_strandEffect; }
  const gmDataDrivenEffectHandle* GetCentreStrandEffect() const { return m_centreEffect; }
  const gmDataDrivenEffectHandle* GetImpactEffect() const { return m_impactEffect; }

 private:
  const gmDataDrivenEffectHandle* m_muzzleEffect = nullptr;
  const gmDataDrivenEffectHandle* m_strandEffect = nullptr;
  const gmDataDrivenEffectHandle* m_centreEffect = nullptr;
  const gmDataDrivenEffectHandle* m_impactEffect = nullptr;
};
