// The dependency manager: the weapons reserved for the character's and the level's companions, the sidekick's
// gun, and the enemies' weapons by actor pool sizes and the actors the level needs.
#include "game/flow/executor/GM_DependancyManager.h"

#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/flow/level/GM_AnimLevelData.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_MetaGameData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "game/weapons/GM_WeaponTypes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using WT = gmWeaponTypes;
using Counts = std::map<std::string, int>;

class DependancyManager : public ::testing::Test {
 protected:
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    ts::WriteSampleMetaGame(m_root);
    gmMetaGame::Startup();
    gmAnimLevelData::Startup();
    gmActorPoolManager::Startup();
  }
  void TearDown() override {
    gmActorPoolManager::Shutdown();
    gmAnimLevelData::Shutdown();
    gmMetaGame::Shutdown();
    dbDictionaryManager::Shutdown();
  }
  // The sample's character 0 with this companion in the slot.
  static void Attach(int slot, std::uint64_t gizmite) {
    gmMetaGameHeliantData& heliant = *gmMetaGame::GetEpisodeData()->GetHeliantData();
    if (heliant.GetHeliant() == gmMetaGameHeliantData::c_noHeliant) heliant.SetHeliant(0);
    heliant.AttachGizmite(slot, gizmite);
  }
  static void AddToLevel(std::uint64_t gizmites) { gmMetaGame::GetEpisodeData()->AddGizmiteToLevel(gizmites); }
  tsTempDataRoot m_root;
  static void Need(const std::vector<std::string>& actors) { gmAnimLevelData::ActorNames(0) = actors; }
  // The level's pool of the actor class, made with `size` actors.
  static void Pool(const char* actorClass, int size) { gmActorPoolManager::SetPoolCapacity(actorClass, size); }
  // Every count that is not 0, by weapon name.
  Counts Reserved() const {
    Counts counts;
    for (int type = 0; type < WT::c_weaponTypeCount; ++type) {
      const int count = m_weapons.GetWeaponCount(static_cast<WT::WeaponType>(type));
      if (count != 0) counts[g_weaponNames[type]] = count;
    }
    return counts;
  }

  gmWeaponSystem2 m_weapons;
  gmDependancyManager m_manager;
};

TEST_F(DependancyManager, WithoutCompanionsOrEnemiesOnlyTheSidekicksGunIsReserved) {
  m_manager.ResolveLevelDependancies();
  EXPECT_TRUE(Reserved().empty());
  m_manager.ResolveActorDependancies();
  EXPECT_EQ(Reserved(), (Counts{{"MachineGun1S", 1}}));
}

TEST_F(DependancyManager, SpiderTanksReserveOneTurretBoltWhateverTheirNumber) {
  m_manager.ReserveCreatureDependancies();
  EXPECT_EQ(m_weapons.GetWeaponCount(WT::WeaponType_TurretLaserBolt), 0);
  Pool("gmActorSpiderTank", 3);
  m_manager.ReserveCreatureDependancies();
  EXPECT_EQ(Reserved(), (Counts{{"TurretLaserBolt", 1}, {"LaserTankSpider", 6}, {"PlasmaCannon1", 3}}));
}

