/*
 * Builds a level's creatures from the episode's database, drives them frame by frame and decides
 * which are active, suspended or waiting to spawn. The state hangs off g_data, which exists from
 * Startup to Shutdown; the game time and the observer live outside it. Creatures are found by id
 * through the table and walked through the hierarchy under the root, while the update lists sort
 * them by type and by being active or suspended. A frame runs the active lists' work, orders the
 * lists by distance, lets Settle suspend or resume, then takes at most one request from the spawn
 * queue.
 */
#include "game/actors/GM_CreatureSystem.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "files/data/DB_Data.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/creatures/GM_CreatureInvitationManager.h"
#include "game/actors/actors/GM_ActorEvenSimpler.h"
#include "game/actors/pools/GM_ActorPoolBase.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/commands/GM_CommandNodeSystem.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/creatures/GM_CreatureDummyTreeNode.h"
#include "game/actors/spawning/GM_CreatureFactory.h"
#include "game/actors/GM_CreatureList.h"
#include "game/actors/spawning/GM_CreatureMorgue.h"
#include "game/actors/spawning/GM_CreatureSectorManager.h"
#include "game/actors/GM_CreatureSystem_Testing.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/player/sidekick/GM_SidekickCreature.h"
#include "game/actors/GM_SortCreatureList.h"
#include "game/ai/actions/GM_CreatureComponentsPool.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureListUtil.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/goals/GM_BossNodeManager.h"
#include "game/ai/goals/GM_AIMeleeTokenSystem.h"
#include "game/ai/goals/GM_AITokenSystem.h"
#include "game/ai/goals/GM_CombatZoneManager.h"
#include "game/ai/goals/GM_CoverPointManager.h"
#include "game/ai/squads/GM_SquadManager.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/level/GM_CreatureTrigger.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/flow/UT_GameConfig.h"
#include "game/flow/UT_Gather.h"
#include "game/player/GM_PlayerManager.h"
#include "game/world/GM_PickupManager.h"
#include "sound/game/GM_Event.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace gmCreatureSystemImpl {

// The controller a body plays while it is a rag doll.
constexpr const char* c_ragdollController = "ragdoll";

// Whether the game's progress records the current episode as completed.
bool EpisodeCompleted() {
  return gmMetaGame::GetProgressData()->IsEpisodeCompleted(gmMetaGame::GetEpisodeData()->GetEpisode());
}

// A request to spawn a creature and the event to trigger with it. Data::records owns the records;
// freeSpawns and spawnQueue hold plain pointers to them, and between calls a record stands in one
// of the two.
struct SpawnDetails {
  gmCreatureBase* creature = nullptr;
  gmEvent* event = nullptr;
};

// The per-creature work and how each list spreads it: mode, budget (ms), count, slot.
const gmLoadBalanceData c_loadBalance[9] = {
    {gmLoadBalanceData::Mode_CountWithChance, 0.75f, 2, 0, -1},  // knowledge model
    {gmLoadBalanceData::Mode_CountWithChance, 0.25f, 5, 1, -1},  // decision logic
    {gmLoadBalanceData::Mode_CountWithChance, 0.25f, 8, 2, -1},  // behaviour
    {gmLoadBalanceData::Mode_EveryMember, 0.0f, 0, 3, -1},       // actor
    {gmLoadBalanceData::Mode_EveryMember, 0.0f, 0, 4, -1},       // death check
    {gmLoadBalanceData::Mode_EveryMember, 0.0f, 0, 5, -1},       // creature update
    {gmLoadBalanceData::Mode_EveryMember, 0.0f, 0, 6, -1},       // velocity
    {gmLoadBalanceData::Mode_FixedCount, 0.0f, 3, 7, -1},        // suspended update
    {gmLoadBalanceData::Mode_FixedCount, 0.0f, 1, 8, -1},        // orientation normalisation
};

// The gap between the two keys keeps a creature at the edge of its range from being suspended and
// resumed in turn. With a range of 50 and a factor of 1 it resumes by range below 49.5 and is
// suspended by range beyond 50.5.
constexpr float kResumeKey = 0.99f;
constexpr float kSuspendKey = 1.01f;
// Caps how many matches the suspend and resume passes count. They act on the first match, so the
// cap bounds the walk without changing the choice.
constexpr int kSettleCandidates = 10;
// Compared with a squared distance, so no root is needed: 4 means 2 units from the player.
constexpr float kSpawnClearanceSquared = 4.0f;

// What lives from Startup to Shutdown. The root node is a member, so it goes with the structure
// and is not deleted like the creatures in the table.
struct Data {
  int tableSize = 0;
  // Indexed by creature id minus one, with null for an id that has no creature. The last two slots
  // hold the player and the companion.
  std::vector<gmCreatureBase*> table;
  std::vector<std::unique_ptr<SpawnDetails>> records;
  std::vector<SpawnDetails*> freeSpawns;
  std::vector<SpawnDetails*> spawnQueue;
  int frameCounter = 0;
  gmCreatureDummyTreeNode root;
  bool hierarchyLocked = false;
  // The first argument asks for sort records. The three lists that have them are those SortLists
  // orders and KeyIn may read; GetSortData on one of the others would dereference null.
  gmCreatureList<gmCreatureAI> activeAI{true, "active AI"};
  gmCreatureList<gmCreatureAI> suspendedAI{true, "suspended AI"};
  gmCreatureList<gmCreatureBase> suspendedOther{true, "suspended other"};
  gmCreatureList<gmCreatureBase> activeMover{false, "active mover"};
  gmCreatureList<gmCreatureBase> activeOther{false, "active other"};
  gmCreatureList<gmCreatureBase> player{false, "player"};
  gmCreatureList<gmCreatureBase> cinema{false, "cinema"};
  bool cinemaMode = false;
  // Kept so that Teleport can fill the cinema list again by the same types.
  std::uint64_t cinemaMask = 0;
  // While it is not zero, Update returns at once and the game time stands still.
  std::uint64_t movieSuspension = 0;
  bool alwaysUseCover = false;
  std::unique_ptr<gmCreatureMorgue> morgue;
  std::unique_ptr<gmAIMeleeTokenSystem> meleeTokens;
  // The one cursor shared by GetFirstActiveAICreature and GetNextActiveAICreature, so two such
  // walks cannot be nested.
  int aiIndex = -1;
  // Taken and raised at each forced spawn, so a creature that is spawned again gets a new number.
  // Reset does not start it over.
  std::uint32_t nextGenerationID = 1;
  // Made here (not handed over by the player manager): deleted at shutdown.
  bool ownsPlayer = false;
};

// Null means not started; most public calls test it and then do nothing or return an empty answer.
Data* g_data = nullptr;
// The creature game time: the sum of the frame steps since start-up.
float g_gameTime = 0.0f;
// Is given the list's name and the row of c_loadBalance. It is not part of Data, so it stays set
// over a shutdown and a new start.
std::function<void(const char*, int)> g_updateObserver;

// Runs one kind of work over a list, telling an observer first.
template <class T, class W>
void Run(gmCreatureList<T>& list, int entry, float dt, W work) {
  // One row can serve several lists, because the times of the last runs are kept per list and
  // member. UpdateCinema calls the lists directly, so the observer hears nothing of its work.
  if (g_updateObserver) g_updateObserver(list.GetName(), entry);
  list.Update(c_loadBalance[entry], dt, work);
}

