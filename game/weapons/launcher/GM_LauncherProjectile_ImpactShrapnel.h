// A piece of the impact gun's burst: a straight shot with its own trail ("ImpactGunBullet2") and its own
// collision handler, thrown out from the burst point; the impact-gun manager flies and takes back the pieces.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;
class gmLauncherImpactShrapnelHandler;

class gmLauncherProjectile_ImpactShrapnel : public gmWeaponProjectileBase2 {
 public:
  struct TrailBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlVector3D> back = mlVector3D(-1.0f, 0.0f, 0.0f);
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };
  static constexpr float c_collisionRadius = 0.75f;

  explicit gmLauncherProjectile_ImpactShrapnel(const gmDataDrivenEffectHandle* trail);
  ~gmLauncherProjectile_ImpactShrapnel() override;

  void UpdateEffects() override;
  void EndEffects() override;
  bool CreateCollisionData(const qorString& materialName) override;
  // The base's, then the trail started.
  void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;

  gmLauncherImpactShrapnelHandler* GetShrapnelHandler() const;
  const TrailBlock& GetTrailBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetTrailInstance() const { return m_trail; }

 private:
  TrailBlock m_block;
  gmDataDrivenEffectInstance* m_trail;
};

static_assert(gmBlockMatches<gmLauncherProjectile_ImpactShrapnel::TrailBlock>(s_ProjectileEffectParametersDescription));
