// A cluster rocket: moved by the twisting-rocket motion, its smoke trail oriented along the corkscrew it
// actually flies. Its area handler explodes it on contact; the invisible rocket then flies on until its motion
// ends and stays pooled as active until its trail has faded.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

#include <cstdint>

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;
class gmWeaponLogic2_TwistRocket;

class gmRocketLauncherProjectile : public gmWeaponProjectileBase2 {
 public:
  // Laid out as the slots of the rocket list.
  struct RocketBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmStoredParameter<mlVector3D> curvePosition = mlVector3DZero;
    gmStoredParameter<mlVector3D> curveDirection = mlVectorX;
  };
  static constexpr float c_collisionRadius = 0.5f;
  // The slope below which a rocket grazing a surface rebounds.
  static constexpr float c_reboundThreshold = 0.35f;

  // Without an effect the trail is inert (it never runs, so a rocket that ends is freed at once).
  explicit gmRocketLauncherProjectile(const gmDataDrivenEffectHandle* rocket);
  ~gmRocketLauncherProjectile() override;

  // The position before this frame's move is kept for the trail's orientation.
  bool Update(float dt) override;
  void UpdateEffects() override;
  void InitEffects(int) override {}
  void EndEffects() override;
  bool CreateCollisionData(const qorString& materialName) override;
  void WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override;
  void ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override;
  void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;

  // True while the trail has not yet stopped.
  bool UpdateAfterEffects(float dt);
  void SetStartingDirection(mlVector3D direction);
  gmWeaponLogic2_TwistRocket* GetTwistLogic() const;
  void ClearFlag() { m_flag = 0; }

  const RocketBlock& GetRocketBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetRocketInstance() const { return m_rocket; }
  const mlVector3D& GetLastPosition() const { return m_lastPosition; }

 private:
  // `struck` names the hit in the debug output ("the world" or "an object").
  void Impact(gmSurfaceImpactManager::ImpactEvent& event, const char* struck);

  RocketBlock m_block;
  gmDataDrivenEffectInstance* m_rocket;
  std::uint8_t m_flag = 0;
  mlVector3D m_lastPosition = mlVector3DZero;
};

static_assert(gmBlockMatches<gmRocketLauncherProjectile::RocketBlock>(s_RocketProjectileEffectParametersDescription));