// The game's progress of narrative deaths until its progress data holds them.

bool IsAI(const gmCreatureBase* c) {
  return c->IsOfCreatureType(gmCreatureSystem::c_aiTypes);
}
// An unchecked cast: the caller must have tested the type bits first, as the result is undefined
// for a creature that is not a gmCreatureAI.
gmCreatureAI* AsAI(gmCreatureBase* c) {
  return static_cast<gmCreatureAI*>(c);
}

gmMorphonCreature* FirstPlayer() {
  return gmPlayerManager::GetPlayerCreature(0);
}

// A linear search, with -1 for a creature that is not on the list. The list must have been made
// with sort records.
template <class T>
float KeyIn(const gmCreatureList<T>& list, const gmCreatureBase* creature) {
  for (const gmCreatureListSortData* sort : list.GetSortData())
    if (sort->creature == creature) return sort->key;
  return -1.0f;
}

// A creature without a pool counts as having room, so it is not held back from resuming.
bool PoolFull(const gmCreatureBase* c) {
  gmActorPoolBase* pool = c->GetActorPool();
  return pool != nullptr && !gmActorPoolManager::CanICreateNewActor(pool);
}

// A dying creature is never suspended by range: suspending it would end its death unplayed (a body thrown out
// of sight would vanish before it bursts), so it plays on until its death check kills it.
bool RangeSuspendable(const gmCreatureBase* c) {
  return c->IsOfCreatureType(gmCreatureSystem::c_rangeSuspendableTypes) &&
         c->IsCreatureState(gmCreatureBase::State_SuspendableByRange) && !c->IsDying();
}

// Accepts a Long or an Enum field; a missing field or one of another type gives the default.
int IntegerField(const dbObject& object, const qorString& label, int defaultValue) {
  dbData* data = object.GetData(label);
  if (data == nullptr) return defaultValue;
  if (data->GetDataType() == dbDataType_Long) return data->GetDataLong();
  if (data->GetDataType() == dbDataType_Enum) return data->GetDataEnum();
  return defaultValue;
}

// Asks only whether the Bool field is there, whatever its value. That decides whether an object
// becomes a creature at all; GenerateValue decides whether it is put under the root.
bool HasGenerate(const dbObject& object) {
  dbData* data = object.GetData(gmCreatureDB::c_generateName);
  return data != nullptr && data->GetDataType() == dbDataType_Bool;
}

bool GenerateValue(const dbObject& object) {
  dbData* data = object.GetData(gmCreatureDB::c_generateName);
  return data != nullptr && data->GetDataType() == dbDataType_Bool && data->GetDataBool();
}

}  // namespace gmCreatureSystemImpl

using namespace gmCreatureSystemImpl;

float GetRangeFactorFromCameraFOV(float tanHalfFieldOfView) {
  constexpr float cameraFOVBias = 2.0f;
  constexpr bool useCheapZoom = true;
  constexpr float zoomFactorPower = 0.5f;
  constexpr float minimumTanHalfFOV = 0.5f;
  constexpr bool useCameraFOV = true;
  float v = tanHalfFieldOfView * cameraFOVBias;
  if (useCheapZoom) v = std::pow(v, zoomFactorPower);
  return useCameraFOV ? std::max(v, minimumTanHalfFOV) : 1.0f;
}

// --- start-up and shutdown ---

bool gmCreatureSystem::IsStarted() {
  return g_data != nullptr;
}

