// The manager of the flak cannon (weapon type 13): its weapons, its shells, each with its flak-burst motion,
// body and sensor, and two burst impacts that show where the shells burst. Weapons are updated before the
// shells, then the bursts.
#pragma once
#include "game/weapons/GM_WeaponManagerBase2.h"

class gmDataDrivenEffectHandle;

class gmFlakBurstManager : public gmWeaponManagerBase2 {
 public:
  enum WeaponLevel { Level_0 = 0 };
  // Two bursts can show at once.
  static constexpr int c_impactCount = 2;

  // The level is not kept.
  explicit gmFlakBurstManager(WeaponLevel level = Level_0);
  ~gmFlakBurstManager() override = default;

  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  // Weapons, then shells (an ended one goes back to the pool), then bursts.
  void Update(float dt) override;
  // A shell's own burst (hit code 0) as wide as the explosion radius, while a burst impact is free; any other
  // event is ignored.
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) override;

  const gmDataDrivenEffectHandle* GetMuzzleEffect() const { return m_muzzleEffect; }
  const gmDataDrivenEffectHandle* GetShellEffect() const { return m_shellEffect; }
  const gmDataDrivenEffectHandle* GetFirstBurstEffect() const { return m_firstBurstEffect; }
  const gmDataDrivenEffectHandle* GetSecondBurstEffect() const { return m_secondBurstEffect; }
  float GetFirstBurstLife() const { return m_firstBurstLife; }
  float GetSecondBurstLife() const { return m_secondBurstLife; }

 private:
  void CreateVisualEffects();

  const gmDataDrivenEffectHandle* m_muzzleEffect = nullptr;
  const gmDataDrivenEffectHandle* m_shellEffect = nullptr;
  const gmDataDrivenEffectHandle* m_firstBurstEffect = nullptr;
  const gmDataDrivenEffectHandle* m_secondBurstEffect = nullptr;
  float m_firstBurstLife = 0.0f;
  float m_secondBurstLife = 0.0f;
};
