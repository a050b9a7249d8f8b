// The manager of the companion robot's electric arc guns: level 0 the arc gun (type 11, two sub-arcs), level 1
// the heavy one (type 12, four). Its beams are driven by the weapons that fire them, not by the manager; a hit
// flashes once per place: a new flash is made only where no live one lies within half a unit.
#pragma once
#include "game/weapons/GM_WeaponManagerBase2.h"

class gmDataDrivenEffectHandle;

class gmElectricArcManager : public gmWeaponManagerBase2 {
 public:
  enum WeaponLevel : int { Level_0 = 0, Level_1 = 1 };
  // What the beam's ray is tested against.
  static constexpr unsigned int c_beamMask = 0x08209068;
  // The impacts beyond one per beam, and the pool when there are fewer than two beams.
  static constexpr int c_extraImpacts = 6;
  // A flash this close on every axis to a live one is not made again.
  static constexpr float c_flashSpacing = 0.5f;

  // Level 0 builds type 11; any other level type 12 (with no effect names beyond level 1). Hit type 0x8,
  // impact kind contact.
  explicit gmElectricArcManager(WeaponLevel level);
  ~gmElectricArcManager() override = default;

  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  int GetWeaponLevel() override { return m_level; }
  // A flash turned to the event's normal unless a live one is near; a surface impact for a surface hit.
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) override;
  void CreateVisualEffects();

  // The four effect names of a level (muzzle, beam, sub-arc, impact); null for a level outside 0 and 1.
  static const char* const* GetEffectNames(int level);
  // 2 at level 0, 4 otherwise.
  int GetSubArcCount() const { return m_level == Level_0 ? 2 : 4; }

  const gmDataDrivenEffectHandle* GetMuzzleEffect() const { return m_muzzleEffect; }
  const gmDataDrivenEffectHandle* GetBeamEffect() const { return m_beamEffect; }
  const gmDataDrivenEffectHandle* GetSubArcEffect() const { return m_subArcEffect; }
  const gmDataDrivenEffectHandle* GetImpactEffect() const { return m_impactEffect; }

 protected:
  // The beams move with their weapons' updates.
  void UpdateProjectiles(float) override {}

 private:
  WeaponLevel m_level;
  const gmDataDrivenEffectHandle* m_muzzleEffect = nullptr;
  const gmDataDrivenEffectHandle* m_beamEffect = nullptr;
  const gmDataDrivenEffectHandle* m_subArcEffect = nullptr;
  const gmDataDrivenEffectHandle* m_impactEffect = nullptr;
};
