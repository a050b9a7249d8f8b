// The common base of everything the level places through its creature database: the player, enemies,
// bosses, turrets and the invisible game objects (triggers, spawners, generators, warp gates, pickups). It
// holds the creature-type bits of its class, its life status, its place in the creature tree, its initial
// data, its motion and, while it has one, its body: an actor lent by its class's actor pool.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/actors/GM_TakeDamageBase.h"

#include <cstdint>

class dbObject;
class gmActorBase;
class gmActorPoolBase;
class gmCreatureBaseStaticData;
class gmCreatureMessageHandle;
class gmCreatureMotion;
class gmInitialCreatureData;
class plCollisionEvent;

class gmCreatureBase : public gmTakeDamageBase {
 public:
  enum gmCreatureStatus : std::uint32_t {
    Status_Uninitialised = 2,
    Status_Active = 4,
    Status_Suspended = 8,
    Status_Dead = 16,
  };
  enum gmCreatureState : std::uint32_t {
    State_SuspendableByRange = 1,
    State_Invulnerable = 2,
  };

  // The creature-type sets the life cycle tests.
  static constexpr std::uint64_t c_aiTypes = 0x79D0FFC00ull;
  static constexpr std::uint64_t c_placeholderTypes = 0x79D2FFC00ull;
  static constexpr std::uint64_t c_motionTypes = 0x4FD2FFC02ull;
  static constexpr std::uint64_t c_dropShipType = 0x200000ull;
  static constexpr std::uint64_t c_playerType = 0x2ull;
  // Appending after the last child.
  static constexpr int c_lastChild = 0x7FFFFFFF;
  // The one-shot sound of a hit harder than c_hitSoundDamage.
  static constexpr int c_hitSound = 352;
  static constexpr float c_hitSoundDamage = 2.0f;
  static constexpr float c_pickupDistance = 3.0f;

  // Uninitialised, suspendable by range (invulnerable too under the configuration's "godModeEnemies"),
  // with the initial data of `object` (its "Health" read into it) and the motion tracker of its type.
  gmCreatureBase(const dbObject* object, std::uint64_t creatureType);
  ~gmCreatureBase() override;
  gmCreatureBase(const gmCreatureBase&) = delete;
  gmCreatureBase& operator=(const gmCreatureBase&) = delete;

  // The actor's; without one, the initial data's placement, or zero and the identity without initial data.
  mlVector3D GetPosition() const override;
  mlQuaternion GetOrientation() const override;
  std::uint32_t GetStatus() const override { return m_status; }
  // True when the status has any bit of the mask.
  bool IsStatus(std::uint32_t mask) const override { return (m_status & mask) != 0; }
  // A hit harder than 2.0 plays its sound even when the creature takes no damage; dead and invulnerable
  // creatures take none.
  void TakeDamage(const gmDamageDetails& damage) override;
  gxSceneNode* GetNode() const override;

  virtual void StaticStartup() {}
  virtual void StaticShutdown() {}
  virtual bool HasPerformedStaticStartup() const { return true; }
  virtual void Startup(const dbObject*) {}
  virtual void Update(float) {}
  virtual void UpdateVelocity(float dt);
  virtual void SetStatus(std::uint32_t status) { m_status = status; }
  virtual mlTransform GetLocalToParentTransform() const;
  virtual mlMatrix3x4 GetMatrix() const;
  virtual gmActorBase* GetActor() const { return m_actor; }
  virtual gmActorPoolBase* GetActorPool() const { return nullptr; }
  virtual bool WillAcceptCollisionWithWeapon() const { return true; }
  virtual void HandleMessage(const gmCreatureMessageHandle&) {}
  virtual bool ValidTarget() const;
  virtual bool AppearsOnRadar() const { return true; }
  virtual bool GetTargetPosition(int index, mlVector3D& out) const;
  virtual int GetTargetPositionCount() const;
  virtual mlVector3D GetFirePosition() const;
  virtual mlVector3D GetSensorPosition() const;
  virtual mlQuaternion GetSensorOrientation() const;
  virtual gmCreatureBaseStaticData* StaticData() const { return nullptr; }

