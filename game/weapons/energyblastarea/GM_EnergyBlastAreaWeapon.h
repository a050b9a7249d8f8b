// The boss energy cannon: pressing the trigger lights the muzzle, which follows the gun; releasing it launches
// the shot from the muzzle.
#pragma once
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/managers/GM_FireEffectBlock.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;

class gmEnergyBlastAreaWeapon : public gmWeaponBase2 {
 public:
  using MuzzleBlock = gmFireEffectBlock;

  // No muzzle instance without an effect.
  explicit gmEnergyBlastAreaWeapon(const gmDataDrivenEffectHandle* muzzle);
  ~gmEnergyBlastAreaWeapon() override;

  // The muzzle follows the gun.
  void Update(float dt) override;
  // The muzzle glow ends.
  void Reset() override;
  void InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) override {
    gmWeaponBase2::InitialiseProjectileForFiring(projectile);
  }
  // The muzzle lights on the gun; true.
  bool Fire() override;
  // A shot from the muzzle (1); 0 when none is free.
  int UnFire(float time) override;

  const MuzzleBlock& GetMuzzleBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetMuzzleInstance() const { return m_muzzle; }

 private:
  MuzzleBlock m_block;
  gmDataDrivenEffectInstance* m_muzzle = nullptr;
};
