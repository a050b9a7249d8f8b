/*
 * Keeps the level's actor pools, filed by name in a table that owns them and by type bit in an
 * array for quick loops, and shares one memory budget between them. Construction makes the pools
 * the level lists, sets up their effect pools, starts the class data, sizes the pools and last
 * builds the player's and the sidekick's actors. When a pool wants to build another dynamic actor
 * it asks here first, and idle actors of other pools may be destroyed to make room. The state sits
 * in static data that lives from Startup to Shutdown; Suspend and Resume empty and refill the
 * typed pools in between.
 */
#include "game/actors/pools/GM_ActorPoolManager.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/enemies/others/GM_ActorArtilleryGuy.h"
#include "game/actors/actors/GM_ActorBossDevourax.h"
#include "game/actors/actors/GM_ActorBossGaleth.h"
#include "game/actors/actors/GM_ActorBossGravmaul.h"
#include "game/actors/actors/GM_ActorBossHullox.h"
#include "game/actors/actors/GM_ActorBossSkyrend.h"
#include "game/enemies/dropship/GM_ActorDropShip.h"
#include "game/enemies/others/GM_ActorGuerrilla.h"
#include "game/enemies/soldiers/GM_ActorHeavyGrunt.h"
#include "game/actors/actors/GM_ActorJetBike.h"
#include "game/enemies/soldiers/GM_ActorJetSniper.h"
#include "game/enemies/soldiers/GM_ActorLightGrunt.h"
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"
#include "game/actors/pools/GM_ActorPool.h"
#include "game/enemies/soldiers/GM_ActorSarge.h"
#include "game/enemies/others/GM_ActorSentryDrone.h"
#include "game/enemies/soldiers/GM_ActorShieldArm.h"
#include "game/enemies/spidertank/GM_ActorSpiderTank.h"
#include "game/actors/actors/GM_ActorSuspended.h"
#include "game/actors/actors/GM_ActorTurretHulloxGuns.h"
#include "game/actors/actors/GM_ActorTurretManned.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/player/sidekick/GM_SidekickActor.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/GM_EffectInstancePool.h"
#include "game/effects/GM_EffectInstancePoolManager.h"
#include "game/effects/GM_MotionTrailParameters.h"
#include "game/flow/level/GM_AnimLevelData.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"

#include <list>

