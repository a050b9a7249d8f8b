// The weapon system over the sample disc's "WeaponAttribute.tdb" and small databases of its own: which
// managers each group builds with which counts and tuning kinds, the projectile cap, the range bonus, the
// melee tuning, the frame passes and the reset, and the end of a level.
#include "game/weapons/launcher/GM_LauncherManager_Cannon.h"
#include "game/weapons/GM_WeaponSystem2.h"

#include "files/data/DB_DictionaryManager.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/weapons/explosions/GM_EMPManager.h"
#include "game/weapons/explosions/GM_ExplosionManager.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponLogicAttribute.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/attributes/GM_MeleeAttribute.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Area.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_AreaFlakBurst.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Cannon.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Direct.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_DirectChargeUp.h"
#include "game/weapons/artillery/GM_ArtilleryManager.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_FlakBurst.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_GrenadeLauncher.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_HomingMissile.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Launcher.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Mortar.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightRocket.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_TwistRocket.h"
#include "game/weapons/energyblast/GM_EnergyBlastManager.h"
#include "game/weapons/flakburst/GM_FlakBurstManager.h"
#include "game/weapons/homingmissile/GM_HomingMissileManager.h"
#include "game/weapons/machinegun/GM_MachineGunManager.h"
#include "game/weapons/missile/GM_MissileManager.h"
#include "game/weapons/rocketlauncher/GM_RocketLauncherManager.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace weaponSystemTest {

using WT = gmWeaponTypes;

// These tests raise weapon and projectile counts on a weapon system, call CreateWeaponGroup with a
// mask of groups, and check the managers and tuning it built. SetUp starts the dictionary manager
// and writes the sample dictionary and database into a temporary root; a test that needs other
// records overwrites the database before its first group call. Counts have to be raised before the
// group call, because that call turns them into managers. Later tests go on to fire, update,
// reset, shut down and replace a manager from outside.
class WeaponSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    root.Write("WeaponAttribute.tmd", ts::SampleDataFile("WeaponAttribute.tmd"));
    root.Write("WeaponAttribute.tdb", ts::SampleDataFile("WeaponAttribute.tdb"));
  }
  void TearDown() override { dbDictionaryManager::Shutdown(); }

  // A database of its own over the sample dictionary.
  void WriteDatabase(const std::vector<ts::MetaGameObject>& objects) {
    // Replaces the sample database that SetUp wrote, while the sample dictionary stays in place to
    // describe the records. It has to run before CreateWeaponGroup, which is when the database is
    // read.
    root.Write("WeaponAttribute.tdb", ts::MetaGameDatabase(objects, {"WeaponAttribute.tmd"}));
  }
  // The types with a manager.
  static std::vector<int> Built(const gmWeaponSystem2& system) {
    std::vector<int> types;
    // The scan goes up through the type numbers, so an expected list must be written in that
    // order, not in the order the types were raised or built.
    for (int type = 0; type < WT::c_weaponTypeCount; ++type) {
      if (system.GetWeaponManager(static_cast<WT::WeaponType>(type)) != nullptr) types.push_back(type);
    }
    return types;
  }
  static int FreeProjectiles(gmWeaponManagerBase2* manager) { return manager->GetFreeProjecitleCount(0); }

  tsTempDataRoot root;
};

TEST_F(WeaponSystem, ALevelWithoutCompanionsOrEnemiesBuildsOnlyTheExplosionsManager) {
  gmWeaponSystem2 system;
  // The mask sets bits 0, 1 and 2 with no count raised, so whatever is built needs no count of its
  // own.
  system.CreateWeaponGroup(0x7);
  EXPECT_EQ(Built(system), std::vector<int>{WT::WeaponType_ExplosionBlast});
  gmWeaponManagerBase2* explosions = system.GetWeaponManager(WT::WeaponType_ExplosionBlast);
  EXPECT_EQ(FreeProjectiles(explosions), 8);
  EXPECT_NE(dynamic_cast<gmExplosionManager*>(explosions), nullptr) << "its own family, lending no weapons";
  EXPECT_EQ(explosions->GetHitType(), WT::HitType_Explosion);
  ASSERT_NE(system.GetWeaponAttribute(WT::WeaponType_ExplosionBlast), nullptr);
  EXPECT_NE(dynamic_cast<gmWeaponDamageAttribute_Area*>(
                system.GetWeaponAttribute(WT::WeaponType_ExplosionBlast)->damageAttribute),
            nullptr);
  // The Hullox explosion has a bit of its own, 0x40, which 0x7 lacks, so its count stays at 0.
  EXPECT_EQ(system.GetWeaponCount(WT::WeaponType_HulloxBBExplosion), 0);
}

