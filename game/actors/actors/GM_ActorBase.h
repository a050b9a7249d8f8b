// A creature's body in the world: its animated model (also its scene node), its hit-location collision,
// its health and the damage it took this frame. Actors are built once per pool and lent to many creatures:
// Initialise and Uninitialise guard the DoInitialise and DoUninitialise hooks, which return the actor to a
// clean state.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class anAnimationActor;
class gmCreatureBase;
class gmDamageDetails;
class gmHitLocationCollisionHelper;
class gmPathfindSector;
class gxSceneNode;
class plCollisionEvent;

// The damage records each actor is built with; the pools set 0 while they build placeholders.
extern int gmActorBase_MaxDamageEvents;

class gmActorBase {
 public:
  // The traversal flag a dead actor's node loses.
  static constexpr unsigned int c_traversalLive = 0x2;
  static constexpr int c_defaultHealth = 100;

  gmActorBase();
  virtual ~gmActorBase();
  gmActorBase(const gmActorBase&) = delete;
  gmActorBase& operator=(const gmActorBase&) = delete;

  virtual void Startup() {}
  virtual bool IsSuspendedActor() const { return false; }
  // Forgets the last frame's damage, works out the positions, updates the collision.
  virtual void Update(float dt);
  virtual float GetHealth() const { return m_health; }
  virtual float GetMaxHealth() const { return m_maxHealth; }
  virtual bool IsDead() const { return m_dead; }
  // Records the damage while there is room; health is left to the derived class.
  virtual void TakeDamage(const gmDamageDetails& damage);
  virtual gmCreatureBase* GetCreature() const { return m_creature; }
  // Jumps the collision body to the node's pose without sweeping (when enabled).
  virtual void TeleportCollisionModel();
  virtual bool ValidTarget() const { return false; }
  virtual int GetTargetPositionCount() const { return 0; }
  virtual bool GetTargetPosition(int index, mlVector3D& out) const;
  virtual mlVector3D GetModelCentre() const { return GetPosition(); }
  virtual mlQuaternion GetModelOrientation() const { return GetOrientation(); }
  virtual mlVector3D GetModelCentreVelocity() const { return mlVector3DZero; }
  virtual mlVector3D GetFirePosition() const { return GetPosition(); }
  virtual mlVector3D GetSensorPosition() const { return GetPosition(); }
  virtual mlQuaternion GetSensorOrientation() const { return GetOrientation(); }
  // Dead drops the node out of the live traversals; alive does not put it back.
  virtual void SetDead(bool dead);
  // Health less the amount, not below 0; sets hurt.
  virtual void DecrementHealth(float amount);
  // Links the creature and gives it its health; derived classes place the node.
  virtual void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature);
  virtual void DoUninitialise();
  virtual void CalculatePositionInfo(float) {}
  virtual void DoHandleCollisionNormalisation(const mlMatrix3x4& matrix);
  virtual void DoHandleObjectCollision(const plCollisionEvent&) {}
  virtual void DoHandleWorldCollision(const plCollisionEvent&) {}
  virtual void SetHurt(bool hurt) { m_hurt = hurt; }

  // A second call before Uninitialise does nothing.
  void Initialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature);
  // Nothing when not initialised.
  void Uninitialise();
  bool IsInitialised() const { return m_creature != nullptr; }
  gxSceneNode* GetNode() const;
  anAnimationActor* GetAnimationActor() const { return m_animationActor; }
  // The node's translation and rotation (zero and the identity for a node without transform or no node).
  mlVector3D GetPosition() const;
  mlQuaternion GetOrientation() const;
  mlTransform GetTransform() const;
  mlMatrix3x4 GetMatrix() const;
  // Moves the node (nothing without one).
  void SetPosition(const mlVector3D& position);
  void SetOrientation(const mlQuaternion& orientation);
  // The difficulty's health multiplier for the creature's kind; fatal without a creature.
  float GetHealthMultiplier() const;
  int GetNumDamageEvents() const { return m_damageEvents != nullptr ? m_damageEventCount : 0; }
  // Null without records or outside 0 to count - 1.
  const gmDamageDetails* GetDamageEvent(int index) const;
  bool IsHurt() const { return m_hurt; }
  void SetHealth(float health) { m_health = health; }
  void SetMaxHealth(float health) { m_maxHealth = health; }
  // Frames updated since the actor was last initialised.
  int GetUpdateCount() const { return m_updateCount; }
  // The navigation sector the actor last stood in; null until known, and again once lent to another creature.
  gmPathfindSector* GetNavigationSector() const { return m_navigationSector; }
  void SetNavigationSector(gmPathfindSector* sector) { m_navigationSector = sector; }
  void EnableCollision(bool enable);
  void UpdateCollision();
  gmHitLocationCollisionHelper* GetHitLocationCollision() const { return m_hitLocationCollision; }
  // The radius of the collision body (the hit locations' main volume); 0 without one.
  float GetCollisionRadius() const;
  void HandleWorldCollision(const plCollisionEvent& event);
  void HandleObjectCollision(const plCollisionEvent& event);
  void HandleCollisionNormalisation(const mlMatrix3x4& matrix);

  static void CompileStateBlocks(bool compile) { s_compileStateBlocks = compile; }
  static bool s_compileStateBlocks;

 protected:
  void SetAnimationActor(anAnimationActor* actor) { m_animationActor = actor; }
  void SetHitLocationCollision(gmHitLocationCollisionHelper* collision) { m_hitLocationCollision = collision; }
  gmHitLocationCollisionHelper*& HitLocationCollisionSlot() { return m_hitLocationCollision; }

 private:
  gmHitLocationCollisionHelper* m_hitLocationCollision = nullptr;
  gmCreatureBase* m_creature = nullptr;
  anAnimationActor* m_animationActor = nullptr;
  float m_health = 0.0f;
  float m_maxHealth = 0.0f;
  bool m_dead = true;
  bool m_hurt = false;
  std::uint8_t m_damageEventCount = 0;
  std::uint8_t m_damageEventCapacity = 0;
  gmDamageDetails* m_damageEvents = nullptr;
  int m_updateCount = 0;
  gmPathfindSector* m_navigationSector = nullptr;
};
