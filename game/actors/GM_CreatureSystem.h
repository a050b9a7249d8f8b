// Every creature of the running level. At level start it lets the creature factory make one creature per
// object of the level's creature database, links them into one tree, adds the player and the companion and
// spawns what must exist from the start. Each frame it updates the creatures through seven update lists
// with load balancing, spawns queued creatures, and keeps the creatures that hold a body within what the
// actor pools lend by suspending far creatures and resuming near ones. It also runs the reduced update of
// cut scenes, the suspensions for movies and for the hub, and the restart of the level's creatures.
#pragma once
#include <cstdint>

class dbDatabase;
class dbObject;
class gmCreatureBase;
class gmEvent;

class gmCreatureSystem {
 public:
  enum SpawnMask : int {
    SpawnMask_All = 0,
    SpawnMask_BossesAndLogic = 1,
    SpawnMask_WarpGatesOnly = 2,
    SpawnMask_GenerationRules = 3,
  };
  enum List : int {
    List_ActiveAI,
    List_SuspendedAI,
    List_SuspendedOther,
    List_ActiveMover,
    List_ActiveOther,
    List_Player,
    List_Cinema,
    List_Count,
  };

  static constexpr std::uint64_t c_aiTypes = 0x79D0FFC00ull;
  static constexpr std::uint64_t c_rangeSuspendableTypes = 0x5010FFC00ull;
  static constexpr std::uint64_t c_playerAndCompanionTypes = 0x40000002ull;
  static constexpr std::uint64_t c_moverTypes = 0x4FD2FFC02ull;
  static constexpr std::uint64_t c_specialResumeTypes = 0x29C200000ull;
  static constexpr std::uint64_t c_placeholderTypes = 0x79D2FFC00ull;
  static constexpr std::uint64_t c_bossTypes = 0x9C000000ull;
  static constexpr std::uint64_t c_everyType = 0x7FFFFFFFEull;
  static constexpr std::uint64_t c_placedPickupType = 0x800000ull;
  static constexpr int c_spawnRecords = 50;
  static constexpr int c_narrativeLimit = 512;
  static constexpr const char* c_databaseName = "creature";

  static void Startup();
  static void Shutdown();
  static bool IsStarted();
  static void Update(float dt);

  // Queues an AI creature (once), or spawns it at once when the queue is full or it is not an AI creature.
  static bool SpawnCreature(gmCreatureBase* creature, gmEvent* event);
  // Spawns at once; range-suspendable creatures are left suspended for the settling. Always false.
  static bool SpawnCreatureForced(gmCreatureBase* creature, gmEvent* event, bool noResume);
  // The creature of that data-object id; null outside 1 to the table size.
  static gmCreatureBase* FindCreature(int id);
  static int GetMaxCreatureID();
  static gmCreatureBase* GetFirstCreature();
  static gmCreatureBase* GetFirstActiveCreature();
  static gmCreatureBase* GetRoot();
  static int GetNumberOfActiveAICreatures();
  static gmCreatureBase* GetActiveAICreature(int i);
  static gmCreatureBase* GetFirstActiveAICreature();
  static gmCreatureBase* GetNextActiveAICreature();
  static int GetNumberOfActiveOrSuspendAICreatures();
  static gmCreatureBase* GetActiveOrSuspendAICreature(int i);
  static float GetCreatureGameTime();
  static int GetFrameCount();
  static bool HierarchyLocked();
  static bool CreaturesAlwaysUseCover();
  static bool IsCinemaModeActive();
  static void SetCinemaMode(bool on);
  static void SetCinemaModeUpdateMask(std::uint64_t mask);
  // The creature types that keep updating in cinema mode; 0 before the system starts.
  static std::uint64_t GetCinemaModeUpdateMask();
  static void SuspendAll(std::uint64_t mask);
  static void ResumeAll();
  static void SuspendForFMV(std::uint64_t mask);
  static void ResumeForFMV();
  static void Teleport();
  static void Reset(bool keepDeadNarrative);
  static void StripEnemiesFromDatabase(dbDatabase& database, int mask);
  static bool SpawnThisCreature(const dbObject& object);

  static void Creature_UpdateList_Resume(gmCreatureBase* creature);
  static void Creature_UpdateList_Suspend(gmCreatureBase* creature);
  static void Creature_UpdateList_Remove(gmCreatureBase* creature);

  // The lists and the queue, for whoever needs to look.
  static int GetListSize(List list);
  static bool IsOnList(List list, const gmCreatureBase* creature);
  static int GetQueuedSpawnCount();
  // The sort key of a creature in a list with sort records; -1 when it has none.
  static float GetSortKey(List list, const gmCreatureBase* creature);

 private:
  static void UpdateActiveCreatures(float dt);
  static void UpdateCinema(float dt);
  static void UpdateToSpawnList();
  static void SortLists();
  static bool Settle();
  static bool UpdateSuspendStates();
  static bool UpdateSpecialResumeStates();
  static bool UpdateResumeStates();
  static bool DefragSuspendStates();
  static void MarkDeadNarrative();
  static void SpawnStartingCreatures();
  static void ResumeNonAI();
};

// The range factor of a camera whose half field of view has tangent t: the larger of sqrt(2t) and 0.5.
float GetRangeFactorFromCameraFOV(float tanHalfFieldOfView);
