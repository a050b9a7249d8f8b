// The gun of a bolt type: fires as every weapon does and flashes its muzzle where it fired; a spider tank's
// flash follows its moving gun.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/GM_WeaponBase2.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;

class gmEnergyBlastWeapon : public gmWeaponBase2 {
 public:
  // Laid out as the slots of the fire list.
  struct MuzzleBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };
  // The owners whose flash follows the gun: spider tanks.
  static constexpr std::uint64_t c_followingOwners = 0x2000;

  // No muzzle instance without an effect.
  explicit gmEnergyBlastWeapon(const gmDataDrivenEffectHandle* muzzle);
  ~gmEnergyBlastWeapon() override;

  void Update(float dt) override;
  void Reset() override;
  void InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) override;

  const MuzzleBlock& GetMuzzleBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetMuzzleInstance() const { return m_muzzle; }

 private:
  void PlaceMuzzle();

  MuzzleBlock m_block;
  gmDataDrivenEffectInstance* m_muzzle = nullptr;
};

static_assert(gmBlockMatches<gmEnergyBlastWeapon::MuzzleBlock>(s_FireEffectParametersDescription));
