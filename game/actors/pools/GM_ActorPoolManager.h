// Every actor pool of the level, by name and by creature-type bit: one pool per actor class the level's
// animation data lists, the pool of placeholders for suspended AI creatures, a memory budget for the
// dynamic actors the pools build on demand (freeing other pools' oldest unused actors when one needs room),
// and the player robot's and companion's actors. The animation manager makes it after loading the level's
// animation data and destroys it at shutdown; it is suspended and resumed around the hub.
#pragma once
#include "foundation/util/UT_SimpleHashTable.h"

#include <cstdint>
#include <string>
#include <vector>

class gmActorPoolBase;
class gmMorphonActor;
class gmSidekickActor;

class gmActorPoolManager {
 public:
  static constexpr int c_memoryBudget = 1048576;
  static constexpr int c_typeCount = 64;
  static constexpr const char* c_suspendedPoolName = "gmActorSuspended";
  static constexpr unsigned short c_noCharacter = 0xFFFF;

  // The one manager: a second while one exists builds nothing.
  gmActorPoolManager();
  ~gmActorPoolManager();
  gmActorPoolManager(const gmActorPoolManager&) = delete;
  gmActorPoolManager& operator=(const gmActorPoolManager&) = delete;

  static gmActorPoolManager* GetInstance() { return s_instance; }
  // Makes the manager unless there is one; Shutdown destroys it.
  static void Startup();
  static void Shutdown();
  static bool IsStarted() { return s_instance != nullptr; }

  // The pool of an actor class name (aliases resolved); null when the level has none or there is no manager.
  static gmActorPoolBase* GetPool(const std::string& name);
  static gmActorPoolBase* GetSuspendedPool() { return GetPool(c_suspendedPoolName); }
  // Remakes the named pool with `size` slots, making it when the level has none (for levels and tests that
  // need other sizes than the table's). An unknown name is fatal.
  static void SetPoolCapacity(const std::string& name, int size);
  // Whether the pool may lend an actor, freeing other pools' oldest unused dynamic actors if needed; false
  // for a null pool or without a manager.
  static bool CanICreateNewActor(gmActorPoolBase* pool);
  // Adds the signed byte count to the memory in use; nothing without a manager.
  static void AdjustMemoryUsage(int bytes);
  // Sizes the placeholder pool: `count` permanent placeholders and a tenth spare.
  static void CreateSuspended(int count);

  // Sum of the sizes of the pools whose type bit is in the mask.
  int GetNumberOfActors(std::uint64_t typeMask) const;
  // Lends the player robot's / companion's actor of that character; null when none or already lent.
  gmMorphonActor* GetPlayerActor(unsigned short characterId);
  void ReleasePlayerActor(gmMorphonActor* actor);
  gmSidekickActor* GetSidekickActor(unsigned short companionId);
  void ReleaseSidekickActor(gmSidekickActor* actor);
  void Suspend();
  void Resume();

  int GetMemoryInUse() const;
  int GetMemoryBudget() const;
  gmActorPoolBase* GetPoolOfTypeBit(int bit) const;
  int GetPoolCount() const;

 private:
  struct Data;

  void CreateActorPools();
  void ResolveDependencies();
  void Initialise();
  void CreatePlayerActors();
  void DestroyPlayerActors();
  // The pool of a table name, made (and filed) when missing; null for a name outside the table.
  gmActorPoolBase* MakePoolOfName(const std::string& name);

  static gmActorPoolManager* s_instance;
  static Data* s_data;
};