namespace gmActorPoolManagerImpl {

// Gives each actor class a maker of the same signature, so that the table below can hold it as a
// plain function pointer. The pool is also published as its class's instance, which the pool's
// destructor resets.
template <typename T>
gmActorPoolBase* MakeTypedPool(const qorString& name) {
  auto* pool = new gmActorPool<T>(name);
  gmActorPool<T>::s_instance = pool;
  return pool;
}

// The bit is both the index into poolsByType and the position in the mask GetNumberOfActors takes.
// An entry with bit -1 must keep a null maker, since MakePoolOfName stops at that before it
// indexes the array.
struct PoolType {
  const char* name;
  int bit;
  int size;
  gmActorPoolBase* (*make)(const qorString&);
};

// Every pool a level can have, its type bit and its size. "gmActorArcwhip" has a size and nothing else.
constexpr PoolType c_poolTypes[] = {
    {"gmActorLightGrunt", 10, 30, MakeTypedPool<gmActorLightGrunt>},
    {"gmActorMediumGrunt", 11, 20, MakeTypedPool<gmActorMediumGrunt>},
    {"gmActorHeavyGrunt", 12, 10, MakeTypedPool<gmActorHeavyGrunt>},
    {"gmActorSpiderTank", 13, 10, MakeTypedPool<gmActorSpiderTank>},
    {"gmActorArtilleryGuy", 15, 10, MakeTypedPool<gmActorArtilleryGuy>},
    {"gmActorSarge", 16, 10, MakeTypedPool<gmActorSarge>},
    {"gmActorShieldArm", 17, 10, MakeTypedPool<gmActorShieldArm>},
    {"gmActorJetSniper", 18, 10, MakeTypedPool<gmActorJetSniper>},
    {"gmActorGuerrilla", 19, 10, MakeTypedPool<gmActorGuerrilla>},
    {"gmActorDropShip", 21, 10, MakeTypedPool<gmActorDropShip>},
    {"gmActorSentryDrone", 24, 10, MakeTypedPool<gmActorSentryDrone>},
    {"gmActorBossGaleth", 26, 1, MakeTypedPool<gmActorBossGaleth>},
    {"gmActorBossSkyrend", 27, 1, MakeTypedPool<gmActorBossSkyrend>},
    {"gmActorBossGravmaul", 28, 1, MakeTypedPool<gmActorBossGravmaul>},
    {"gmActorBossDevourax", 29, 1, MakeTypedPool<gmActorBossDevourax>},
    {"gmActorBossHullox", 31, 1, MakeTypedPool<gmActorBossHullox>},
    {"gmActorTurretManned", 32, 10, MakeTypedPool<gmActorTurretManned>},
    {"gmActorTurretHulloxGuns", 33, 10, MakeTypedPool<gmActorTurretHulloxGuns>},
    {"gmActorJetBike", 34, 10, MakeTypedPool<gmActorJetBike>},
    {"gmActorArcwhip", -1, 10, nullptr},
};

const PoolType* FindPoolType(const std::string& name) {
  for (const PoolType& type : c_poolTypes)
    if (name == type.name) return &type;
  return nullptr;
}

// Several actor names share one pool: a level listing both gmActorJetLaser and gmActorJetSniper
// gets a single pool of 10 slots. Names in the pool table are the resolved ones, so look-ups have
// to pass through here first.
std::string ResolveActorNameAlias(const std::string& name) {
  if (name == "gmActorGrenadeGrunt") return "gmActorMediumGrunt";
  if (name == "gmActorJetLaser") return "gmActorJetSniper";
  if (name == "gmActorTurret") return "gmActorTurretManned";
  return name;
}

// Callers use their pool or type pointer straight after this without another null check, so it
// must never return.
[[noreturn]] void UnknownActor(const std::string& name, const char* what) {
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("[gmActorPoolManager] actor \"%s\" %s\n", name.c_str(), what));
  qorFatalErrorMinimal();
}

}  // namespace gmActorPoolManagerImpl

using namespace gmActorPoolManagerImpl;

// The table owns the pools; poolsByType only points at them and leaves out the suspended pool.
// Each lent flag belongs to the actor at the same index, so a vector and its flags must grow and
// empty together.
struct gmActorPoolManager::Data {
  utSimpleHashTable<gmActorPoolBase>* pools = nullptr;
  int memoryInUse = 0;
  int memoryBudget = c_memoryBudget;
  gmActorPoolBase* poolsByType[c_typeCount] = {};
  std::vector<gmMorphonActor*> playerActors;
  std::vector<bool> playerActorLent;
  std::vector<gmSidekickActor*> companionActors;
  std::vector<bool> companionActorLent;
};

gmActorPoolManager* gmActorPoolManager::s_instance = nullptr;
gmActorPoolManager::Data* gmActorPoolManager::s_data = nullptr;

gmActorPoolManager::gmActorPoolManager() {
  if (s_instance != nullptr) return;
  // Both statics are set before the steps below, which reach the pools through s_data and charge
  // memory to it.
  s_instance = this;
  s_data = new Data;
  s_data->pools = new utSimpleHashTable<gmActorPoolBase>(64, 64);
  s_data->playerActors.reserve(1);
  s_data->companionActors.reserve(1);
  CreateActorPools();
  ResolveDependencies();
  // Class data has to be up before Initialise, whose MakePool calls already build actors.
  for (gmActorPoolBase* pool : s_data->poolsByType)
    if (pool != nullptr) pool->StaticStartup();
  Initialise();
  CreatePlayerActors();
}

gmActorPoolManager::~gmActorPoolManager() {
  if (s_instance != this || s_data == nullptr) return;
  // Actors go while s_data still exists, because destroying them takes their charges off
  // memoryInUse.
  for (gmActorPoolBase* pool : s_data->poolsByType)
    if (pool != nullptr) pool->ReleaseAllActors();
  DestroyPlayerActors();
  // The suspended pool is filed in the table only, so deleting the table's contents frees every pool.
  s_data->pools->DeleteAllContents();
  delete s_data->pools;
  delete s_data;
  s_data = nullptr;
  s_instance = nullptr;
  gmEffectInstancePoolManager::Clear();
}

