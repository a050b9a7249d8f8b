// The electric arc gun: while its holder keeps the trigger down it runs one beam from the muzzle along the aim,
// moving the beam's source with the gun every frame; releasing the trigger ends the beam and gives it back.
#pragma once
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/managers/GM_FireEffectBlock.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;
class gmElectricArcProjectile;

class gmElectricArcWeapon : public gmWeaponBase2 {
 public:
  using MuzzleBlock = gmFireEffectBlock;

  // No muzzle instance without an effect.
  explicit gmElectricArcWeapon(const gmDataDrivenEffectHandle* muzzle);
  ~gmElectricArcWeapon() override;

  // While a beam runs: the muzzle and the beam's source follow the gun, then the beam is updated.
  void Update(float dt) override;
  // UnFire.
  void Reset() override;
  void InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) override;
  // Starts the beam; false while one runs or when none is free.
  bool Fire() override;
  // Ends the beam (when one runs) and the muzzle flash; always 1.
  int UnFire(float time) override;

  gmElectricArcProjectile* GetBeam() const { return m_beam; }
  const MuzzleBlock& GetMuzzleBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetMuzzleInstance() const { return m_muzzle; }

 private:
  MuzzleBlock m_block;
  gmDataDrivenEffectInstance* m_muzzle = nullptr;
  gmElectricArcProjectile* m_beam = nullptr;
};
