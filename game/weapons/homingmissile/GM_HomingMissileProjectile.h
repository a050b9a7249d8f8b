// A homing missile: moved by the homing motion, trailing smoke and a looping trail sound that follow it. Its
// area handler (it never rebounds) explodes it into area damage on contact, with two booms; the invisible
// missile then stays pooled as active until its smoke has faded.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;
class gmWeaponLogic2_HomingMissile;

class gmHomingMissileProjectile : public gmWeaponProjectileBase2 {
 public:
  // Laid out as the slots of the rocket list.
  struct TrailBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmStoredParameter<mlVector3D> curvePosition = mlVector3DZero;
    gmStoredParameter<mlVector3D> curveDirection = mlVectorX;
  };
  static constexpr float c_collisionRadius = 0.5f;

  // Without an effect the smoke is inert (a missile that ends is freed at once).
  explicit gmHomingMissileProjectile(const gmDataDrivenEffectHandle* trail);
  ~gmHomingMissileProjectile() override;

  // The trail sound follows the missile.
  bool Update(float dt) override;
  void UpdateEffects() override;
  // Starts the looping trail sound.
  void InitEffects(int level) override;
  // The smoke ends and the trail sound stops.
  void EndEffects() override;
  bool CreateCollisionData(const qorString& materialName) override;
  void WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override;
  void ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override;
  void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;

  // The target of the missile's motion; null flies straight.
  void SetTarget(gmCreatureBase* target);
  // True while the smoke has not yet finished.
  bool UpdateAfterEffects(float dt);
  gmWeaponLogic2_HomingMissile* GetHomingLogic() const;

  const TrailBlock& GetTrailBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetTrailInstance() const { return m_trail; }
  unsigned int GetTrailVoice() const { return m_trailVoice; }

 private:
  void Impact(gmSurfaceImpactManager::ImpactEvent& event);
  void StopTrailVoice();

  TrailBlock m_block;
  gmDataDrivenEffectInstance* m_trail;
  unsigned int m_trailVoice = 0;
};

static_assert(gmBlockMatches<gmHomingMissileProjectile::TrailBlock>(s_RocketProjectileEffectParametersDescription));