void gmActorPoolManager::Startup() {
  // The constructor stores the instance itself, so the result of new is not needed, and a second
  // call does nothing.
  if (s_instance == nullptr) new gmActorPoolManager;
}

void gmActorPoolManager::Shutdown() {
  delete s_instance;
}

// Returns the pool already filed under the name, so a name listed twice still gives one pool. A
// new pool is only filed here: it has no slots and its class is not started until the caller sees
// to both. The name must be resolved already; an unlisted one gives null.
gmActorPoolBase* gmActorPoolManager::MakePoolOfName(const std::string& name) {
  if (gmActorPoolBase* pool = s_data->pools->Find(qorString(name.c_str()))) return pool;
  const PoolType* type = FindPoolType(name);
  if (type == nullptr || type->make == nullptr) return nullptr;
  gmActorPoolBase* pool = type->make(qorString(type->name));
  s_data->pools->Insert(pool);
  s_data->poolsByType[type->bit] = pool;
  return pool;
}

// The suspended pool exists even when no level data is started. It stays out of poolsByType, so
// the loops over types neither size, suspend nor evict it; CreateSuspended gives it its slots.
void gmActorPoolManager::CreateActorPools() {
  if (s_data->pools->Find(qorString(c_suspendedPoolName)) == nullptr)
    s_data->pools->Insert(MakeTypedPool<gmActorSuspended>(qorString(c_suspendedPoolName)));
  if (!gmAnimLevelData::IsStarted()) return;
  for (const std::string& listed : gmAnimLevelData::GetActorNameList()) {
    const std::string name = ResolveActorNameAlias(listed);
    if (MakePoolOfName(name) == nullptr) UnknownActor(listed, "has no actor pool");
  }
}

void gmActorPoolManager::ResolveDependencies() {
  struct Dependency {
    int bit;
    int slot;
    const char* effect;
    int instances;
  };
  // Each row's bit must match the type's bit in c_poolTypes: 16 is gmActorSarge, whose trail pool
  // of 3 instances goes into effect slot 0. A row whose actor pool the level lacks is skipped.
  static constexpr Dependency c_dependencies[] = {
      {16, 0, "SargeSwordMotionTrail", 3},
      {27, 1, "SkyrendSwordMotionTrail", 3},
      {31, 2, "HulloxSnapSlapTrail", 1},
  };
  for (const Dependency& d : c_dependencies) {
    if (s_data->poolsByType[d.bit] == nullptr) continue;
    gmDataDrivenEffectArchive* archive = gmDataDrivenEffectArchive::GetInstance();
    const gmDataDrivenEffectArchive::Effect* effect =
        archive != nullptr ? archive->GetEffect(d.effect, s_MotionTrailParametersDescription) : nullptr;
    gmEffectInstancePoolManager::SetPool(d.slot, new gmEffectInstancePool<gmMotionTrailParameters>(d.instances, effect));
  }
}

// Unless SetPermanents was called, MakePool keeps one permanent slot: 30 light grunts become 1
// permanent and 29 dynamic, while a boss pool of 1 has no dynamic slot.
void gmActorPoolManager::Initialise() {
  for (gmActorPoolBase* pool : s_data->poolsByType) {
    if (pool == nullptr) continue;
    const PoolType* type = FindPoolType(std::string(pool->GetName().c_str()));
    if (type == nullptr) UnknownActor(pool->GetName().c_str(), "has no pool size");
    pool->MakePool(type->size);
  }
}

// Appends to the lists without looking for earlier entries, so they must be empty, as they are at
// construction and after Suspend.
void gmActorPoolManager::CreatePlayerActors() {
  const gmMetaGameHeliantData* heliant = gmMetaGame::GetEpisodeData()->GetHeliantData();
  const unsigned short character = heliant->GetHeliant();
  if (character != c_noCharacter) {
    s_data->playerActors.push_back(new gmMorphonActor(character));
    s_data->playerActorLent.push_back(false);
  }
  const unsigned short companion = heliant->GetHeliantSidekick();
  if (companion != c_noCharacter) {
    s_data->companionActors.push_back(new gmSidekickActor(companion));
    s_data->companionActorLent.push_back(false);
  }
}