TEST_F(WeaponSystem, EachCountedTypeGetsItsManagerWithItsCountsAndTheKindsItsTypeFixes) {
  gmWeaponSystem2 system;
  // The expected kinds are held as type_info and compared exactly, so a class derived from the
  // expected one would fail. The damage kind is a pointer because a reference could not say
  // "none": the cannon has no damage attribute of its own, its damages hang on its launcher logic.
  const struct Case {
    WT::WeaponType type;
    int weapons;
    int projectiles;
    const std::type_info& logic;
    const std::type_info* damage;  // null: none
    const std::type_info& manager;
  } cases[] = {
      {WT::WeaponType_MachineGun1, 2, 12, typeid(gmWeaponLogicAttribute_StraightProjectile),
       &typeid(gmWeaponDamageAttribute_Direct), typeid(gmMachineGunManager)},
      {WT::WeaponType_MachineGun3, 1, 12, typeid(gmWeaponLogicAttribute_StraightProjectile),
       &typeid(gmWeaponDamageAttribute_DirectChargeUp), typeid(gmMachineGunManager)},
      {WT::WeaponType_RocketLauncher1, 1, 8, typeid(gmWeaponLogicAttribute_TwistRocket),
       &typeid(gmWeaponDamageAttribute_Area), typeid(gmRocketLauncherManager)},
      {WT::WeaponType_Cannon, 1, 6, typeid(gmWeaponLogicAttribute_Launcher), nullptr,
       typeid(gmLauncherManager_Cannon)},
      {WT::WeaponType_GrenadeLauncher, 1, 10, typeid(gmWeaponLogicAttribute_GrenadeLauncher),
       &typeid(gmWeaponDamageAttribute_Area), typeid(gmArtilleryManager)},
      {WT::WeaponType_Mortar, 1, 12, typeid(gmWeaponLogicAttribute_Mortar), &typeid(gmWeaponDamageAttribute_Area),
       typeid(gmArtilleryManager)},
      {WT::WeaponType_HomingMissile1, 1, 4, typeid(gmWeaponLogicAttribute_HomingMissile),
       &typeid(gmWeaponDamageAttribute_Area), typeid(gmHomingMissileManager)},
      {WT::WeaponType_MissileHG, 1, 6, typeid(gmWeaponLogicAttribute_HomingMissile),
       &typeid(gmWeaponDamageAttribute_Area), typeid(gmHomingMissileManager)},
      {WT::WeaponType_MissileSarge, 1, 6, typeid(gmWeaponLogicAttribute_StraightRocket),
       &typeid(gmWeaponDamageAttribute_Area), typeid(gmMissileManager)},
      {WT::WeaponType_LaserLG, 3, 16, typeid(gmWeaponLogicAttribute_StraightProjectile),
       &typeid(gmWeaponDamageAttribute_Direct), typeid(gmEnergyBlastManager)},
      {WT::WeaponType_GrenadeMG, 1, 6, typeid(gmWeaponLogicAttribute_GrenadeLauncher),
       &typeid(gmWeaponDamageAttribute_Area), typeid(gmArtilleryManager)},
      {WT::WeaponType_FlakBurst, 1, 4, typeid(gmWeaponLogicAttribute_FlakBurst),
       &typeid(gmWeaponDamageAttribute_AreaFlakBurst), typeid(gmFlakBurstManager)},
  };
  for (const Case& c : cases) system.IncreaseWeaponCount(c.type, c.weapons);
  // Counted, but without a row in the kinds' table: never built.
  system.IncreaseWeaponCount(WT::WeaponType_LaserTankHeavy, 1);
  // Bits 0 and 2 together: 0x1 brings the machine guns and 0x4 the enemy types of group 1, so both
  // halves of the table are built by one call.
  system.CreateWeaponGroup(0x5);
  for (const Case& c : cases) {
    SCOPED_TRACE(WT::GetWeaponStringFromType(c.type));
    gmWeaponManagerBase2* manager = system.GetWeaponManager(c.type);
    ASSERT_NE(manager, nullptr);
    // With a dereferenced polymorphic object, typeid gives the class the manager was made as, not
    // the base class of the pointer.
    EXPECT_EQ(typeid(*manager), c.manager);
    EXPECT_EQ(manager->GetFreeCount(), c.weapons);
    // The projectile count belongs to the manager and is not multiplied by its weapons:
    // MachineGun1 has 12 here with two weapons, and 12 with a single one in the reset test.
    EXPECT_EQ(FreeProjectiles(manager), c.projectiles);
    const gmWeaponAttribute* attribute = system.GetWeaponAttribute(c.type);
    ASSERT_NE(attribute, nullptr);
    // The manager and the system must share one attribute object, not hold equal copies, so the
    // pointers themselves are compared.
    EXPECT_EQ(manager->GetAttribute(), attribute);
    EXPECT_EQ(typeid(*attribute->logicAttribute), c.logic);
    // The null case is split off first because typeid on a dereferenced null pointer throws
    // std::bad_typeid instead of failing the check.
    if (c.damage == nullptr)
      EXPECT_EQ(attribute->damageAttribute, nullptr);
    else
      EXPECT_EQ(typeid(*attribute->damageAttribute), *c.damage);
  }
  EXPECT_EQ(system.GetWeaponManager(WT::WeaponType_LaserTankHeavy), nullptr);

  // The disc's tuning reached the copies: the cannon's sub-damages, the enemy laser's range and damage.
  const auto* cannon =
      static_cast<gmWeaponLogicAttribute_Launcher*>(system.GetWeaponAttribute(WT::WeaponType_Cannon)->logicAttribute);
  // Stops the test unless sub-damage 1 really is a cannon damage, which the unchecked casts in the
  // next two lines rely on.
  ASSERT_NE(dynamic_cast<gmWeaponDamageAttribute_Cannon*>(cannon->GetDamage(1)), nullptr);
  EXPECT_EQ(static_cast<gmWeaponDamageAttribute_Cannon*>(cannon->GetDamage(1))->damageMin, 20.0f);
  EXPECT_EQ(static_cast<gmWeaponDamageAttribute_Cannon*>(cannon->GetDamage(1))->damageMax, 80.0f);
  EXPECT_EQ(system.GetWeaponAttribute(WT::WeaponType_LaserLG)->logicAttribute->GetRange(), 160.0f)
      << "group 1 takes no range bonus";
  EXPECT_EQ(system.GetWeaponManager(WT::WeaponType_LaserLG)->GetWeaponType(), WT::WeaponType_LaserLG);
  EXPECT_EQ(system.GetWeaponManager(WT::WeaponType_GrenadeMG)->GetHitType(), WT::HitType_Explosion);
  EXPECT_EQ(system.GetWeaponManager(WT::WeaponType_MissileHG)->GetWeaponType(), WT::WeaponType_HomingMissile2)
      << "the enemies' homing missiles keep the second launcher's type";
  EXPECT_EQ(system.GetWeaponManager(WT::WeaponType_MissileHG)->GetWeaponLevel(), 2);
  // Its level is expected to equal its own type number, unlike MissileHG above, whose level is 2.
  EXPECT_EQ(system.GetWeaponManager(WT::WeaponType_MissileSarge)->GetWeaponLevel(), WT::WeaponType_MissileSarge);
  EXPECT_FLOAT_EQ(system.GetWeaponAttribute(WT::WeaponType_MachineGun1)->inaccuracy, 0.02f);
  EXPECT_EQ(system.GetWeaponAttribute(WT::WeaponType_MachineGun1)->GetWeaponMaterialType(), "PlayerVitrionWeapon");
}