// The medium soldiers' pool sizes the laser only when medium or grenade soldiers are needed, the grenade only
// for grenade soldiers; the jet snipers' pool sizes the rifle and the laser by the same rule.
TEST_F(DependancyManager, NeededActorsGateTheSharedPools) {
  Pool("gmActorMediumGrunt", 4);
  Pool("gmActorJetSniper", 2);
  const struct {
    std::vector<std::string> needed;
    Counts counts;
  } cases[] = {
      {{}, {}},
      {{"gmActorMediumGrunt"}, {{"LaserMG", 4}}},
      {{"GMACTORGRENADEGRUNT"}, {{"LaserMG", 4}, {"GrenadeMG", 4}}},
      {{"gmActorJetSniper"}, {{"SniperJS", 2}}},
      {{"gmActorJetLaser"}, {{"LaserSniper", 2}}},
      {{"gmActorJetLaser", "gmActorJetSniper", "gmActorMediumGrunt"},
       {{"LaserMG", 4}, {"SniperJS", 2}, {"LaserSniper", 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.needed));
    gmWeaponSystem2 weapons;
    Need(c.needed);
    m_manager.ReserveCreatureDependancies();
    Counts counts;
    for (int type = 0; type < WT::c_weaponTypeCount; ++type) {
      const int count = weapons.GetWeaponCount(static_cast<WT::WeaponType>(type));
      if (count != 0) counts[g_weaponNames[type]] = count;
    }
    EXPECT_EQ(counts, c.counts);
  }
}

// Every pool of size 1 (and size 2 for the bosses): each step's factor, the sarge's missiles added twice, the
// flares of drones and sarges summed, the Hullox mortar from both the boss and its gun turrets.
TEST_F(DependancyManager, EveryPoolReservesItsStepsWeapons) {
  for (const char* actor :
       {"gmActorSentryDrone", "gmActorSarge", "gmActorLightGrunt", "gmActorMediumGrunt", "gmActorHeavyGrunt",
        "gmActorJetSniper", "gmActorShieldArm", "gmActorSpiderTank", "gmActorArtilleryGuy", "gmActorTurretManned",
        "gmActorTurretHulloxGuns", "gmActorJetBike", "gmActorGuerrilla"}) {
    Pool(actor, 1);
  }
  for (const char* boss : {"gmActorBossGaleth", "gmActorBossSkyrend", "gmActorBossHullox", "gmActorBossGravmaul"}) {
    Pool(boss, 2);
  }
  Need({"gmActorGrenadeGrunt", "gmActorJetSniper", "gmActorJetLaser"});
  m_manager.ReserveCreatureDependancies();
  const Counts expected = {
      {"Flare", 2},
      {"LaserLG", 2},
      {"LaserMG", 1},
      {"GrenadeMG", 1},
      {"LaserHG", 1},
      {"MissileHG", 2},
      {"MissileSarge", 2},
      {"SniperJS", 1},
      {"LaserSniper", 1},
      {"LaserShieldArm", 2},
      {"LaserSentryDrone", 1},
      {"TurretLaserBolt", 1},
      {"LaserTankSpider", 2},
      {"PlasmaCannon1", 1},
      {"Mortar", 2},
      {"LaserTurret", 2},
      {"HulloxMortar", 2 + 16},
      {"MachineGunJetBike", 2},
      {"GrenadeGuerrilla", 2},
      {"GltWristLaser", 4},
      {"GltMachineGun", 4},
      {"GltMissile", 4},
      {"SkyrendLaser", 4},
      {"SkyrendCannon", 4},
      {"SkyrendMissile", 4},
      {"HulloxLaser", 8},
      {"HulloxHomingMissile", 16},
      {"HulloxBurningBeam", 6},
      {"GravmaulLaser", 4},
      {"GravmaulCannon", 2},
      {"GravmaulMortar", 4},
  };
  EXPECT_EQ(Reserved(), expected);
}

TEST_F(DependancyManager, AttachedCompanionsReserveBothWeaponsAndOnesWithoutWeaponsNothing) {
  Attach(0, 0x1);     // assault blaster: MachineGun1 and MachineGun1S
  Attach(1, 0x2000);  // decoy launcher: -1 both ways
  Attach(3, 0x400);   // cluster rocket
  m_manager.ResolveActorDependancies();
  EXPECT_EQ(Reserved(), (Counts{{"MachineGun1", 1}, {"MachineGun1S", 2}, {"RocketLauncher1", 1}}));
}

TEST_F(DependancyManager, CompanionsAddedToTheLevelReserveTheirWeaponsAfterStartup) {
  AddToLevel(0x2000);
  m_manager.ResolvePostCreatureStartupGizmiteDependancies();
  EXPECT_TRUE(Reserved().empty()) << "a companion mapping to -1 in both variants adds nothing";
  AddToLevel(0x1 | 0x400 | 0x800 | 0x800000000000);
  m_manager.ResolvePostCreatureStartupGizmiteDependancies();
  EXPECT_EQ(Reserved(),
            (Counts{{"MachineGun1", 1}, {"MachineGun1S", 1}, {"RocketLauncher1", 2}, {"HomingMissile2", 1}}));
}

TEST_F(DependancyManager, SynchronisingGivesEachAttachedCompanionsMainWeaponOneAndBuildsGroupZero) {
  Attach(2, 0x1);
  Attach(0, 0x8);
  m_weapons.SetWeaponCount(WT::WeaponType_Cannon, 5);
  m_manager.SynchronisePlayerGizmiteWeapon();
  // Building a group always counts the explosions' one weapon.
  EXPECT_EQ(Reserved(), (Counts{{"MachineGun1", 1}, {"Cannon", 1}, {"ExplosionBlast", 1}}));
  EXPECT_EQ(m_weapons.GetCreatedGroups(), 1);
  EXPECT_EQ(m_weapons.GetCreateCalls(), 1);
}

}  // namespace
