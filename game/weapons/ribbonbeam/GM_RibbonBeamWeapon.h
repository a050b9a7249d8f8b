// The gun of a ribbon beam: while the trigger is held it runs one beam, whose source follows the muzzle every
// frame and which it updates itself; letting go ends the beam's strands and gives it back.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/GM_WeaponBase2.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;
class gmRibbonBeamProjectile;

class gmRibbonBeamWeapon : public gmWeaponBase2 {
 public:
  // Laid out as the slots of the fire list.
  struct MuzzleBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };

  // No muzzle instance without an effect.
  explicit gmRibbonBeamWeapon(const gmDataDrivenEffectHandle* muzzle);
  ~gmRibbonBeamWeapon() override;

  // While a beam runs: its source at the muzzle, the beam updated, the muzzle glow placed.
  void Update(float dt) override;
  // The muzzle glow ended and the beam stopped.
  void Reset() override;
  void InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) override;
  // False while a beam runs.
  bool Fire() override;
  // Ends the beam (if any) and gives it back; always 1.
  int UnFire(float time) override;
  // A beam taken back by its collision handler is forgotten first, so that it is not given back twice.
  void ReclaimProjectile(gmWeaponProjectileBase2* projectile) override;

  gmRibbonBeamProjectile* GetBeam() const { return m_beam; }
  const MuzzleBlock& GetMuzzleBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetMuzzleInstance() const { return m_muzzle; }

 private:
  void PlaceMuzzle(const mlVector3D& position, const mlQuaternion& orientation);

  MuzzleBlock m_block;
  gmDataDrivenEffectInstance* m_muzzle = nullptr;
  gmRibbonBeamProjectile* m_beam = nullptr;
};

static_assert(gmBlockMatches<gmRibbonBeamWeapon::MuzzleBlock>(s_FireEffectParametersDescription));