TEST_F(WeaponSystem, AskingForAGroupAgainBuildsOnlyTheTypesRaisedInBetween) {
  gmWeaponSystem2 system;
  system.IncreaseWeaponCount(WT::WeaponType_MachineGun1, 1);
  // A count set to 0 explicitly must act like one that was never raised.
  system.SetWeaponCount(WT::WeaponType_MachineGun2, 0);
  system.CreateWeaponGroup(0x1);
  gmWeaponManagerBase2* first = system.GetWeaponManager(WT::WeaponType_MachineGun1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(system.GetWeaponManager(WT::WeaponType_MachineGun2), nullptr) << "a count of 0 builds nothing";

  // Nothing was raised since the last call, so this one must add no manager, though it still
  // counts as a call.
  system.CreateWeaponGroup(0x1);
  EXPECT_EQ(Built(system), (std::vector<int>{WT::WeaponType_ExplosionBlast, WT::WeaponType_MachineGun1}));
  system.IncreaseWeaponCount(WT::WeaponType_MachineGun2, 1);
  // Raising a type that already has its manager comes too late: the manager keeps its one weapon
  // and does not grow to five.
  system.IncreaseWeaponCount(WT::WeaponType_MachineGun1, 4);
  system.CreateWeaponGroup(0x1);
  EXPECT_EQ(system.GetWeaponManager(WT::WeaponType_MachineGun1), first) << "kept, not rebuilt";
  EXPECT_EQ(first->GetFreeCount(), 1);
  ASSERT_NE(system.GetWeaponManager(WT::WeaponType_MachineGun2), nullptr);
  // The call that built nothing is counted too, which makes three, while the created groups are
  // kept as a mask and stay at 0x1 however often the same bit is asked for.
  EXPECT_EQ(system.GetCreateCalls(), 3);
  EXPECT_EQ(system.GetCreatedGroups(), 0x1);
}

TEST_F(WeaponSystem, TheHulloxExplosionNeedsItsBitAndNoManagerTakesMoreThanThirtyProjectiles) {
  // The laser's Logic field holds 4, the number of the Logic_Projectile record below it. Following
  // that link is what brings the travel distance of 90 into the range checked at the end; the two
  // explosions have no link.
  WriteDatabase({
      {"WeaponAttributeBase", 1, {{"Name", "\"ExplosionBlast\""}}},
      {"WeaponAttributeBase", 2, {{"Name", "\"HulloxBBExplosion\""}}},
      {"WeaponAttributeBase", 3, {{"Name", "\"HulloxLaser\""}, {"Logic", "4"}}},
      {"Logic_Projectile", 4, {{"MaxTravelDistance", "90"}}},
  });
  // 0x3F sets all of bits 0 to 5 and 0x40 only bit 6, so the first pass shows that no lower bit
  // builds the Hullox types and the second that their own bit is enough.
  for (const int mask : {0x3F, 0x40}) {
    SCOPED_TRACE(mask);
    gmWeaponSystem2 system;
    // The 3 does not survive either mask: the group call puts this count at 1 when the Hullox bit
    // is set and at 0 when it is not.
    system.SetWeaponCount(WT::WeaponType_HulloxBBExplosion, 3);
    system.IncreaseWeaponCount(WT::WeaponType_HulloxLaser, 1);
    // Deliberately above the cap, so 45 must come out as 30. The explosion's 25 lies below the cap
    // and is left as it is.
    system.SetProjectileCount(WT::WeaponType_HulloxLaser, 45);
    system.CreateWeaponGroup(mask);
    const bool hullox = mask == 0x40;
    EXPECT_EQ(system.GetWeaponCount(WT::WeaponType_HulloxBBExplosion), hullox ? 1 : 0);
    EXPECT_EQ(system.GetWeaponManager(WT::WeaponType_HulloxBBExplosion) != nullptr, hullox);
    ASSERT_EQ(system.GetWeaponManager(WT::WeaponType_HulloxLaser) != nullptr, hullox);
    // Without the bit there are no managers or attributes to look at, and the checks below would
    // dereference null.
    if (!hullox) continue;
    EXPECT_EQ(FreeProjectiles(system.GetWeaponManager(WT::WeaponType_HulloxLaser)), 30);
    EXPECT_EQ(FreeProjectiles(system.GetWeaponManager(WT::WeaponType_HulloxBBExplosion)), 25);
    EXPECT_EQ(system.GetWeaponAttribute(WT::WeaponType_HulloxLaser)->logicAttribute->GetRange(), 90.0f);
  }
}

TEST_F(WeaponSystem, AnEmptyOrMissingLogicLinkKeepsTheKindsDefaults) {
  // The second record's type lacks the links altogether.
  root.Write("Extra.tmd",
             "3523\n~IncludedFiles\n{\n}\n~Dictionary\n{\n\t~WEAPONATTRIBUTEBASE\n\t{\n"
             "\t\tString \"False\" \"Name\" \"\" \"\"\n\t}\n}\n");
  // Both dictionaries are named because the records use two types whose names differ only in case:
  // the sample's, where the links exist but are left out of the record, and the one from
  // Extra.tmd, which declares nothing but Name.
  root.Write("WeaponAttribute.tdb", ts::MetaGameDatabase({{"WeaponAttributeBase", 1, {{"Name", "\"ExplosionBlast\""}}},
                                                          {"WeaponAttributeBase", 2, {{"Name", "\"MachineGun1\""}}},
                                                          {"WEAPONATTRIBUTEBASE", 3, {{"Name", "\"MachineGun2\""}}}},
                                                         {"WeaponAttribute.tmd", "Extra.tmd"}));
  gmWeaponSystem2 system;
  system.IncreaseWeaponCount(WT::WeaponType_MachineGun1, 1);
  system.IncreaseWeaponCount(WT::WeaponType_MachineGun2, 1);
  system.CreateWeaponGroup(0x4);
  // Both guns are counted and in range, yet nothing is built: the group call before has already
  // let go of the database, and this call does not open it again.
  system.CreateWeaponsInRange(WT::WeaponType_MachineGun1, WT::WeaponType_MachineGun2);
  EXPECT_EQ(system.GetWeaponManager(WT::WeaponType_MachineGun1), nullptr) << "the database lives only in a group call";
  system.CreateWeaponGroup(0x1);
  for (const WT::WeaponType type : {WT::WeaponType_MachineGun1, WT::WeaponType_MachineGun2}) {
    const gmWeaponAttribute* attribute = system.GetWeaponAttribute(type);
    ASSERT_NE(attribute, nullptr) << type;
    // This cast and the damage cast below are unchecked. They rely on both machine guns being
    // given the straight projectile logic and the direct damage.
    const auto* logic = static_cast<gmWeaponLogicAttribute_StraightProjectile*>(attribute->logicAttribute);
    EXPECT_EQ(logic->maxTravelDistance, 200.0f);
    EXPECT_EQ(logic->startingSpeed, 1.0f);
    EXPECT_EQ(static_cast<gmWeaponDamageAttribute_Direct*>(attribute->damageAttribute)->damageValue, 0.0f);
  }
}

TEST_F(WeaponSystem, EpisodeThreeFromItsAlternativeDirectoryLengthensGroupZeroByOnePointSevenSeven) {
  ts::WriteSampleMetaGame(root);
  gmMetaGame::Startup();
  // Only the first row meets both conditions. Each of the others drops one of them, and the factor
  // must fall back to 1.
  const struct {
    int episode;
    bool alternative;
    float factor;
  } cases[] = {{3, true, 1.77f}, {3, false, 1.0f}, {2, true, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.episode);
    gmMetaGame::GetEpisodeData()->SetEpisode(c.episode);
    // The switch is set for episode 3 in every row, so in the last row it is on while episode 2 is
    // played and must have no effect.
    gmMetaGame::GetProgressData()->SetUseAlternativeEpisodeDirectory(3, c.alternative);
    // A second system measures the ordinary bonus over two machine guns, a range that takes no
    // episode factor. The expected values are built on what it returns, so the test does not
    // depend on the size of that bonus.
    gmWeaponSystem2 bonusOnly;
    bonusOnly.ModifyWeaponRange(WT::WeaponType_MachineGun1, WT::WeaponType_MachineGun2);
    const float bonus = bonusOnly.GetRangeMultiplier();

    gmWeaponSystem2 system;
    system.IncreaseWeaponCount(WT::WeaponType_MachineGun1, 1);
    system.IncreaseWeaponCount(WT::WeaponType_LaserLG, 1);
    system.CreateWeaponGroup(0x5);
    EXPECT_FLOAT_EQ(system.GetRangeMultiplier(), bonus * c.factor);
    // MachineGun1 starts from 200, so the first row expects 354 times the bonus (200 x 1.77) and
    // the other two 200 times the bonus.
    EXPECT_FLOAT_EQ(system.GetWeaponAttribute(WT::WeaponType_MachineGun1)->logicAttribute->GetRange(),
                    200.0f * bonus * c.factor);
    EXPECT_FLOAT_EQ(system.GetWeaponAttribute(WT::WeaponType_LaserLG)->logicAttribute->GetRange(), 160.0f);
    // A range without the rocket launcher takes the bonus alone.
    system.ModifyWeaponRange(WT::WeaponType_HomingMissile1, WT::WeaponType_MachineGun1S);
    // The multiplier is worked out afresh by each call and does not build up: in the first row it
    // drops from 1.77 times the bonus back to the bonus alone.
    EXPECT_FLOAT_EQ(system.GetRangeMultiplier(), bonus);
  }
  // The loop uses only EXPECT checks, so a failure still reaches this line. An ASSERT in there
  // would return early and leave the meta game running into the next test.
  gmMetaGame::Shutdown();
}

TEST_F(WeaponSystem, MeleeTuningIsBuiltWithItsGroupAndReadByBlow) {
  gmWeaponSystem2 system;
  // No weapon count is raised in this test: melee tuning comes with its group's bit alone.
  system.CreateWeaponGroup(0x1);
  EXPECT_EQ(system.GetMeleeAttribute(WT::MeleeType_MediumGruntStandardAttack), nullptr) << "group 1's";
  const struct {
    WT::MeleeType type;
    float blows[3];
  } cases[] = {{WT::MeleeType_BriskoStandardAttack, {20.0f, 25.0f, 40.0f}},
               {WT::MeleeType_MedrixStandardAttack, {15.0f, 20.0f, 30.0f}}};
  for (const auto& c : cases) {
    // Blows are numbered from 0, so Brisko's third blow is index 2 and deals 40.
    for (int blow = 0; blow < 3; ++blow) EXPECT_EQ(system.GetMeleeDamage(c.type, blow), c.blows[blow]) << blow;
  }
  // A later call with another bit adds that group's melee tuning to the same system.
  system.CreateWeaponGroup(0x4);
  ASSERT_NE(system.GetMeleeAttribute(WT::MeleeType_GuerrillaStandardAttack), nullptr);
  EXPECT_EQ(system.GetMeleeDamage(WT::MeleeType_GuerrillaStandardAttack, 2), 12.0f);
}

TEST_F(WeaponSystem, UpdateFreesEndedShotsResetFreesEveryShotAndShutdownFreesEverything) {
  {
    // The system lives in a block of its own so that its destructor has run before the static
    // instance is checked at the end.
    gmWeaponSystem2 system;
    system.Startup();
    ASSERT_NE(system.GetAreaDamageSystem(), nullptr);
    EXPECT_EQ(gmAreaDamageSystem::s_instance, system.GetAreaDamageSystem());
    EXPECT_EQ(system.GetAreaDamageSystem()->GetAreaCount(), 20);
    EXPECT_EQ(system.GetAreaDamageSystem()->GetMeleeHandlerCount(), 10);
    // The last of the ten handlers, so the whole array has to be filled and not just its first
    // entries.
    EXPECT_NE(system.GetAreaDamageSystem()->GetMeleeHandler(9), nullptr);
    system.IncreaseWeaponCount(WT::WeaponType_MachineGun1, 1);
    system.IncreaseWeaponCount(WT::WeaponType_EMPBlast, 1);
    system.CreateWeaponGroup(0x1);
    EXPECT_NE(dynamic_cast<gmEMPManager*>(system.GetWeaponManager(WT::WeaponType_EMPBlast)), nullptr);
    gmWeaponManagerBase2* guns = system.GetWeaponManager(WT::WeaponType_MachineGun1);
    gmWeaponBase2* weapon = guns->ReserveWeapon();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->GetWeaponManager(), guns);
    EXPECT_EQ(weapon->GetLogicAttribute(), system.GetWeaponAttribute(WT::WeaponType_MachineGun1)->logicAttribute)
        << "the weapon reads its manager's tuning";
    ASSERT_TRUE(weapon->Fire());
    ASSERT_TRUE(weapon->Fire());
    // Two shots out of the pool of 12.
    EXPECT_EQ(FreeProjectiles(guns), 10);
    system.Reset();
    EXPECT_EQ(FreeProjectiles(guns), 12) << "reset: every shot freed";
    // ReserveWeapon took the only weapon. Reset gives back projectiles, not weapons, so the free
    // count stays 0 until ReclaimWeapon below.
    EXPECT_EQ(guns->GetFreeCount(), 0) << "the lent weapon stays lent";
    ASSERT_TRUE(weapon->Fire());
    system.UpdateEffects();
    // One frame of a sixtieth of a second is too short to end the new shot, so one projectile
    // stays in use and 11 of the 12 are free.
    system.Update(1.0f / 60.0f);
    EXPECT_EQ(FreeProjectiles(guns), 11) << "the blaster's shot flies on";
    system.ReclaimWeapon(weapon);
    EXPECT_EQ(guns->GetFreeCount(), 1);

    system.Shutdown();
    EXPECT_EQ(Built(system), std::vector<int>{});
    EXPECT_EQ(system.GetWeaponAttribute(WT::WeaponType_MachineGun1), nullptr);
    EXPECT_EQ(system.GetMeleeAttribute(WT::MeleeType_BriskoStandardAttack), nullptr);
    // Shutdown clears the counts as well as the managers, so the next level has to raise them
    // again before its group call.
    EXPECT_EQ(system.GetWeaponCount(WT::WeaponType_MachineGun1), 0);
    EXPECT_EQ(system.GetAreaDamageSystem(), nullptr);
    EXPECT_EQ(gmAreaDamageSystem::s_instance, nullptr);
  }
  EXPECT_EQ(gmWeaponSystem2::s_instance, nullptr);
}

