// A blaster's bullet: flies straight, carries the charge it was fired with, sounds its type's fire sound as it
// leaves and starts the family's impact where it hits.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/effects/parameters/GM_ValueParameter.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;

class gmMachineGunProjectile : public gmWeaponProjectileBase2 {
 public:
  // Laid out as the slots of the charging projectile list.
  struct BulletBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlVector3D> back = mlVector3D(-1.0f, 0.0f, 0.0f);
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmFloatParameter charge = 1.0f;
    gmFloatParameter radius = 0.0f;
  };

  explicit gmMachineGunProjectile(const gmDataDrivenEffectHandle* bullet);
  ~gmMachineGunProjectile() override;

  void UpdateEffects() override;
  // The fire sound of the weapon type `level`.
  void InitEffects(int level) override;
  void EndEffects() override;
  float GetCharge() const override { return m_charge; }
  void SetCharge(float charge) override;
  void WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override;
  void ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override;
  void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;

  // The charged shot's collision data: as CreateCollisionData's, with the charge-up handler. True when built.
  bool CreateCollisionDataForChargeUp(const qorString& material);

  const BulletBlock& GetBulletBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetBulletInstance() const { return m_bullet; }

 private:
  // The hit, named in the debug output ("the world" or "an object" struck).
  void Impact(gmSurfaceImpactManager::ImpactEvent& event, const char* struck);

  BulletBlock m_block;
  gmDataDrivenEffectInstance* m_bullet;
  float m_charge = 1.0f;
};

static_assert(gmBlockMatches<gmMachineGunProjectile::BulletBlock>(s_ChargingProjectileEffectParametersDescription));