// Works in stages: helpers, the stripped database, the making of the creatures, their start-up,
// the lists and at last the first spawns. Making and starting are separate passes, so a creature
// being started can already find the others by id.
void gmCreatureSystem::Startup() {
  const qorString path = gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName() + c_databaseName;
  if (gmCreatureDataManager::GetInstance() == nullptr) gmCreatureDataManager::Startup();
  gmPlayerManager::Startup();
  gmCreatureInvitationManager::Startup();
  gmCreatureFactory::Startup();
  gmCreatureComponentsPool::Startup();
  gmPathfinderManager::Startup(gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName());
  gmCreatureListUtil::Startup();

  // A second start without a shutdown is fatal, since it would lose the old data.
  if (g_data != nullptr) qorFatalErrorMinimal();
  g_data = new Data;
  // Set before any creature joins a list, because the lists stamp new members with this time.
  g_gameTime = 0.0f;
  Data& d = *g_data;
  // The number of records is fixed. When all are in the queue, SpawnCreature spawns at once
  // instead of waiting.
  d.spawnQueue.reserve(c_spawnRecords);
  d.freeSpawns.reserve(c_spawnRecords);
  for (int i = 0; i < c_spawnRecords; ++i) {
    d.records.push_back(std::make_unique<SpawnDetails>());
    d.freeSpawns.push_back(d.records.back().get());
  }
  // A negative index means the configuration has no such label, and the default stays. The spawn
  // mask below is read by the same rule.
  if (utGameConfig::IsStarted()) {
    const int cover = utGameConfig::GetIndexForLabel("creaturesAlwaysUseCover");
    d.alwaysUseCover = cover >= 0 && utGameConfig::GetBoolean(cover);
  }

  // Owned by this function and deleted when it returns, so nothing started from it here may go on
  // using the pointer afterwards.
  auto database = std::make_unique<dbDatabase>();
  if (!utLoadDatabase(database.get(), path, false, false)) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmCreatureSystem: the creature database \"%s\" did not load\n", path.c_str()));
    qorFatalErrorMinimal();
  }

  int spawnMask = SpawnMask_All;
  if (utGameConfig::IsStarted()) {
    const int index = utGameConfig::GetIndexForLabel("spawnCreatures");
    if (index >= 0) spawnMask = utGameConfig::GetEnum(index);
  }
  // The game mode is tested after the configuration, so modes 2 and 4 override a configured mask.
  if (gmMetaGame::GetGameMode() == 2) spawnMask = SpawnMask_BossesAndLogic;
  if (gmMetaGame::GetGameMode() == 4) spawnMask = SpawnMask_WarpGatesOnly;
  // Has to come before anything reads the database: the managers, the counts and the creatures
  // then see only what is left. The stripped objects are deleted, so a pointer taken earlier would
  // dangle.
  StripEnemiesFromDatabase(*database, spawnMask);

  gmCommandNodeSystem::Startup(*database);
  gmCoverPointManager::Startup();
  gmCombatZoneManager::Startup(database.get());
  gmBossNodeManager::Startup(database.get());

  // One pass finds the largest id, the number of sector generators and the size of each squad.
  // Squad ids 3, 3 and 7 give two members for squad 3 and one for squad 7; a negative or missing
  // id counts for none.
  int maxID = 0;
  int sectors = 0;
  std::map<int, int> squads;
  for (dbObject* object = database->GetFirstObjectNI(); object != nullptr; object = database->GetNextObjectNI(object)) {
    maxID = std::max(maxID, static_cast<int>(object->GetId()));
    if (object->GetTypeName() == "CreatureSectorGenerator") ++sectors;
    const int squad = IntegerField(*object, gmCreatureDB::c_SquadID, -1);
    if (squad >= 0) ++squads[squad];
  }
  // Two slots are added for the player and the companion. With a largest id of 120 the size is
  // 122: indices 0 to 119 are for objects, 120 is the player and 121 the companion, found as ids
  // 121 and 122.
  d.tableSize = maxID + 2;

  gmCreatureSectorManager::Startup(sectors);
  gmSquadManager::Startup(squads);
  gmCreatureMessageManager::Startup();
  gmKnowledgeModel::RegisterSoundHooks(true);
  gmCreatureDataManager::Initialise();
  d.meleeTokens = std::make_unique<gmAIMeleeTokenSystem>(1);
  gmAITokenSystem::Startup(10, 4);
  d.morgue = std::make_unique<gmCreatureMorgue>();
  // A plain pointer to what Data owns; Shutdown clears it before the morgue is destroyed.
  gmCreatureMorgue::s_instance = d.morgue.get();

  d.table.assign(d.tableSize, nullptr);
  // The object each creature was made from: one creature per id, started up from that object only.
  std::vector<const dbObject*> madeFrom(d.tableSize, nullptr);
  // The first object with an id gets the slot and later ones with the same id are left out. The
  // player's own object is passed over, since the player is made or fetched below.
  for (dbObject* object = database->GetFirstObjectNI(); object != nullptr; object = database->GetNextObjectNI(object)) {
    // Command nodes are the AI's places, not creatures.
    if (object->GetTypeName() == "MorphonCreature" || object->GetTypeName() == gmCreatureDB::c_commandNodeLabel ||
        !HasGenerate(*object))
      continue;
    // Id 0 is no object, and an id names one creature.
    if (object->GetId() < 1 || madeFrom[object->GetId() - 1] != nullptr) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmCreatureSystem: object %u of type \"%s\" has an id no creature can take: left out\n",
          static_cast<unsigned>(object->GetId()), object->GetTypeName().c_str()));
      continue;
    }
    gmCreatureBase* creature = gmCreatureFactory::MakeCreature(object);
    d.table[object->GetId() - 1] = creature;
    madeFrom[object->GetId() - 1] = object;
    // A sector generator goes under the root whatever its Generate value, other creatures only
    // when it is true. The rest get no parent here, and walks from the root miss them until
    // something gives them one.
    if (object->GetTypeName() == "CreatureSectorGenerator" || GenerateValue(*object)) creature->SetParent(&d.root, 0);
  }

  // The manager may already hold a player, which is then used again. Otherwise one is made without
  // a database object; the plain pointer stays good after the move, because only the ownership
  // changes hands.
  gmMorphonCreature* player = FirstPlayer();
  if (player == nullptr) {
    auto made = std::make_unique<gmMorphonCreature>(nullptr);
    player = made.get();
    gmPlayerManager::SetPlayer(std::move(made));
  }
  player->SetParent(&d.root, 0);
  // SpawnStartingCreatures finds the player and the companion by these two positions, so the order
  // matters.
  d.table[d.tableSize - 2] = player;
  player->Startup(nullptr);
  gmCreatureBase* companion = new gmSidekickCreature;
  companion->SetParent(&d.root, 0);
  d.table[d.tableSize - 1] = companion;
  companion->Startup(nullptr);

  // The comparison with madeFrom skips an object that lost its id to an earlier one; without it
  // the first object's creature would be started again from the wrong data.
  for (dbObject* object = database->GetFirstObjectNI(); object != nullptr; object = database->GetNextObjectNI(object)) {
    if (!HasGenerate(*object) || object->GetTypeName() == "MorphonCreature") continue;
    if (object->GetId() < 1 || madeFrom[object->GetId() - 1] != object) continue;
    gmCreatureBase* creature = d.table[object->GetId() - 1];
    if (creature == nullptr) continue;
    if (!creature->HasPerformedStaticStartup()) creature->StaticStartup();
    creature->Startup(object);
  }
  // Set once all parents from the database are in place; Shutdown clears it before it detaches the
  // creatures.
  d.hierarchyLocked = true;

  // In a completed episode the recorded deaths are not applied, so narrative creatures can appear
  // again.
  if (!EpisodeCompleted()) MarkDeadNarrative();
  g_currentTriggerCreatureHack = nullptr;

  // Each creature is counted for one active list and for one suspended list, as it may stand on
  // either kind during play. The tests and their order follow Creature_UpdateList_Resume and
  // Creature_UpdateList_Suspend; change them together.
  int ai = 0, players = 0, movers = 0, others = 0, suspendedAI = 0, suspendedOther = 0, placeholders = 0;
  for (gmCreatureBase* c : d.table) {
    if (c == nullptr) continue;
    if (IsAI(c))
      ++ai;
    else if (c->IsOfCreatureType(c_playerAndCompanionTypes))
      ++players;
    else if (c->IsOfCreatureType(c_moverTypes))
      ++movers;
    else
      ++others;
    if (c->IsOfCreatureType(c_rangeSuspendableTypes))
      ++suspendedAI;
    else
      ++suspendedOther;
  }
  d.activeAI.Reserve(ai);
  d.player.Reserve(players);
  d.activeMover.Reserve(movers);
  d.activeOther.Reserve(others);
  d.suspendedAI.Reserve(suspendedAI);
  d.suspendedOther.Reserve(suspendedOther);
  // Counts only creatures that can be reached from the root, unlike the pass over the table above.
  int everyType = 0;
  for (gmCreatureBase* c = d.root.GetNext(); c != nullptr; c = c->GetNext()) {
    if (c->IsOfCreatureType(c_everyType)) ++everyType;
    if (c->IsOfCreatureType(c_placeholderTypes)) ++placeholders;
  }
  d.cinema.Reserve(everyType);
  gmActorPoolManager::CreateSuspended(placeholders);

  if (gmPickupManager* pickups = gmPickupManager::GetInstance()) {
    pickups->AddGizmitePickups(*database);
    pickups->Startup();
    pickups->Resume();
  }
  // Comes after the reserving, because spawning can already put creatures on the lists.
  SpawnStartingCreatures();
  gmCreatureSectorManager::Initialise();
  int made = 0;
  for (const gmCreatureBase* c : d.table) made += c != nullptr ? 1 : 0;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmCreatureSystem: %d creatures from \"%s\", %d active\n", made, path.c_str(),
      d.activeAI.Size() + d.activeMover.Size() + d.activeOther.Size() + d.player.Size()));
}

// Deaths are recorded by a narrative creature's place in the walk, not by its id: three such
// creatures met in turn use numbers 0, 1 and 2. SuspendAll counts in the same way, so both must
// walk and skip alike or deaths land on the wrong creature. Creatures past the limit are counted
// but have no record.
void gmCreatureSystem::MarkDeadNarrative() {
  int number = 0;
  for (gmCreatureBase* c = g_data->root.GetNext(); c != nullptr; c = c->GetNext()) {
    const gmInitialCreatureData* data = c->GetInitialData();
    if (data == nullptr || !data->Narrative()) continue;
    if (number < c_narrativeLimit && gmMetaGame::GetProgressData()->GetCreatureDead(number))
      c->SetStatus(gmCreatureBase::Status_Dead);
    ++number;
  }
}

