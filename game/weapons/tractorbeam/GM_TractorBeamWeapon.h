// A tractor beam lent to a holder: Fire each frame while the trigger is held switches its one beam on (once),
// Update keeps the beam on the muzzle and grows it, UnFire turns it off and gives the projectile back. Its
// muzzle effect follows the gun while the beam is on.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/GM_WeaponBase2.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;
class gmTractorBeamProjectile;

class gmTractorBeamWeapon : public gmWeaponBase2 {
 public:
  // Laid out as the slots of the fire list.
  struct MuzzleBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };

  // The effect may be null (no muzzle visual).
  explicit gmTractorBeamWeapon(const gmDataDrivenEffectHandle* muzzle);
  ~gmTractorBeamWeapon() override;

  // While the beam is on: the muzzle effect and the beam follow the gun, and the beam grows.
  void Update(float dt) override;
  // UnFire(1.0).
  void Reset() override;
  // The base's launch; the projectile becomes the current beam and the muzzle effect starts.
  void InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) override;
  // False while a beam is on; otherwise the base's Fire.
  bool Fire() override;
  // The beam off and back to the manager, the muzzle effect ended; true whether a beam was on or not.
  int UnFire(float charge) override;

  // The beam that is on, or null (the knock-down command reads its head and tail).
  gmTractorBeamProjectile* GetCurrentBeam() const { return m_beam; }
  const MuzzleBlock& GetMuzzleBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetMuzzleInstance() const { return m_muzzle; }

 private:
  void FollowGun();

  MuzzleBlock m_block;
  gmDataDrivenEffectInstance* m_muzzle = nullptr;
  gmTractorBeamProjectile* m_beam = nullptr;
};

static_assert(gmBlockMatches<gmTractorBeamWeapon::MuzzleBlock>(s_FireEffectParametersDescription));
