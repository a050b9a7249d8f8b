// A sniper shot: flies straight and fast on a small sphere, sounds its type's shot as it leaves (type 39's
// three times at once) and flashes where it strikes.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;

class gmSniperRifleProjectile : public gmWeaponProjectileBase2 {
 public:
  // The shot's collision sphere.
  static constexpr float c_radius = 0.1f;

  // Laid out as the slots of the projectile list.
  struct ShotBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlVector3D> back = mlVector3D(-1.0f, 0.0f, 0.0f);
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };

  explicit gmSniperRifleProjectile(const gmDataDrivenEffectHandle* shot);
  ~gmSniperRifleProjectile() override;

  // A sphere of c_radius on the named material with the direct hit's handler; false without the material.
  bool CreateCollisionData(const qorString& materialName) override;
  void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;
  // The shot sound of weapon type `level`.
  void InitEffects(int level) override;
  void UpdateEffects() override;
  void EndEffects() override;
  void WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override;
  void ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override;

  const ShotBlock& GetShotBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetShotInstance() const { return m_shot; }

 private:
  // The hit, named in the debug output ("the world" or "an object" struck).
  void Impact(gmSurfaceImpactManager::ImpactEvent& event, const char* struck);

  ShotBlock m_block;
  gmDataDrivenEffectInstance* m_shot;
};

static_assert(gmBlockMatches<gmSniperRifleProjectile::ShotBlock>(s_ProjectileEffectParametersDescription));