void gmActorPoolManager::DestroyPlayerActors() {
  // A robot still lent is taken back from its creature first, which would otherwise keep a destroyed actor.
  for (std::size_t i = 0; i < s_data->playerActors.size(); ++i) {
    gmCreatureBase* holder = s_data->playerActors[i]->GetMorphonData().creature;
    if (s_data->playerActorLent[i] && holder != nullptr) holder->ReleaseActor();
  }
  for (gmMorphonActor* actor : s_data->playerActors) delete actor;
  for (gmSidekickActor* actor : s_data->companionActors) delete actor;
  s_data->playerActors.clear();
  s_data->playerActorLent.clear();
  s_data->companionActors.clear();
  s_data->companionActorLent.clear();
}

// Only finds a pool, null when the level has none of that name or the manager is not started;
// SetPoolCapacity is the one that makes a missing pool.
gmActorPoolBase* gmActorPoolManager::GetPool(const std::string& name) {
  if (s_data == nullptr) return nullptr;
  return s_data->pools->Find(qorString(ResolveActorNameAlias(name).c_str()));
}

void gmActorPoolManager::SetPoolCapacity(const std::string& name, int size) {
  if (s_data == nullptr) return;
  const std::string resolved = ResolveActorNameAlias(name);
  gmActorPoolBase* pool = resolved == c_suspendedPoolName ? GetSuspendedPool() : nullptr;
  if (pool == nullptr) {
    // Looked up before MakePoolOfName files the pool. A pool made only now missed the
    // constructor's StaticStartup and needs it before MakePool builds actors; one already there
    // must not be started twice.
    const bool known = s_data->pools->Find(qorString(resolved.c_str())) != nullptr;
    pool = s_instance->MakePoolOfName(resolved);
    if (pool == nullptr) UnknownActor(name, "has no actor pool");
    if (!known) pool->StaticStartup();
  }
  // Resizing destroys every actor in the pool, lent ones included, so nobody may still hold one.
  pool->MakePool(size);
}

// Decides whether the pool may build, and makes the room when needed. The pool's own cost is taken
// off the free budget first and the rest must be above zero, so an exact fit counts as too little.
bool gmActorPoolManager::CanICreateNewActor(gmActorPoolBase* pool) {
  if (pool == nullptr || s_data == nullptr) return false;
  if (pool->GetAvailableCount() > 0) return true;
  // No slot to build in: freeing other pools' actors would gain nothing.
  if (!pool->HasEmptyDynamicSlot()) return false;
  constexpr float c_megabyte = 1048576.0f;
  float free = static_cast<float>(s_data->memoryBudget - s_data->memoryInUse) / c_megabyte -
               static_cast<float>(pool->GetInstanceCost()) / c_megabyte;
  if (free > 0.0f) return true;
  // Collects idle dynamic actors of the other typed pools, merged into one list with the longest
  // returned first. Lent and permanent actors are never offered.
  std::list<gmPoolItem*> unused;
  for (gmActorPoolBase* other : s_data->poolsByType)
    if (other != nullptr && other != pool) other->BuildUnusedDynamicActorList(unused);
  // Victims are chosen first and destroyed only once they suffice, so a refusal costs no pool an
  // actor. With 300 KB free and a cost of 400 KB the balance is -100; idle actors of 60 and 50 KB
  // bring it to -40 and then +10, and the search stops at two.
  std::vector<gmPoolItem*> chosen;
  for (gmPoolItem* item : unused) {
    chosen.push_back(item);
    free += static_cast<float>(item->owner->GetInstanceCost()) / c_megabyte;
    if (free > 0.0f) break;
  }
  if (!(free > 0.0f)) return false;
  for (gmPoolItem* item : chosen) item->owner->DeleteDynamicActor(item->actor);
  return true;
}

void gmActorPoolManager::AdjustMemoryUsage(int bytes) {
  // A negative count gives memory back.
  if (s_data != nullptr) s_data->memoryInUse += bytes;
}

