// The base of the beams that their weapons drive (the electric arc, the plasma cannons): a projectile moved by a
// beam ray, switched on at the muzzle, aimed anew from the gun every frame, with the glow of a laser
// projectile effect from the beam's source to its tip.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;
class gmWeaponLogic2_BeamRay;

class gmWeaponBeamProjectile : public gmWeaponProjectileBase2 {
 public:
  // Laid out as the slots of the laser projectile list.
  struct BeamBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlVector3D> back = mlVector3D(-1.0f, 0.0f, 0.0f);
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmStoredParameter<mlVector3D> emitPosition = mlVector3DZero;
  };

  // No glow without an effect.
  explicit gmWeaponBeamProjectile(const gmDataDrivenEffectHandle* beam);
  ~gmWeaponBeamProjectile() override;

  // The glow ends.
  void EndEffects() override;
  // The beam switched on at the position, turned to the orientation (source and tip there, active), its
  // collision on and its glow lit.
  void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;

  // The beam's source and aim (nothing without a beam ray).
  void SetSource(mlVector3D start, mlVector3D direction);
  gmWeaponLogic2_BeamRay* GetBeam() const;
  const BeamBlock& GetBeamBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetBeamInstance() const { return m_beam; }

 protected:
  // The firing weapon's manager starts its impact for the event.
  void Flash(gmSurfaceImpactManager::ImpactEvent& event);

  BeamBlock m_block;

 private:
  gmDataDrivenEffectInstance* m_beam = nullptr;
};

static_assert(gmBlockMatches<gmWeaponBeamProjectile::BeamBlock>(s_LaserProjectileEffectParametersDescription));
