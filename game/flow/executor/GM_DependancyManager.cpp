/*
 * Turns the companions and the enemy pool sizes into weapon counts for the weapon system.
 * ResolveActorDependancies reserves for the attached companions, adds one MachineGun1S and then
 * walks the table of enemy steps; the companions of the level are added by a separate later call.
 * The enemy counts come from GetActorPoolSize, so the actor pools must have their sizes before the
 * table is walked. SynchronisePlayerGizmiteWeapon works differently: it touches only weapon types
 * that have no manager yet.
 */
#include "game/flow/executor/GM_DependancyManager.h"

#include "game/actors/pools/GM_ActorPoolBase.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/flow/level/GM_AnimLevelData.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "game/weapons/GM_WeaponTypes.h"

#include <string>

namespace gmDependancyManagerImpl {

using WT = gmWeaponTypes;

// The companion slots in the order their weapons are reserved.
constexpr int c_slotOrder[gmMetaGameHeliantData::c_slotCount] = {3, 2, 0, 1};

// One reservation step of the enemies: each weapon type (up to three, -1 ends) gets `factor` x the size of
// the pool (or the sum of two pools), added `times` times; a factor of 0 adds a single 1 when the pool is not
// empty. With `needed` names the step runs only when the level needs one of those actors.
struct Step {
  // Unused places must be written as c_none: left out they would be zero, which does not end the
  // list.
  WT::WeaponType types[3];
  int factor;
  // Two pools are summed before the factor applies: 4 sentry drones and 2 sarges give 6 flares.
  const char* pools[2];
  // Repeats the whole addition: 3 sarges with factor 1 and times 2 add 3 MissileSarge twice, 6 in
  // all.
  int times;
  // These names may differ from the pool that is counted. GrenadeMG takes its number from the
  // medium grunts' pool, but only in a level that needs gmActorGrenadeGrunt. A single name must
  // come first, since a null first entry means the step has no condition.
  const char* needed[2];
};

constexpr WT::WeaponType c_none = WT::WeaponType_None;

// The 27 steps, in order.
constexpr Step c_steps[] = {
    {{WT::WeaponType_Flare, c_none, c_none}, 1, {"gmActorSentryDrone", "gmActorSarge"}, 1, {}},
    {{WT::WeaponType_LaserLG, c_none, c_none}, 2, {"gmActorLightGrunt", nullptr}, 1, {}},
    {{WT::WeaponType_LaserMG, c_none, c_none},
     1,
     {"gmActorMediumGrunt", nullptr},
     1,
     {"gmActorMediumGrunt", "gmActorGrenadeGrunt"}},
    {{WT::WeaponType_GrenadeMG, c_none, c_none}, 1, {"gmActorMediumGrunt", nullptr}, 1, {"gmActorGrenadeGrunt"}},
    {{WT::WeaponType_LaserHG, c_none, c_none}, 1, {"gmActorHeavyGrunt", nullptr}, 1, {}},
    {{WT::WeaponType_MissileHG, c_none, c_none}, 2, {"gmActorHeavyGrunt", nullptr}, 1, {}},
    {{WT::WeaponType_MissileSarge, c_none, c_none}, 1, {"gmActorSarge", nullptr}, 2, {}},
    {{WT::WeaponType_SniperJS, c_none, c_none}, 1, {"gmActorJetSniper", nullptr}, 1, {"gmActorJetSniper"}},
    {{WT::WeaponType_LaserSniper, c_none, c_none}, 1, {"gmActorJetSniper", nullptr}, 1, {"gmActorJetLaser"}},
    {{WT::WeaponType_LaserShieldArm, c_none, c_none}, 2, {"gmActorShieldArm", nullptr}, 1, {}},
    {{WT::WeaponType_LaserSentryDrone, c_none, c_none}, 1, {"gmActorSentryDrone", nullptr}, 1, {}},
    {{WT::WeaponType_TurretLaserBolt, c_none, c_none}, 0, {"gmActorSpiderTank", nullptr}, 1, {}},
    {{WT::WeaponType_LaserTankSpider, c_none, c_none}, 2, {"gmActorSpiderTank", nullptr}, 1, {}},
    {{WT::WeaponType_PlasmaCannon1, c_none, c_none}, 1, {"gmActorSpiderTank", nullptr}, 1, {}},
    {{WT::WeaponType_Mortar, c_none, c_none}, 2, {"gmActorArtilleryGuy", nullptr}, 1, {}},
    {{WT::WeaponType_LaserTurret, c_none, c_none}, 2, {"gmActorTurretManned", nullptr}, 1, {}},
    {{WT::WeaponType_HulloxMortar, c_none, c_none}, 2, {"gmActorTurretHulloxGuns", nullptr}, 1, {}},
    {{WT::WeaponType_MachineGunJetBike, c_none, c_none}, 2, {"gmActorJetBike", nullptr}, 1, {}},
    {{WT::WeaponType_GrenadeGuerrilla, c_none, c_none}, 2, {"gmActorGuerrilla", nullptr}, 1, {}},
    {{WT::WeaponType_GltWristLaser, WT::WeaponType_GltMachineGun, WT::WeaponType_GltMissile},
     2,
     {"gmActorBossGaleth", nullptr},
     1,
     {}},
    {{WT::WeaponType_SkyrendLaser, WT::WeaponType_SkyrendCannon, WT::WeaponType_SkyrendMissile},
     2,
     {"gmActorBossSkyrend", nullptr},
     1,
     {}},
    {{WT::WeaponType_HulloxLaser, c_none, c_none}, 4, {"gmActorBossHullox", nullptr}, 1, {}},
    {{WT::WeaponType_HulloxMortar, WT::WeaponType_HulloxHomingMissile, c_none},
     8,
     {"gmActorBossHullox", nullptr},
     1,
     {}},
    {{WT::WeaponType_HulloxBurningBeam, c_none, c_none}, 3, {"gmActorBossHullox", nullptr}, 1, {}},
    {{WT::WeaponType_GravmaulLaser, c_none, c_none}, 2, {"gmActorBossGravmaul", nullptr}, 1, {}},
    {{WT::WeaponType_GravmaulCannon, c_none, c_none}, 1, {"gmActorBossGravmaul", nullptr}, 1, {}},
    {{WT::WeaponType_GravmaulMortar, c_none, c_none}, 2, {"gmActorBossGravmaul", nullptr}, 1, {}},
};
// Stops the build when a step is added or lost without this number being changed too.
static_assert(sizeof c_steps / sizeof c_steps[0] == 27);

void Increase(WT::WeaponType type, int count) {
  // Without a weapon system the request is dropped and is not kept for later.
  if (gmWeaponSystem2::s_instance != nullptr) gmWeaponSystem2::s_instance->IncreaseWeaponCount(type, count);
}

// Both weapons a companion needs, each that is not -1.
void ReserveGizmite(std::uint64_t gizmite) {
  // The first weapon is asked for with false, the second with true; a companion may lack either.
  for (const bool secondary : {false, true}) {
    const WT::WeaponType type = WT::GizmiteWeaponToWeaponType(gizmite, secondary);
    if (type != c_none) Increase(type, 1);
  }
}

bool IsNeeded(const Step& step) {
  if (step.needed[0] == nullptr) return true;
  for (const char* name : step.needed) {
    // One needed name is enough. Until the level data has started, no name counts as needed, so
    // steps with a condition are skipped.
    if (name != nullptr && gmAnimLevelData::IsStarted() && gmAnimLevelData::IsActorNeeded(name)) return true;
  }
  return false;
}

}  // namespace gmDependancyManagerImpl