void gmActorPoolManager::CreateSuspended(int count) {
  gmActorPoolBase* pool = GetSuspendedPool();
  if (pool == nullptr) return;
  if (count < 0) count = 0;
  // The permanent count must be set before MakePool, which splits the slots by it.
  pool->SetPermanents(count);
  // The tenth added for dynamic slots is cut to a whole number: 25 gives 27 slots, 2 of them
  // dynamic, but 5 gives 5 and no spare.
  pool->MakePool(static_cast<int>(1.1 * count));
}

// Adds up pool sizes, not actors built or lent. With the table's sizes, a mask of bits 10 and 26
// gives 30 + 1 = 31 when both pools exist, and a type without a pool adds nothing.
int gmActorPoolManager::GetNumberOfActors(std::uint64_t typeMask) const {
  int total = 0;
  for (int bit = 0; bit < c_typeCount; ++bit)
    if ((typeMask >> bit & 1u) != 0 && s_data->poolsByType[bit] != nullptr)
      total += gmActorPool_GetSize(s_data->poolsByType[bit]);
  return total;
}

// Lends the actor to one holder at a time. Null means either that no actor has this id or that it
// is already lent.
gmMorphonActor* gmActorPoolManager::GetPlayerActor(unsigned short characterId) {
  for (std::size_t i = 0; i < s_data->playerActors.size(); ++i) {
    if (s_data->playerActors[i]->GetHeliantID() != characterId) continue;
    if (s_data->playerActorLent[i]) return nullptr;
    s_data->playerActorLent[i] = true;
    return s_data->playerActors[i];
  }
  return nullptr;
}

// Only clears the flag; the actor stays built for the next GetPlayerActor, and an unknown pointer
// changes nothing.
void gmActorPoolManager::ReleasePlayerActor(gmMorphonActor* actor) {
  for (std::size_t i = 0; i < s_data->playerActors.size(); ++i)
    if (s_data->playerActors[i] == actor) s_data->playerActorLent[i] = false;
}

// Follows the same lending rule as GetPlayerActor, with the flags of the companion list.
gmSidekickActor* gmActorPoolManager::GetSidekickActor(unsigned short companionId) {
  for (std::size_t i = 0; i < s_data->companionActors.size(); ++i) {
    if (s_data->companionActors[i]->GetSidekickID() != companionId) continue;
    if (s_data->companionActorLent[i]) return nullptr;
    s_data->companionActorLent[i] = true;
    return s_data->companionActors[i];
  }
  return nullptr;
}

void gmActorPoolManager::ReleaseSidekickActor(gmSidekickActor* actor) {
  for (std::size_t i = 0; i < s_data->companionActors.size(); ++i)
    if (s_data->companionActors[i] == actor) s_data->companionActorLent[i] = false;
}

// Empties the typed pools but keeps them and their slots, so Resume can refill them at the same
// size. Actors are released before StaticShutdown because they were built over the class data it
// takes down.
void gmActorPoolManager::Suspend() {
  for (gmActorPoolBase* pool : s_data->poolsByType) {
    if (pool == nullptr) continue;
    pool->ReleaseAllActors();
    pool->StaticShutdown();
  }
  DestroyPlayerActors();
}

void gmActorPoolManager::Resume() {
  // AllocatePermanentActors turns compiling on by itself only for a pool's first actor and then
  // restores the old setting; switching it on here covers the other permanent actors too.
  gmActorBase::CompileStateBlocks(true);
  for (gmActorPoolBase* pool : s_data->poolsByType) {
    if (pool == nullptr) continue;
    pool->StaticStartup();
    // Only permanent actors come back here; dynamic slots fill again on demand.
    pool->AllocatePermanentActors();
  }
  gmActorBase::CompileStateBlocks(false);
  CreatePlayerActors();
}

int gmActorPoolManager::GetMemoryInUse() const {
  return s_data->memoryInUse;
}

int gmActorPoolManager::GetMemoryBudget() const {
  return s_data->memoryBudget;
}

// A bit outside the array gives null, the same answer as a type without a pool.
gmActorPoolBase* gmActorPoolManager::GetPoolOfTypeBit(int bit) const {
  return bit >= 0 && bit < c_typeCount ? s_data->poolsByType[bit] : nullptr;
}

int gmActorPoolManager::GetPoolCount() const {
  // Counts the table, so the suspended pool is included.
  return s_data->pools->GetCount();
}
