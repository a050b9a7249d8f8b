// The EMP blast itself: its own collision entity (a sphere that grows from "StartRadius" to "EndRadius" in half a
// second, or stops at "TimeDuration"), its hit handler, and the blast effect that follows the sphere.
#pragma once
#include "collision/PL_CollisionHelper.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/weapons/explosions/GM_BlastEffectParameters.h"

class gmCreatureBase;
class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;
class gmEMPCollisionHandler;
class gmWeaponDamageAttribute_EMP;
class plCollisionMaterial;
class plCollisionModelSphere;

class gmEMPHandler : public plCollisionHelper {
 public:
  // The effect's height is this share of its radius.
  static constexpr float c_flatness = 0.35f;
  // The sphere reaches its end radius when (2 t)^2 reaches 1.
  static constexpr float c_growthRate = 2.0f;

  // Inactive: a hit handler of the attribute's "MaxHitCreature" entries made the event handler, a sphere of
  // "StartRadius" shared with the given material, an instance of the blast effect (inert without one).
  gmEMPHandler(gmWeaponDamageAttribute_EMP* attribute, plCollisionMaterial* material,
               const gmDataDrivenEffectHandle* effect);
  virtual ~gmEMPHandler();
  gmEMPHandler(const gmEMPHandler&) = delete;
  gmEMPHandler& operator=(const gmEMPHandler&) = delete;

  // Arms the blast at `centre`: the sphere at its start radius there, collision on, the hit list emptied, the
  // effect started.
  void Setup(const mlVector3D& centre, gmCreatureBase* creature);
  // One step of growth; the blast ends past its duration or its end radius.
  void Update(float dt);
  // The effect ended, inactive, collision off.
  void End();

  bool IsActive() const { return m_active; }
  float GetElapsed() const { return m_elapsed; }
  float GetRadius() const;
  gmEMPCollisionHandler* GetCollisionHandler() const { return m_collisionHandler; }
  const gmBlastEffectParameters& GetEffectParameters() const { return m_parameters; }
  gmDataDrivenEffectInstance* GetEffectInstance() const { return m_instance; }

 private:
  void SetRadius(float radius);

  bool m_active = false;
  float m_elapsed = 0.0f;
  gmWeaponDamageAttribute_EMP* m_attribute;
  gmEMPCollisionHandler* m_collisionHandler;
  plCollisionModelSphere* m_sphere;
  gmBlastEffectParameters m_parameters;
  gmDataDrivenEffectInstance* m_instance;
};