// Spawns the player and the companion first, from the last two slots.
void gmCreatureSystem::SpawnStartingCreatures() {
  Data& d = *g_data;
  SpawnCreatureForced(d.table[d.tableSize - 2], nullptr, false);
  SpawnCreatureForced(d.table[d.tableSize - 1], nullptr, false);
  // Stops before those two slots. A creature without initial data is spawned in any case; one with
  // data needs its Generate value and must not be marked dead, so MarkDeadNarrative has to run
  // earlier.
  for (int i = 0; i <= d.tableSize - 3; ++i) {
    gmCreatureBase* c = d.table[i];
    if (c == nullptr) continue;
    const gmInitialCreatureData* data = c->GetInitialData();
    if (data == nullptr || (data->Generate() && !c->IsStatus(gmCreatureBase::Status_Dead)))
      SpawnCreatureForced(c, nullptr, false);
  }
}

void gmCreatureSystem::Shutdown() {
  // Fatal when not started, where Update would simply return.
  if (g_data == nullptr) {
    qorFatalErrorMinimal();
  }
  Data& d = *g_data;
  // Creatures are killed and uninitialised while all the others still exist, so one that refers to
  // another finds it there.
  for (gmCreatureBase* c : d.table) {
    if (c == nullptr) continue;
    c->Kill(false);
    c->Uninitialise();
    if (c->HasPerformedStaticStartup()) c->StaticShutdown();
  }
  gmMorphonCreature* player = FirstPlayer();
  // The hierarchy is unlocked before parents change, and every parent link is cut before the first
  // delete, so no creature is destroyed while it hangs under a deleted one.
  d.hierarchyLocked = false;
  for (gmCreatureBase* c : d.table) {
    if (c == nullptr) continue;
    c->SetParent(nullptr, 0);
  }
  for (gmCreatureBase* c : d.table) {
    // The player belongs to the player manager.
    if (c != nullptr && c != player) delete c;
  }
  d.table.clear();
  if (gmPickupManager* pickups = gmPickupManager::GetInstance()) pickups->Shutdown();
  gmKnowledgeModel::RegisterSoundHooks(false);
  gmCreatureMessageManager::Shutdown();
  gmCreatureInvitationManager::Shutdown();
  gmSquadManager::Shutdown();
  d.meleeTokens.reset();
  gmAITokenSystem::Shutdown();
  gmPathfinderManager::Shutdown();
  gmCreatureSectorManager::Shutdown();
  gmCreatureMorgue::s_instance = nullptr;
  d.morgue.reset();
  // The lists give their time and sort records back to gmCreatureListUtil, so they must be emptied
  // before it shuts down. Their destructors clear them again later, with nothing left to return.
  d.activeAI.Clear();
  d.suspendedAI.Clear();
  d.suspendedOther.Clear();
  d.activeMover.Clear();
  d.activeOther.Clear();
  d.player.Clear();
  d.cinema.Clear();
  gmCreatureListUtil::Shutdown();
  gmCreatureComponentsPool::Shutdown();
  gmCoverPointManager::Shutdown();
  gmCombatZoneManager::Shutdown();
  gmBossNodeManager::Shutdown();
  gmCommandNodeSystem::Shutdown();
  d.spawnQueue.clear();
  d.freeSpawns.clear();
  d.tableSize = 0;
  gmCreatureFactory::Shutdown();
  // Deleted near the end, because the steps above still work through it. IsStarted stays true
  // until the next line.
  delete g_data;
  g_data = nullptr;
  gmCreatureDataManager::Shutdown();
}

// --- the frame ---

void gmCreatureSystem::Update(float dt) {
  if (g_data == nullptr) return;
  Data& d = *g_data;
  // A movie stops everything, the game time and the frame counter included.
  if (d.movieSuspension != 0) return;
  // Advanced before any work, so the time a member is given includes this frame. The chance modes
  // pick only members whose last run is earlier than this time.
  g_gameTime += dt;
  d.frameCounter += 1;
  // Cinema mode takes the place of the rest of the frame: no path finding, squads, spawning or
  // settling.
  if (d.cinemaMode) {
    UpdateCinema(dt);
    return;
  }
  if (gmPathfinderManager* pathfinder = gmPathfinderManager::GetInstance()) pathfinder->Update();
  gmCreatureSectorManager::Update();
  gmCreatureMessageManager::Update();
  if (gmSquadManager* squads = gmSquadManager::GetInstance()) squads->Update(dt);
  // Runs before the spawn queue, so a creature spawned from the queue gets its first work from the
  // lists in the next frame.
  UpdateActiveCreatures(dt);
  UpdateToSpawnList();
  if (gmAITokenSystem* tokens = gmAITokenSystem::GetInstance()) tokens->UpdateTokens(dt);
  gmCombatZoneManager::Update(dt);
  gmBossNodeManager::Update(dt);
}

void gmCreatureSystem::UpdateActiveCreatures(float dt) {
  Data& d = *g_data;
  gmMorphonCreature* player = FirstPlayer();
  // Read once for the frame, so the player is updated exactly once, even if its rag doll state
  // changes during the work between.
  const bool ragdoll = player != nullptr && player->IsRagdoll();
  // The player normally goes first, and the others then act on its state of this frame. As a rag
  // doll it goes after them. It is updated even when no time has passed.
  if (!ragdoll) Run(d.player, 5, dt, &gmCreatureBase::Update);
  if (dt > 0.0f) {
    Run(d.activeOther, 5, dt, &gmCreatureBase::Update);
    Run(d.activeMover, 5, dt, &gmCreatureBase::Update);
    // The AI stages run in the order of knowledge, decisions, behaviour, body and death. The first
    // three take only some members a frame and pass each the time since its own last run. With ten
    // members of chance 1 and a count of 5, each decides every second frame and is given about
    // 0.033 s at 60 frames a second.
    Run(d.activeAI, 0, dt, &gmCreatureAI::UpdateKnowledgeModel);
    Run(d.activeAI, 1, dt, &gmCreatureAI::UpdateDecisionLogic);
    Run(d.activeAI, 2, dt, &gmCreatureAI::UpdateBehaviour);
    Run(d.activeAI, 3, dt, &gmCreatureAI::UpdateActor);
    Run(d.activeAI, 4, dt, &gmCreatureAI::CheckForDeath);
    Run(d.player, 6, dt, &gmCreatureBase::UpdateVelocity);
    Run(d.activeMover, 6, dt, &gmCreatureBase::UpdateVelocity);
    Run(d.activeAI, 6, dt, &gmCreatureAI::UpdateVelocity);
    // Three members a frame in turn: with 30 suspended creatures each is served every tenth frame
    // and given the time of those ten frames.
    Run(d.suspendedAI, 7, dt, &gmCreatureAI::UpdateSuspended);
    Run(d.activeAI, 8, dt, &gmCreatureAI::NormaliseActorOrientation);
  }
  if (ragdoll) Run(d.player, 5, dt, &gmCreatureBase::Update);
  // Must come before Settle, whose passes stop at the first key past their limit and would stop
  // too early on an unsorted list.
  SortLists();
  Settle();
}

