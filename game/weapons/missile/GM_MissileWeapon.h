// A missile launcher: the shot leaves the muzzle without scatter, with a muzzle flash that stays where it was
// fired, except on a spider tank, whose flash follows its gun.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/GM_WeaponBase2.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;

class gmMissileWeapon : public gmWeaponBase2 {
 public:
  // Laid out as the slots of the fire list.
  struct FireBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };
  // The spider tank's creature-type bit.
  static constexpr std::uint64_t c_spiderTank = 0x2000;

  explicit gmMissileWeapon(const gmDataDrivenEffectHandle* fire);
  ~gmMissileWeapon() override;

  void Update(float dt) override;
  void Reset() override;
  void InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) override;

  const FireBlock& GetFireBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetFireInstance() const { return m_fire; }

 private:
  void FollowMuzzle();

  FireBlock m_block;
  gmDataDrivenEffectInstance* m_fire;
};

static_assert(gmBlockMatches<gmMissileWeapon::FireBlock>(s_FireEffectParametersDescription));
