// The base of the launcher family's impacts: an effect instance (each kind builds it on its manager's
// impact effect) and the time it has left. The area kinds add a collision volume whose handler reports
// what it touches through the Hit operations.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "game/weapons/managers/GM_WeaponImpactBase.h"

class gmCreatureBase;
class gmDataDrivenEffectInstance;
class gmTakeDamageBase;
class plCollisionEvent;

class gmLauncherImpact : public gmWeaponImpactBase {
 public:
  gmLauncherImpact() = default;
  // Deletes the effect instance.
  ~gmLauncherImpact() override;

  // Time used up: the effect ends and false.
  bool Update(float dt) override;
  // Time −1, the effect ended.
  void Reset() override;
  virtual void Start(float, const mlVector3D&, const mlQuaternion&) {}
  virtual void SetExtraData(gmSurfaceImpactManager::ImpactEvent&, float) {}
  virtual void HitCreatureBase(const plCollisionEvent&, gmCreatureBase*) {}
  virtual void HitTakeDamageBase(const plCollisionEvent&, gmTakeDamageBase*) {}
  virtual void HitByWeapon(const plCollisionEvent&) {}

  float GetTimeRemaining() const { return m_time; }
  gmDataDrivenEffectInstance* GetEffectInstance() const { return m_effect; }

 protected:
  void EndEffect();

  gmDataDrivenEffectInstance* m_effect = nullptr;
  float m_time = 0.0f;
};