void gmCreatureSystem::UpdateCinema(float dt) {
  Data& d = *g_data;
  // Only creatures on the cinema list get their full update. The active AI creatures below have
  // just their bodies moved on, without knowledge, decisions or behaviour.
  d.cinema.Update(c_loadBalance[5], dt, &gmCreatureBase::Update);
  // Walks a copy of the members, so a creature that leaves the list during a body's update does
  // not shift the loop.
  for (gmCreatureAI* ai : std::vector<gmCreatureAI*>(d.activeAI.GetMembers())) {
    gmActorBase* body = ai->GetActor();
    if (body == nullptr) continue;
    if (!body->IsDead()) body->Update(dt);
    // Other kinds of body have had their update above and need nothing more.
    auto* actor = dynamic_cast<gmActorEvenSimpler*>(body);
    if (actor == nullptr) continue;
    if (actor->GetGroundMode() == 1 && actor->GetHeightMapHelper() != nullptr)
      actor->GetHeightMapHelper()->NormaliseToGround();
    // A body thrown about as a rag doll keeps its mixer running through the scene.
    anAnimationActor* animation = actor->GetAnimationActor();
    anAnimationController* ragdoll =
        animation != nullptr ? animation->GetController(qorString(c_ragdollController)) : nullptr;
    if (ragdoll != nullptr && ragdoll->IsPlaying() && actor->GetMixer() != nullptr)
      actor->GetMixer()->UpdateAnimation(dt);
  }
  // Deaths are still checked during a scene, so a creature can die in it.
  d.activeAI.Update(c_loadBalance[4], dt, &gmCreatureAI::CheckForDeath);
}

void gmCreatureSystem::SortLists() {
  gmSortCreatureList(g_data->activeAI);
  gmSortCreatureList(g_data->suspendedOther);
  gmSortCreatureList(g_data->suspendedAI);
}

bool gmCreatureSystem::Settle() {
  // The first pass that reports a change ends the call, so later passes wait for the next frame or
  // the next round of Teleport. Suspending comes first, before the passes that need room for a
  // body.
  return UpdateSuspendStates() || UpdateSpecialResumeStates() || UpdateResumeStates() || DefragSuspendStates();
}

bool gmCreatureSystem::UpdateSuspendStates() {
  // Suspends the farthest creature that may be suspended by range and whose key is above 1.01. The
  // list is in rising order, so the walk goes from its end and stops at the first such creature
  // within the limit.
  const auto& sorts = g_data->activeAI.GetSortData();
  gmCreatureBase* farthest = nullptr;
  int collected = 0;
  for (auto it = sorts.rbegin(); it != sorts.rend() && collected < kSettleCandidates; ++it) {
    gmCreatureBase* c = (*it)->creature;
    if (!RangeSuspendable(c)) continue;
    if ((*it)->key <= kSuspendKey) break;
    if (farthest == nullptr) farthest = c;
    ++collected;
  }
  if (farthest == nullptr) return false;
  farthest->Suspend();
  // The status decides, not the call: when the suspension did not take, Settle goes on to the next
  // pass.
  return farthest->IsStatus(gmCreatureBase::Status_Suspended);
}

bool gmCreatureSystem::UpdateSpecialResumeStates() {
  // Takes the nearest suspended creature of the special types whose pool has room. No key is
  // tested, so these creatures resume at any distance.
  Data& d = *g_data;
  if (d.suspendedOther.Empty()) return false;
  gmCreatureBase* chosen = nullptr;
  for (const gmCreatureListSortData* sort : d.suspendedOther.GetSortData()) {
    if (sort->creature->IsOfCreatureType(c_specialResumeTypes) && !PoolFull(sort->creature)) {
      chosen = sort->creature;
      break;
    }
  }
  if (chosen == nullptr) return false;
  chosen->Resume();
  if (chosen->IsStatus(gmCreatureBase::Status_Suspended)) {
    for (const gmCreatureListSortData* sort : d.activeAI.GetSortData()) {
      if (sort->creature->IsCreatureState(gmCreatureBase::State_SuspendableByRange) && !sort->creature->IsDying()) {
        sort->creature->Suspend();
        break;
      }
    }
  }
  return true;
}

bool gmCreatureSystem::UpdateResumeStates() {
  // Resumes the nearest suspended creature with a key below 0.99, taking one a call.
  gmCreatureBase* nearest = nullptr;
  float nearestKey = 0.0f;
  int collected = 0;
  for (const gmCreatureListSortData* sort : g_data->suspendedAI.GetSortData()) {
    if (collected >= kSettleCandidates) break;
    // Passed over without ending the walk, so a farther creature from another pool can still
    // resume.
    if (PoolFull(sort->creature)) continue;
    if (sort->key >= kResumeKey) break;
    if (nearest == nullptr) {
      nearest = sort->creature;
      nearestKey = sort->key;
    }
    ++collected;
  }
  if (nearest == nullptr) return false;
  nearest->Resume();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmCreatureSystem: creature %d resumes at key %.3f\n",
      nearest->GetInitialData() != nullptr ? nearest->GetInitialData()->GetObjectID() : -1, nearestKey));
  return !nearest->IsStatus(gmCreatureBase::Status_Suspended);
}

bool gmCreatureSystem::DefragSuspendStates() {
  // Trades a farther active creature for a nearer suspended one when bodies are short. If a
  // suspended creature at key 0.6 has a full pool and the farthest active one sharing a type bit
  // stands at 0.9, the active one is suspended and the other resumes.
  Data& d = *g_data;
  if (d.activeAI.Empty() || d.suspendedAI.Empty()) return false;
  const auto& active = d.activeAI.GetSortData();
  gmCreatureBase* candidate = nullptr;
  float candidateKey = 0.0f;
  gmCreatureBase* partner = nullptr;
  float partnerKey = 0.0f;
  for (const gmCreatureListSortData* sort : d.suspendedAI.GetSortData()) {
    // The list is in rising order, so the rest are out of range too.
    if (sort->key > kSuspendKey) break;
    // With room in its pool the creature needs no partner of its own type; the farthest
    // suspendable creature is chosen for it below.
    if (!PoolFull(sort->creature)) {
      candidate = sort->creature;
      candidateKey = sort->key;
      break;
    }
    // Only the farthest active creature that shares a type bit is compared. If it is not farther
    // than the suspended one, none of the nearer ones can be, so the loop ends either way.
    for (auto it = active.rbegin(); it != active.rend(); ++it) {
      gmCreatureBase* c = (*it)->creature;
      if (!RangeSuspendable(c) || (c->GetCreatureType() & sort->creature->GetCreatureType()) == 0) continue;
      if ((*it)->key > sort->key) {
        candidate = sort->creature;
        candidateKey = sort->key;
        partner = c;
        partnerKey = (*it)->key;
      }
      break;
    }
    if (candidate != nullptr) break;
  }
  if (candidate == nullptr) return false;
  if (partner == nullptr) {
    for (auto it = active.rbegin(); it != active.rend(); ++it) {
      if (RangeSuspendable((*it)->creature)) {
        partner = (*it)->creature;
        partnerKey = (*it)->key;
        break;
      }
    }
  }
  // The comparison is strict: two creatures at equal keys do not trade places, which would
  // otherwise go back and forth without end.
  if (partner == nullptr || !(candidateKey < partnerKey)) return false;
  // The partner goes first, because the candidate's pool may have no room until the partner has
  // left.
  partner->Suspend();
  candidate->Resume();
  return !candidate->IsStatus(gmCreatureBase::Status_Suspended);
}

// --- spawning ---

