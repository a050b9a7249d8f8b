// A plasma cannon's beam: a beam ray that grows from the muzzle along the gun's aim, following the gun, until
// it strikes a creature, an object or the world; the struck thing takes the direct damage once, and the hit
// flashes. Its weapon updates it; its glow stays lit until the weapon gives it back.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;
class gmWeaponLogic2_BeamRay;

class gmPlasmaCannonProjectile : public gmWeaponProjectileBase2 {
 public:
  // Laid out as the slots of the laser projectile list.
  struct BeamBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlVector3D> back = mlVector3D(-1.0f, 0.0f, 0.0f);
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmStoredParameter<mlVector3D> emitPosition = mlVector3DZero;
  };
  // How many voices the fire sound has.
  static constexpr int c_fireVoices = 6;

  // No glow without an effect.
  explicit gmPlasmaCannonProjectile(const gmDataDrivenEffectHandle* beam);
  ~gmPlasmaCannonProjectile() override;

  // The beam grows and tests its ray; a creature or object struck takes the damage and flashes (false), as
  // does the world (false); otherwise whether the beam still grows. True without a motion.
  bool Update(float dt) override;
  void UpdateEffects() override;
  // The fire sound, six voices at the beam's source, for type 47.
  void InitEffects(int type) override;
  void EndEffects() override;
  // Only the direct handler: the beam tests its ray itself.
  bool CreateCollisionData(const qorString& materialName) override;
  // The glow ends and the manager flashes the hit.
  void WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override;
  void ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override;
  // The beam starts at the position, turned to the orientation, and lights.
  void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;

  // The beam's start and aim (nothing without a motion).
  void SetSource(mlVector3D start, mlVector3D direction);
  gmWeaponLogic2_BeamRay* GetBeam() const;
  const BeamBlock& GetBeamBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetBeamInstance() const { return m_beam; }

 protected:
  // The manager's ApplyImpact for the event.
  void Flash(gmSurfaceImpactManager::ImpactEvent& event);

 private:
  BeamBlock m_block;
  gmDataDrivenEffectInstance* m_beam = nullptr;
};

static_assert(gmBlockMatches<gmPlasmaCannonProjectile::BeamBlock>(s_LaserProjectileEffectParametersDescription));