TEST_F(WeaponSystem, AManagerLentByATestTakesThePlaceOfTheBuiltOne) {
  gmWeaponSystem2 system;
  system.IncreaseWeaponCount(WT::WeaponType_MachineGun1, 1);
  system.CreateWeaponGroup(0x1);
  // Declared after the system and so destroyed before it. For that reason the test takes it out of
  // the system again at the end, or the system would be left pointing at a dead manager.
  gmWeaponManagerBase2 lent;
  lent.AddWeapon(new gmWeaponBase2);
  system.SetWeaponManager(WT::WeaponType_MachineGun1, &lent);
  EXPECT_EQ(system.GetWeaponManager(WT::WeaponType_MachineGun1), &lent);
  EXPECT_EQ(system.GetWeaponAttribute(WT::WeaponType_MachineGun1), nullptr) << "the built one's tuning went with it";
  // The built manager has already been replaced, so this shutdown meets the lent one in its slot
  // and must only let go of it. The weapon still being free afterwards shows that the manager was
  // not emptied.
  system.Shutdown();
  EXPECT_EQ(lent.GetFreeCount(), 1) << "not the system's to destroy";
  system.SetWeaponManager(WT::WeaponType_MachineGun1, &lent);
  // A null manager clears the slot, and this is also what detaches the lent manager before it goes
  // out of scope.
  system.SetWeaponManager(WT::WeaponType_MachineGun1, nullptr);
  EXPECT_EQ(system.GetWeaponManager(WT::WeaponType_MachineGun1), nullptr);
}

}  // namespace weaponSystemTest
