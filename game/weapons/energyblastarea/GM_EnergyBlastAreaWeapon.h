// The boss energy cannon: pressing the trigger lights the muzzle, which follows the gun; releasing it launches
// the shot from the muzzle.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/GM_WeaponBase2.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;

class gmEnergyBlastAreaWeapon : public gmWeaponBase2 {
 public:
  // Laid out as the slots of the fire list.
  struct MuzzleBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };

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
  void PlaceMuzzle();

  MuzzleBlock m_block;
  gmDataDrivenEffectInstance* m_muzzle = nullptr;
};

static_assert(gmBlockMatches<gmEnergyBlastAreaWeapon::MuzzleBlock>(s_FireEffectParametersDescription));
