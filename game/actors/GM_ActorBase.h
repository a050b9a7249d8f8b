// A creature's body in the world while it is active: its placement and health, lent by an actor pool.
// Least form: no model, animation, commands or collision yet; it keeps where it stands and what health it
// has, and takes damage off that health.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"

class gmCreatureBase;
class gmDamageDetails;
class gxSceneNode;

class gmActorBase {
 public:
  gmActorBase() = default;
  virtual ~gmActorBase() = default;
  gmActorBase(const gmActorBase&) = delete;
  gmActorBase& operator=(const gmActorBase&) = delete;

  // Places the actor for `creature` with its "Health" (its object's, else its type's, else 100); a second
  // call before Uninitialise does nothing.
  void Initialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature);
  // Back to a clean state; nothing when not initialised.
  void Uninitialise();
  bool IsInitialised() const { return m_initialised; }
  virtual bool IsSuspendedActor() const { return false; }

  virtual void Update(float dt);
  virtual void TakeDamage(const gmDamageDetails& damage);

  gmCreatureBase* GetCreature() const { return m_creature; }
  mlVector3D GetPosition() const { return m_position; }
  mlQuaternion GetOrientation() const { return m_orientation; }
  void SetPosition(const mlVector3D& position) { m_position = position; }
  void SetOrientation(const mlQuaternion& orientation) { m_orientation = orientation; }
  mlTransform GetTransform() const;
  mlMatrix3x4 GetMatrix() const;
  float GetHealth() const { return m_health; }
  void SetHealth(float health) { m_health = health; }
  float GetMaxHealth() const { return m_maxHealth; }
  bool IsDead() const { return m_health <= 0.0f; }
  bool ValidTarget() const { return m_initialised && !IsDead(); }
  int GetTargetPositionCount() const { return 1; }
  // Target 0 is the actor's position; any other index writes nothing and gives false.
  bool GetTargetPosition(int index, mlVector3D& out) const;
  mlVector3D GetFirePosition() const { return m_position; }
  mlVector3D GetSensorPosition() const { return m_position; }
  mlQuaternion GetSensorOrientation() const { return m_orientation; }
  gxSceneNode* GetNode() const { return nullptr; }
  int GetUpdateCount() const { return m_updateCount; }

 protected:
  virtual void DoInitialise() {}
  virtual void DoUninitialise() {}

 private:
  bool m_initialised = false;
  gmCreatureBase* m_creature = nullptr;
  mlVector3D m_position = mlVector3DZero;
  mlQuaternion m_orientation = mlQuaternionIdentity;
  float m_health = 0.0f;
  float m_maxHealth = 0.0f;
  int m_updateCount = 0;
};