gmDependancyManager* gmDependancyManager::s_instance = nullptr;

gmDependancyManager::gmDependancyManager() {
  s_instance = this;
}

gmDependancyManager::~gmDependancyManager() {
  // Only the current instance clears the pointer, so destroying an older manager leaves a newer
  // one in place.
  if (s_instance == this) s_instance = nullptr;
}

void gmDependancyManager::ResolveLevelDependancies() {}

void gmDependancyManager::ResolveActorDependancies() {
  using namespace gmDependancyManagerImpl;
  for (const int slot : c_slotOrder) {
    const std::uint64_t gizmite = gmMetaGame::GetEpisodeData()->GetHeliantData()->GetAttachedGizmite(slot);
    // Zero marks a slot with no companion attached.
    if (gizmite != 0) ReserveGizmite(gizmite);
  }
  Increase(WT::WeaponType_MachineGun1S, 1);
  ReserveCreatureDependancies();
}

void gmDependancyManager::ReserveCreatureDependancies() {
  using namespace gmDependancyManagerImpl;
  // A weapon type may appear in more than one step, and its counts then add up: 2 turrets and 1
  // Hullox boss ask for 4 and 8 HulloxMortar, 12 in all.
  for (const Step& step : c_steps) {
    if (!IsNeeded(step)) continue;
    int actors = 0;
    for (const char* pool : step.pools) {
      if (pool != nullptr) actors += GetActorPoolSize(pool);
    }
    // Factor 0 asks for one shared weapon however many actors there are. A pool of 3 spider tanks
    // gives 1 TurretLaserBolt, while the next step gives 6 LaserTankSpider.
    if (step.factor == 0 && actors == 0) continue;
    const int count = step.factor == 0 ? 1 : step.factor * actors;
    for (const WT::WeaponType type : step.types) {
      if (type == c_none) break;
      for (int time = 0; time < step.times; ++time) Increase(type, count);
    }
  }
}

void gmDependancyManager::ResolvePostCreatureStartupGizmiteDependancies() {
  // A mask with one bit per companion kind, so a kind is reserved once however many of it the
  // level holds.
  const std::uint64_t gizmites = gmMetaGame::GetEpisodeData()->GetGizmitesInLevel();
  for (int bit = 0; bit < 64; ++bit) {
    // The 64-bit one is needed because shifting a plain int would be undefined for the upper bits.
    const std::uint64_t gizmite = std::uint64_t{1} << bit;
    if ((gizmites & gizmite) != 0) gmDependancyManagerImpl::ReserveGizmite(gizmite);
  }
}

void gmDependancyManager::SynchronisePlayerGizmiteWeapon() {
  using namespace gmDependancyManagerImpl;
  gmWeaponSystem2* weapons = gmWeaponSystem2::s_instance;
  if (weapons == nullptr) return;
  for (const int slot : c_slotOrder) {
    const std::uint64_t gizmite = gmMetaGame::GetEpisodeData()->GetHeliantData()->GetAttachedGizmite(slot);
    // Only the first weapon is looked up here, unlike ReserveGizmite, which reserves both. An
    // empty slot becomes c_none and is passed over below.
    const WT::WeaponType type = gizmite != 0 ? WT::GizmiteWeaponToWeaponType(gizmite, false) : c_none;
    // A type that already has a manager keeps its count; setting it to 1 could cut what was
    // reserved for others.
    if (type != c_none && weapons->GetWeaponManager(type) == nullptr) weapons->SetWeaponCount(type, 1);
  }
  weapons->CreateWeaponGroup(1);
}

int gmDependancyManager::GetActorPoolSize(const char* actorClass) {
  return gmActorPool_GetSize(gmActorPoolManager::GetPool(actorClass));
}
