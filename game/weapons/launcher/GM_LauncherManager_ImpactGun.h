// The launcher manager of the impact gun: shells that burst into eight pieces of shrapnel, which this manager
// flies from a pool of its own (8 pieces and impacts for one shell, 16 for more).
#pragma once
#include "game/weapons/launcher/GM_LauncherManager.h"

class gmWeaponProjectile2Pool;

class gmLauncherManager_ImpactGun : public gmLauncherManager {
 public:
  static constexpr int c_piecesPerBurst = 8;
  static constexpr int c_mostPieces = 16;
  // A plain hit's impact and a burst's, as their "Charge".
  static constexpr float c_hitCharge = 0.5f;
  static constexpr float c_burstCharge = 1.0f;

  explicit gmLauncherManager_ImpactGun(gmWeaponTypes::WeaponType type = gmWeaponTypes::WeaponType_ImpactGun)
      : gmLauncherManager(type) {}
  // Deletes the shrapnel pool.
  ~gmLauncherManager_ImpactGun() override;

  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  void Shutdown() override;
  // The base's, then the shrapnel; a piece whose flight is over returns to its pool.
  void Update(float dt) override;
  void UpdateEffects() override;
  // A basic impact ("Charge" 0.5) where a piece struck; the piece goes on.
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) override;
  void ReclaimAllProjectile() override;
  // The base's effects, then the shrapnel's trail.
  void CreateVisualEffects() override;

  // The shell's burst: an impact ("Charge" 1.0) and "Boom", eight pieces thrown out around +Z from the burst
  // point plus the normal (a missing piece skipped), and the shell ended.
  void SpawnShrapnel(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* shell);

  gmWeaponProjectile2Pool* GetShrapnelPool() const { return m_shrapnelPool; }
  const gmDataDrivenEffectHandle* GetShrapnelEffect() const { return m_shrapnelEffect; }
  // min(8 × projectileCount, 16).
  static int PieceCount(int projectileCount);

 private:
  // A free basic impact started at the event with the charge; false when none is free.
  bool StartImpact(gmSurfaceImpactManager::ImpactEvent& event, float charge);

  gmWeaponProjectile2Pool* m_shrapnelPool = nullptr;
  const gmDataDrivenEffectHandle* m_shrapnelEffect = nullptr;
};
