// An unguided missile: moved by the straight-rocket motion, with a smoke trail and a looping engine sound that
// follow it; two launch sounds at once make its firing louder. Its area handler (it never rebounds) explodes
// it into area damage on contact; a missile that ends its flight by range goes quietly.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;

class gmMissileProjectile : public gmWeaponProjectileBase2 {
 public:
  // Laid out as the slots of the projectile list.
  struct TrailBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlVector3D> back = mlVector3D(-1.0f, 0.0f, 0.0f);
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };
  static constexpr float c_collisionRadius = 0.5f;

  explicit gmMissileProjectile(const gmDataDrivenEffectHandle* trail);
  ~gmMissileProjectile() override;

  bool Update(float dt) override;
  void UpdateEffects() override;
  void InitEffects(int) override {}
  void EndEffects() override;
  bool CreateCollisionData(const qorString& materialName) override;
  void WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override;
  void ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override;
  // The trail, the fire sound twice and the engine loop start.
  void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;

  const TrailBlock& GetTrailBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetTrailInstance() const { return m_trail; }
  unsigned int GetTrailVoice() const { return m_trailVoice; }

 private:
  void Impact(gmSurfaceImpactManager::ImpactEvent& event, gmSoundID sound);

  TrailBlock m_block;
  gmDataDrivenEffectInstance* m_trail;
  unsigned int m_trailVoice = 0;
};

static_assert(gmBlockMatches<gmMissileProjectile::TrailBlock>(s_ProjectileEffectParametersDescription));
