// A pool of actors of one type: a fixed number of slots, the first few holding permanent actors built at
// level start, the others dynamic actors built on demand inside a private memory block of the type's measured
// cost, kept after use while cheap and destroyed when the pool manager's budget needs the room.
#pragma once
#include "foundation/support/QOR_String.h"
#include "game/actors/pools/GM_PoolItem.h"

#include <list>

class gmActorBase;

class gmActorPoolBase {
 public:
  // Length of the trial block the first dynamic actor of a type is measured in.
  static constexpr int c_defaultBlockLength = 0x64000;
  // Dynamic actors costing this many bytes or more are destroyed when returned.
  static constexpr int c_keepBuiltBelowCost = 2000;
  static constexpr const char* c_suspendedPoolName = "gmActorSuspended";

  explicit gmActorPoolBase(const qorString& name);
  virtual ~gmActorPoolBase();
  gmActorPoolBase(const gmActorPoolBase&) = delete;
  gmActorPoolBase& operator=(const gmActorPoolBase&) = delete;

  virtual void StaticStartup() {}
  virtual void StaticShutdown() {}
  virtual gmActorBase* GetActor_AsDerived() { return nullptr; }
  // One new actor of the pool's type on the heap.
  virtual gmActorBase* CreateActor() = 0;

  void SetPermanents(int count) {
    m_permanentCount = count;
    m_permanentsSet = true;
  }
  void MakePool(int size);
  void AllocatePermanentActors();

  gmActorBase* GetActor_AsBase() { return GetActorFromPool(); }
  gmActorBase* GetActorFromPool();
  // An actor the pool does not hold is ignored.
  void ReturnActorToPool(gmActorBase* actor);
  int GetAvailableCount() const;
  bool IsFull() const;
  // A dynamic slot without an actor, where a new one could be built.
  bool HasEmptyDynamicSlot() const;
  // Inserts the built, unlent dynamic slots into `list`, kept sorted by the frame they were returned in,
  // oldest first (equal frames in insertion order).
  void BuildUnusedDynamicActorList(std::list<gmPoolItem*>& list);
  void DeleteDynamicActor(gmActorBase* actor);
  void ReleaseAllActors();

  const qorString& GetName() const { return m_name; }
  int GetSize() const { return m_size; }
  int GetInstanceCost() const { return m_instanceCost; }
  int GetFirstInstanceCost() const { return m_firstInstanceCost; }
  int GetPermanentCount() const { return m_permanentCount; }
  const gmPoolItem& GetItem(int index) const { return m_items[index]; }

  // Live private blocks of every pool, and the bytes still held in them after their actors went (memory that
  // something outside the actor kept: such a block is freed only once its last piece is freed).
  static int GetLiveBlockCount();
  static int GetRetiredBlockCount();

 private:
  int SlotOf(const gmActorBase* actor) const;
  // Builds slot i's actor inside a new block of `cost` bytes (the default length for a negative cost) and
  // returns the offset reached, with whatever did not fit and went to the ordinary heap added.
  int BuildInBlock(int slot, int cost);
  void DestroyActor(int slot);
  // Adds a slot's block to the pool manager's memory in use; destroying the slot takes off what it charged.
  void Charge(int slot, int bytes);
  bool IsSuspendedPool() const { return m_name == c_suspendedPoolName; }

  int m_size = 0;
  qorString m_name;
  int m_instanceCost = 0;
  int m_firstInstanceCost = 0;
  int m_permanentCount = 0;
  bool m_permanentsSet = false;
  gmPoolItem* m_items = nullptr;
  int* m_charged = nullptr;
};

// The pool's size; 0 for a null pool.
int gmActorPool_GetSize(const gmActorPoolBase* pool);
