// The common base of everything the level places through its creature database: the player, enemies,
// bosses, turrets and the invisible game objects (triggers, spawners, generators, warp gates, pickups). It
// holds the creature-type bits of its class, its life status, its place in the creature tree and its
// initial data.
// Stand-in: no body, motion, damage, messages or life cycle yet; the factory and the data manager use it.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class dbObject;
class gmInitialCreatureData;

class gmCreatureBase {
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

  // Uninitialised, suspendable by range (invulnerable too under the configuration's "godModeEnemies"),
  // with the initial data of `object` (its "Health" read into it).
  gmCreatureBase(const dbObject* object, std::uint64_t creatureType);
  virtual ~gmCreatureBase();
  gmCreatureBase(const gmCreatureBase&) = delete;
  gmCreatureBase& operator=(const gmCreatureBase&) = delete;

  // Without a body: the initial data's placement, or zero and the identity without initial data.
  virtual mlVector3D GetPosition() const;
  virtual mlQuaternion GetOrientation() const;
  virtual std::uint32_t GetStatus() const { return m_status; }
  virtual void SetStatus(std::uint32_t status) { m_status = status; }
  // True when the status has any bit of the mask.
  bool IsStatus(std::uint32_t mask) const { return (m_status & mask) != 0; }

  bool IsCreatureState(std::uint32_t bits) const { return (m_creatureState & bits) != 0; }
  void SetCreatureState(std::uint32_t bits) { m_creatureState |= bits; }
  void ClearCreatureState(std::uint32_t bits) { m_creatureState &= ~bits; }

  std::uint64_t GetCreatureType() const { return m_creatureType; }
  bool IsOfCreatureType(std::uint64_t mask) const { return (m_creatureType & mask) != 0; }
  std::uint32_t GetUniqueGenerationID() const { return m_uniqueGenerationID; }
  void SetUniqueGenerationID(std::uint32_t id) { m_uniqueGenerationID = id; }

  gmInitialCreatureData* GetInitialData() const { return m_initialData; }
  gmCreatureBase* GetParent() const { return m_parent; }
  gmCreatureBase* GetFirstChild() const { return m_firstChild; }

 private:
  std::uint32_t m_uniqueGenerationID;
  std::uint64_t m_creatureType;
  std::uint32_t m_status;
  std::uint32_t m_creatureState;
  gmCreatureBase* m_parent;
  gmCreatureBase* m_firstChild;
  gmCreatureBase* m_nextSibling;
  gmInitialCreatureData* m_initialData;
};