bool gmCreatureSystem::SpawnCreature(gmCreatureBase* creature, gmEvent* event) {
  // Queues an AI creature while a record is free and spawns anything else at once. True means that
  // the creature is waiting in the queue; an immediate spawn returns false, as SpawnCreatureForced
  // does.
  if (g_data == nullptr || creature == nullptr) return false;
  Data& d = *g_data;
  // A creature is queued once. A second request keeps the first one's event and drops its own.
  for (const SpawnDetails* queued : d.spawnQueue)
    if (queued->creature == creature) return true;
  if (IsAI(creature) && !d.freeSpawns.empty()) {
    SpawnDetails* record = d.freeSpawns.back();
    d.freeSpawns.pop_back();
    record->creature = creature;
    record->event = event;
    d.spawnQueue.push_back(record);
    return true;
  }
  return SpawnCreatureForced(creature, event, false);
}

bool gmCreatureSystem::SpawnCreatureForced(gmCreatureBase* creature, gmEvent* event, bool noResume) {
  if (g_data == nullptr || creature == nullptr) return false;
  gmCreatureMessageManager::ClearPendingMessages(creature);
  // Given before Initialise, so that the creature is initialised under its new number.
  creature->SetUniqueGenerationID(g_data->nextGenerationID++);
  creature->Initialise();
  // Range-suspendable creatures are not resumed here, whatever noResume says; the passes of Settle
  // bring them in by distance.
  if (!noResume && !creature->IsOfCreatureType(c_rangeSuspendableTypes)) creature->Resume();
  // The event of a scripted AI creature is not triggered here.
  if (event != nullptr && !(IsAI(creature) && AsAI(creature)->IsStateFlagSet(gmCreatureAI::AISTATE_SCRIPTED)))
    event->Trigger();
  return false;
}

void gmCreatureSystem::UpdateToSpawnList() {
  // Spawns at most one queued creature a call. If A in the queue A, B, C stands within 2 units of
  // the player, A moves to the back, B is taken and C, A remain.
  Data& d = *g_data;
  gmMorphonCreature* player = FirstPlayer();
  // Taken before the loop, because postponed requests are put back on the queue: each is tried
  // once, and the loop ends even when all are too near.
  const std::size_t held = d.spawnQueue.size();
  SpawnDetails* taken = nullptr;
  for (std::size_t i = 0; i < held; ++i) {
    SpawnDetails* request = d.spawnQueue.front();
    d.spawnQueue.erase(d.spawnQueue.begin());
    if (player != nullptr) {
      const mlVector3D v = request->creature->GetPosition() - player->GetPosition();
      if (v.x * v.x + v.y * v.y + v.z * v.z <= kSpawnClearanceSquared) {
        d.spawnQueue.push_back(request);
        continue;
      }
    }
    taken = request;
    break;
  }
  if (taken == nullptr) return;
  gmCreatureBase* creature = taken->creature;
  gmEvent* event = taken->event;
  // The record is emptied and freed before the spawn, so a spawn that leads to another request can
  // use it.
  taken->creature = nullptr;
  taken->event = nullptr;
  d.freeSpawns.push_back(taken);
  gmCreatureBase* parent = creature->GetParent();
  // If the parent is missing or no longer active by now, the request is dropped together with its
  // event.
  if (parent != nullptr && parent->GetStatus() == gmCreatureBase::Status_Active)
    SpawnCreatureForced(creature, event, false);
}

// --- look-ups ---

gmCreatureBase* gmCreatureSystem::FindCreature(int id) {
  // Ids run from 1 to the table size, the last two being the player and the companion. An id in
  // range can still give null where no creature was made.
  if (g_data == nullptr || id < 1 || id > g_data->tableSize) return nullptr;
  return g_data->table[id - 1];
}

int gmCreatureSystem::GetMaxCreatureID() {
  return g_data != nullptr ? g_data->tableSize : 0;
}

gmCreatureBase* gmCreatureSystem::GetRoot() {
  return g_data != nullptr ? &g_data->root : nullptr;
}

gmCreatureBase* gmCreatureSystem::GetFirstCreature() {
  // The root is only a dummy node, so the walk starts at the creature after it.
  return g_data != nullptr ? g_data->root.GetNext() : nullptr;
}

gmCreatureBase* gmCreatureSystem::GetFirstActiveCreature() {
  // This chain can also hold suspended creatures, which is how ResumeNonAI finds them, so a caller
  // that wants only active ones must test the status.
  return g_data != nullptr ? g_data->root.GetNextActive() : nullptr;
}

int gmCreatureSystem::GetNumberOfActiveAICreatures() {
  return g_data != nullptr ? g_data->activeAI.Size() : 0;
}

gmCreatureBase* gmCreatureSystem::GetActiveAICreature(int i) {
  if (g_data == nullptr || i < 0 || i >= g_data->activeAI.Size()) return nullptr;
  return g_data->activeAI[i];
}

gmCreatureBase* gmCreatureSystem::GetFirstActiveAICreature() {
  if (g_data == nullptr) return nullptr;
  // Set before the first index, as the next call raises it to 0.
  g_data->aiIndex = -1;
  return GetNextActiveAICreature();
}

gmCreatureBase* gmCreatureSystem::GetNextActiveAICreature() {
  if (g_data == nullptr) return nullptr;
  // The cursor is an index and does not follow changes: if the creature just returned leaves the
  // list, the next one moves into its place and is skipped.
  ++g_data->aiIndex;
  return GetActiveAICreature(g_data->aiIndex);
}

int gmCreatureSystem::GetNumberOfActiveOrSuspendAICreatures() {
  return g_data != nullptr ? g_data->activeAI.Size() + g_data->suspendedAI.Size() : 0;
}

gmCreatureBase* gmCreatureSystem::GetActiveOrSuspendAICreature(int i) {
  // Active creatures come first, then suspended ones. With 3 active and 4 suspended, index 5 is
  // the suspended creature at index 2, and 7 gives null.
  if (g_data == nullptr || i < 0) return nullptr;
  if (i < g_data->activeAI.Size()) return g_data->activeAI[i];
  i -= g_data->activeAI.Size();
  return i < g_data->suspendedAI.Size() ? g_data->suspendedAI[i] : nullptr;
}

float gmCreatureSystem::GetCreatureGameTime() {
  // Needs no started system; after a shutdown it keeps the last time until the next start.
  return g_gameTime;
}

int gmCreatureSystem::GetFrameCount() {
  return g_data != nullptr ? g_data->frameCounter : 0;
}

bool gmCreatureSystem::HierarchyLocked() {
  return g_data != nullptr && g_data->hierarchyLocked;
}

bool gmCreatureSystem::CreaturesAlwaysUseCover() {
  return g_data != nullptr && g_data->alwaysUseCover;
}

bool gmCreatureSystem::IsCinemaModeActive() {
  return g_data != nullptr && g_data->cinemaMode;
}

// --- cinema, suspensions, reset ---

void gmCreatureSystem::SetCinemaMode(bool on) {
  // Setting the mode it already has does nothing. Switching it on does not fill the cinema list;
  // SetCinemaModeUpdateMask does that.
  if (g_data == nullptr || g_data->cinemaMode == on) return;
  Data& d = *g_data;
  d.cinemaMode = on;
  if (on) return;
  d.cinema.Clear();
  // These lists did not run their usual work while the game time went on. Without the reset, the
  // first work after a scene of 20 seconds could be given those 20 seconds as one step.
  d.activeAI.ResetIntervalData();
  d.suspendedAI.ResetIntervalData();
  d.suspendedOther.ResetIntervalData();
  d.activeMover.ResetIntervalData();
  d.activeOther.ResetIntervalData();
}