  // Life cycle; each guards its own start state and calls its hook. A creature resumes with the health its body
  // had when it was suspended (at most the new body's maximum), not its kind's full health.
  void Initialise();
  void Uninitialise();
  void Suspend();
  void Resume();
  void Kill(bool announce);

  void HandleWorldCollision(const plCollisionEvent& event) { DoHandleWorldCollision(event); }
  void HandleObjectCollision(const plCollisionEvent& event) { DoHandleObjectCollision(event); }
  void HandleCollisionNormalisation(const mlMatrix3x4& m) { DoHandleCollisionNormalisation(m); }

  bool IsCreatureState(std::uint32_t bits) const { return (m_creatureState & bits) != 0; }
  // An AI creature whose death has started (its dying flag).
  bool IsDying() const;
  void SetCreatureState(std::uint32_t bits) { m_creatureState |= bits; }
  void ClearCreatureState(std::uint32_t bits) { m_creatureState &= ~bits; }

  std::uint64_t GetCreatureType() const { return m_creatureType; }
  bool IsOfCreatureType(std::uint64_t mask) const { return (m_creatureType & mask) != 0; }
  std::uint32_t GetUniqueGenerationID() const { return m_uniqueGenerationID; }
  void SetUniqueGenerationID(std::uint32_t id) { m_uniqueGenerationID = id; }

  gmInitialCreatureData* GetInitialData() const { return m_initialData; }
  // The object id of `creature`'s placement record; -1 without a creature or a record. Debug lines name a
  // creature by it.
  static int ObjectIdOf(const gmCreatureBase* creature);
  gmCreatureBase* GetParent() const { return m_parent; }
  gmCreatureBase* GetFirstChild() const { return m_firstChild; }
  gmCreatureBase* GetNextChild(const gmCreatureBase* child) const { return child->m_nextSibling; }
  // Fatal while the creature system holds the hierarchy locked.
  void SetParent(gmCreatureBase* parent, int index);
  // Depth-first successor in the tree; null after the last.
  gmCreatureBase* GetNext() const;
  // The next in GetNext order that is active or suspended.
  gmCreatureBase* GetNextActive() const;

  float GetCurrentHealth() const;
  float GetMaxHealth() const;
  mlVector3D GetVelocity() const;
  mlQuaternion GetOrientationDelta() const;
  mlVector3D GetPositionDeltaAt(const mlVector3D& point) const;
  gmCreatureMotion* GetMotion() const { return m_motion; }

  // An actor from the creature's pool (the player's robot from the pool manager's player actors).
  virtual gmActorBase* ObtainActor();
  bool CanObtainActor() const;
  void ReleaseActor();
  // The death drop: the type's small and large health pickups in a ring round the creature.
  void SpawnPickup();

 protected:
  virtual void DoInitialise();
  virtual void DoUninitialise() {}
  virtual void DoSuspend();
  virtual void DoResume();
  virtual void DoKill(bool) {}
  virtual void DoHandleCollisionNormalisation(const mlMatrix3x4&) {}
  virtual void DoHandleObjectCollision(const plCollisionEvent&) {}
  virtual void DoHandleWorldCollision(const plCollisionEvent&) {}
  // Index 0 (or no child yet) puts the child first, c_lastChild (or an index past the end) after the last,
  // n after the n-th.
  virtual void AddChild(gmCreatureBase* child, int index);
  virtual void RemoveChild(gmCreatureBase* child);
  virtual void SetActor(gmActorBase* actor) { m_actor = actor; }

 private:
  // Gives the creature a placeholder at its present place; false when the pool has none.
  bool TakePlaceholder(const mlVector3D& position, const mlQuaternion& orientation);

  std::uint32_t m_uniqueGenerationID;
  std::uint64_t m_creatureType;
  std::uint32_t m_status;
  std::uint32_t m_creatureState;
  gmCreatureBase* m_parent;
  gmCreatureBase* m_firstChild;
  gmCreatureBase* m_nextSibling;
  gmActorBase* m_actor;
  gmInitialCreatureData* m_initialData;
  gmCreatureMotion* m_motion;
  // The health its body had when it was last put away by a suspension, given to the body it resumes with;
  // below 0 when none is kept.
  float m_suspendedHealth = -1.0f;
};
