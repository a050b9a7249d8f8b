// The companion robot's flak cannon: each shot leaves the muzzle along the gun's aim with a flash that
// follows the gun. The weapon remembers its last shell until the trigger is released, so that a reset while
// the button is still held takes that shell back.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/GM_WeaponBase2.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;

class gmFlakBurstWeapon : public gmWeaponBase2 {
 public:
  // Laid out as the slots of the fire list.
  struct MuzzleBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };

  explicit gmFlakBurstWeapon(const gmDataDrivenEffectHandle* muzzle);
  ~gmFlakBurstWeapon() override;

  // The muzzle flash follows the gun.
  void Update(float dt) override;
  // The flash ends and the last shell, while it is still this weapon's in flight, is reset and taken back.
  void Reset() override;
  void InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) override;
  // One shell, remembered as the last; false when none is free.
  bool Fire() override;
  // Forgets the last shell, which flies on; always false.
  int UnFire(float time) override;

  gmWeaponProjectileBase2* GetLastShell() const { return m_lastShell; }
  bool HasFired() const { return m_fired; }
  const MuzzleBlock& GetMuzzleBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetMuzzleInstance() const { return m_muzzle; }

 private:
  void WriteMuzzle();

  MuzzleBlock m_block;
  gmDataDrivenEffectInstance* m_muzzle;
  gmWeaponProjectileBase2* m_lastShell = nullptr;
  bool m_fired = false;
};

static_assert(gmBlockMatches<gmFlakBurstWeapon::MuzzleBlock>(s_FireEffectParametersDescription));