std::uint64_t gmCreatureSystem::GetCinemaModeUpdateMask() {
  return g_data != nullptr ? g_data->cinemaMask : 0;
}

void gmCreatureSystem::SetCinemaModeUpdateMask(std::uint64_t mask) {
  // Fills the cinema list from the active lists as they stand now. A creature that becomes active
  // later is not on it until this is called again.
  if (g_data == nullptr) return;
  Data& d = *g_data;
  d.cinema.Clear();
  d.cinemaMask = mask;
  for (gmCreatureBase* c : d.player.GetMembers())
    if (c->IsOfCreatureType(mask)) d.cinema.Add(c);
  for (gmCreatureAI* c : d.activeAI.GetMembers())
    if (c->IsOfCreatureType(mask)) d.cinema.Add(c);
  for (gmCreatureBase* c : d.activeMover.GetMembers())
    if (c->IsOfCreatureType(mask)) d.cinema.Add(c);
  for (gmCreatureBase* c : d.activeOther.GetMembers())
    if (c->IsOfCreatureType(mask)) d.cinema.Add(c);
}

void gmCreatureSystem::SuspendAll(std::uint64_t mask) {
  // Records the narrative deaths first, by the numbering that MarkDeadNarrative reads, then
  // suspends the active creatures of the given types.
  if (g_data == nullptr) return;
  int number = 0;
  for (gmCreatureBase* c = g_data->root.GetNext(); c != nullptr; c = c->GetNext()) {
    const gmInitialCreatureData* data = c->GetInitialData();
    if (data == nullptr || !data->Narrative()) continue;
    if (number < c_narrativeLimit && c->IsStatus(gmCreatureBase::Status_Dead))
      gmMetaGame::GetProgressData()->SetCreatureDead(number);
    ++number;
  }
  // Collected first and suspended afterwards, because suspending can change the chain that is
  // being walked.
  std::vector<gmCreatureBase*> toSuspend;
  for (gmCreatureBase* c = g_data->root.GetNextActive(); c != nullptr; c = c->GetNextActive())
    if (c->IsStatus(gmCreatureBase::Status_Active) && c->IsOfCreatureType(mask)) toSuspend.push_back(c);
  for (gmCreatureBase* c : toSuspend) c->Suspend();
  if (gmPickupManager* pickups = gmPickupManager::GetInstance()) pickups->Suspend();
}

void gmCreatureSystem::ResumeNonAI() {
  // Resumes the player and the companion, then at most one creature by range, then everything that
  // is neither player, companion nor AI. It does not test g_data, so its callers must.
  gmCreatureBase* lastPlayer = nullptr;
  gmCreatureBase* lastCompanion = nullptr;
  for (gmCreatureBase* c = g_data->root.GetNextActive(); c != nullptr; c = c->GetNextActive()) {
    if (!c->IsStatus(gmCreatureBase::Status_Suspended)) continue;
    if (c->IsOfCreatureType(gmMorphonCreature::c_creatureType)) lastPlayer = c;
    if (c->IsOfCreatureType(gmSidekickCreature::c_creatureType)) lastCompanion = c;
  }
  if (lastPlayer != nullptr) lastPlayer->Resume();
  if (lastCompanion != nullptr) lastCompanion->Resume();
  // Works on the keys of the last sort. Further AI creatures come back through Settle.
  UpdateResumeStates();
  // A new walk from the root, since the resumes above may have changed the chain.
  std::vector<gmCreatureBase*> toResume;
  for (gmCreatureBase* c = g_data->root.GetNextActive(); c != nullptr; c = c->GetNextActive()) {
    if (c->IsStatus(gmCreatureBase::Status_Suspended) && !c->IsOfCreatureType(c_playerAndCompanionTypes | c_aiTypes))
      toResume.push_back(c);
  }
  for (gmCreatureBase* c : toResume) c->Resume();
}

void gmCreatureSystem::ResumeAll() {
  if (g_data == nullptr) return;
  if (gmPickupManager* pickups = gmPickupManager::GetInstance()) pickups->Resume();
  ResumeNonAI();
  g_currentTriggerCreatureHack = nullptr;
}

void gmCreatureSystem::SuspendForFMV(std::uint64_t mask) {
  if (g_data == nullptr) return;
  // Stops Update from now on, until ResumeForFMV sets it back to zero.
  g_data->movieSuspension = 1;
  // Takes the placed pickups out of the mask, so that type alone does not get a creature
  // suspended.
  mask &= ~c_placedPickupType;
  std::vector<gmCreatureBase*> toSuspend;
  for (gmCreatureBase* c = g_data->root.GetNextActive(); c != nullptr; c = c->GetNextActive())
    if (c->IsStatus(gmCreatureBase::Status_Active) && c->IsOfCreatureType(mask)) toSuspend.push_back(c);
  for (gmCreatureBase* c : toSuspend) c->Suspend();
}

void gmCreatureSystem::ResumeForFMV() {
  if (g_data == nullptr) return;
  // Resumes the others first; Teleport then settles the AI creatures in one go.
  ResumeNonAI();
  g_data->movieSuspension = 0;
  Teleport();
}

void gmCreatureSystem::Teleport() {
  if (g_data == nullptr) return;
  // Repeats until no pass reports a change: twelve creatures out of range would take twelve frames
  // through Update but are dealt with in one call here. Each round sorts again, because a creature
  // that changes lists gets a fresh record with key 0.
  do {
    SortLists();
  } while (Settle());
  // The cinema list was filled from the active lists, which may have changed above.
  if (g_data->cinemaMode) SetCinemaModeUpdateMask(g_data->cinemaMask);
}

void gmCreatureSystem::Reset(bool keepDeadNarrative) {
  // Puts the same creatures back to their start: they are killed, uninitialised and spawned again,
  // but not deleted or started up from the database.
  if (g_data == nullptr) return;
  if (gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData()) episode->GetHeliantData()->SetFightingBoss(false);
  for (gmCreatureBase* c : g_data->table)
    if (c != nullptr) c->Kill(false);
  for (gmCreatureBase* c : g_data->table)
    if (c != nullptr) c->Uninitialise();
  if (gmPickupManager* pickups = gmPickupManager::GetInstance()) {
    pickups->Suspend();
    pickups->Resume();
  }
  // Stands between the clearing and the spawning, so that SpawnStartingCreatures passes over the
  // creatures marked dead.
  if (keepDeadNarrative && !EpisodeCompleted()) MarkDeadNarrative();
  SpawnStartingCreatures();
}

// --- the database ---

bool gmCreatureSystem::SpawnThisCreature(const dbObject& object) {
  // An object without these fields passes: it needs difficulty 0 and has spawn type 1. An object
  // that needs difficulty 2 is left out at difficulty 1.
  const int difficulty = gmOptions::IsStarted() ? gmOptions::GetOptionInt(gmOptions::NameInt_Difficulty) : 0;
  const int required = IntegerField(object, gmCreatureDB::c_generationDifficultyLabel, 0);
  const int spawnType = IntegerField(object, gmCreatureDB::c_generationSpawnTypeLabel, 1);
  if (IntegerField(object, gmCreatureDB::c_generationGameBuildTypeLabel, 0) == 1) return false;
  if (difficulty < required) return false;
  if (spawnType == 1) return true;
  // Type 1 was let through above. Type 2 appears only once the episode is completed, type 0 only
  // before that, and other values never.
  return EpisodeCompleted() ? spawnType == 2 : spawnType == 0;
}

