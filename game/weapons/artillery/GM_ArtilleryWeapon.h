// A lobbing weapon: the shell leaves the muzzle along the gun's aim (the robot's grenade launcher lifts its
// arc a little), with a muzzle flash that follows the gun.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/GM_WeaponBase2.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;

class gmArtilleryWeapon : public gmWeaponBase2 {
 public:
  // Laid out as the slots of the fire list.
  struct MuzzleBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };

  gmArtilleryWeapon(const gmDataDrivenEffectHandle* muzzle, bool liftsTrajectory);
  ~gmArtilleryWeapon() override;

  void Update(float dt) override;
  void Reset() override;
  void InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) override;

  bool LiftsTrajectory() const { return m_liftTrajectory; }
  const MuzzleBlock& GetMuzzleBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetMuzzleInstance() const { return m_muzzle; }

 private:
  MuzzleBlock m_block;
  gmDataDrivenEffectInstance* m_muzzle;
  bool m_liftTrajectory;
};

static_assert(gmBlockMatches<gmArtilleryWeapon::MuzzleBlock>(s_FireEffectParametersDescription));