void gmCreatureSystem::StripEnemiesFromDatabase(dbDatabase& database, int mask) {
  // Any other mask leaves the database as it is.
  if (mask != SpawnMask_BossesAndLogic && mask != SpawnMask_WarpGatesOnly && mask != SpawnMask_GenerationRules) return;
  static const char* const logicTypes[] = {"CommandNode",     "CreatureGenerator",       "CreatureSectorGenerator",
                                           "CreatureSpawner", "CreatureSpawnerBalanced", "CreatureTrigger"};
  // Gathered first, because removing an object during the walk would break the step to its next
  // one.
  std::vector<dbObject*> removed;
  for (dbObject* object = database.GetFirstObjectNI(); object != nullptr; object = database.GetNextObjectNI(object)) {
    // Warp gates stay under each of the three masks; under the warp gate mask nothing else does.
    if (object->GetTypeName() == "CreatureWarpGate") continue;
    bool keep = false;
    if (mask == SpawnMask_BossesAndLogic) {
      keep = (gmCreatureFactory::GetCreatureTypeFromObject(object) & c_bossTypes) != 0;
      for (const char* type : logicTypes)
        if (object->GetTypeName() == type) keep = true;
    } else if (mask == SpawnMask_GenerationRules) {
      keep = SpawnThisCreature(*object);
    }
    if (!keep) removed.push_back(object);
  }
  for (dbObject* object : removed) database.RemoveObject(object, false);
  if (!removed.empty()) {
    // Links from the remaining objects to removed ones are cleared before the delete below, or
    // they would dangle.
    const std::set<const dbObject*> gone(removed.begin(), removed.end());
    for (dbObject* object = database.GetFirstObjectNI(); object != nullptr; object = database.GetNextObjectNI(object)) {
      for (int i = 0; i < object->GetNumDataElements(); ++i) {
        dbData* data = object->GetData(static_cast<unsigned int>(i));
        if (data == nullptr) continue;
        if (data->GetDataType() == dbDataType_Link) {
          if (gone.count(data->GetDataLink()) != 0) data->SetDataLink(nullptr);
        } else if (data->GetDataType() == dbDataType_LinkArray) {
          // Goes backwards, so that a removal does not shift entries still to be looked at. With
          // links A, B, C and both A and B gone, it keeps C, then removes index 1 and index 0.
          for (int n = data->GetDataCountN() - 1; n >= 0; --n)
            if (gone.count(data->GetDataLinkN(n)) != 0) data->RemoveDataN(n);
        }
      }
    }
  }
  // Removal only took the objects out of the database; they are deleted here, after the last link
  // to them is gone.
  for (dbObject* object : removed) delete object;
}

// --- the update lists ---

void gmCreatureSystem::Creature_UpdateList_Remove(gmCreatureBase* creature) {
  if (g_data == nullptr) return;
  Data& d = *g_data;
  // Tries the lists in turn without asking which one holds the creature; a list that does not have
  // it ignores the call.
  d.activeAI.Remove(creature);
  d.suspendedAI.Remove(creature);
  d.suspendedOther.Remove(creature);
  d.activeMover.Remove(creature);
  d.activeOther.Remove(creature);
  d.player.Remove(creature);
}

void gmCreatureSystem::Creature_UpdateList_Resume(gmCreatureBase* creature) {
  if (g_data == nullptr) return;
  // Removed first, so that a creature never stands on an active and a suspended list at once.
  Creature_UpdateList_Remove(creature);
  Data& d = *g_data;
  if (IsAI(creature))
    d.activeAI.Add(AsAI(creature));
  else if (creature->IsOfCreatureType(c_playerAndCompanionTypes))
    d.player.Add(creature);
  else if (creature->IsOfCreatureType(c_moverTypes))
    d.activeMover.Add(creature);
  else
    d.activeOther.Add(creature);
}

void gmCreatureSystem::Creature_UpdateList_Suspend(gmCreatureBase* creature) {
  if (g_data == nullptr) return;
  Creature_UpdateList_Remove(creature);
  // The suspended AI list holds gmCreatureAI pointers and the cast is unchecked, so each type in
  // this mask must be a gmCreatureAI.
  if (creature->IsOfCreatureType(c_rangeSuspendableTypes))
    g_data->suspendedAI.Add(AsAI(creature));
  else
    g_data->suspendedOther.Add(creature);
}

int gmCreatureSystem::GetListSize(List list) {
  if (g_data == nullptr) return 0;
  Data& d = *g_data;
  switch (list) {
    case List_ActiveAI:
      return d.activeAI.Size();
    case List_SuspendedAI:
      return d.suspendedAI.Size();
    case List_SuspendedOther:
      return d.suspendedOther.Size();
    case List_ActiveMover:
      return d.activeMover.Size();
    case List_ActiveOther:
      return d.activeOther.Size();
    case List_Player:
      return d.player.Size();
    case List_Cinema:
      return d.cinema.Size();
    default:
      return 0;
  }
}

bool gmCreatureSystem::IsOnList(List list, const gmCreatureBase* creature) {
  if (g_data == nullptr) return false;
  Data& d = *g_data;
  switch (list) {
    case List_ActiveAI:
      return d.activeAI.Contains(creature);
    case List_SuspendedAI:
      return d.suspendedAI.Contains(creature);
    case List_SuspendedOther:
      return d.suspendedOther.Contains(creature);
    case List_ActiveMover:
      return d.activeMover.Contains(creature);
    case List_ActiveOther:
      return d.activeOther.Contains(creature);
    case List_Player:
      return d.player.Contains(creature);
    case List_Cinema:
      return d.cinema.Contains(creature);
    default:
      return false;
  }
}

float gmCreatureSystem::GetSortKey(List list, const gmCreatureBase* creature) {
  // Only these three lists have sort records; for the others the answer is -1, the same as for a
  // creature that is not on the list.
  if (g_data == nullptr) return -1.0f;
  switch (list) {
    case List_ActiveAI:
      return KeyIn(g_data->activeAI, creature);
    case List_SuspendedAI:
      return KeyIn(g_data->suspendedAI, creature);
    case List_SuspendedOther:
      return KeyIn(g_data->suspendedOther, creature);
    default:
      return -1.0f;
  }
}

int gmCreatureSystem::GetQueuedSpawnCount() {
  return g_data != nullptr ? static_cast<int>(g_data->spawnQueue.size()) : 0;
}

// --- testing ---

void gmCreatureSystemTesting::SetCreatureGameTime(float time) {
  // The times stored in the lists stay as they are. If the clock is set back, the chance modes
  // find those members not due until it has passed their last run again.
  g_gameTime = time;
}

void gmCreatureSystemTesting::SetCreaturesAlwaysUseCover(bool on) {
  // Has an effect only while started, and the next Startup reads the value from the configuration
  // again.
  if (g_data != nullptr) g_data->alwaysUseCover = on;
}

void gmCreatureSystemTesting::SetUpdateObserver(std::function<void(const char*, int)> observer) {
  // An empty function turns the reports off.
  g_updateObserver = std::move(observer);
}
