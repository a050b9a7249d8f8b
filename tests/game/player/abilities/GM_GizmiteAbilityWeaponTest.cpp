// The companion weapons on the sample robot, with a weapon system of the test's own whose managers lend
// recording weapons: the weapon each kind borrows and gives back, the heavy blaster's burst, how each kind's
// firing ends, the charge a held charge-up weapon gets, the attack records of a shot, the mines' launcher,
// the EMP blast, and the fire node turned at a point.
#include "animation/AN_AnimationActor.h"
#include "files/data/DB_DictionaryManager.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationManager.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/flow/executor/GM_DependancyManager.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/abilities/GM_GizmiteAbilityAreaEffectScrambler.h"
#include "game/player/abilities/GM_GizmiteAbilityAssaultBlaster.h"
#include "game/player/abilities/GM_GizmiteAbilityClusterRocket.h"
#include "game/player/abilities/GM_GizmiteAbilityDarkVitrionBlaster.h"
#include "game/player/abilities/GM_GizmiteAbilityDecoyLauncher.h"
#include "game/player/abilities/GM_GizmiteAbilityDropMine.h"
#include "game/player/abilities/GM_GizmiteAbilityEMPBlast.h"
#include "game/player/abilities/GM_GizmiteAbilityElectricArcGun.h"
#include "game/player/abilities/GM_GizmiteAbilityFlakBurst.h"
#include "game/player/abilities/GM_GizmiteAbilityGrenadeLauncher.h"
#include "game/player/abilities/GM_GizmiteAbilityHeavyAssaultBlaster.h"
#include "game/player/abilities/GM_GizmiteAbilityHeavyClusterRocket.h"
#include "game/player/abilities/GM_GizmiteAbilityHeavyElectricArcGun.h"
#include "game/player/abilities/GM_GizmiteAbilityHeavyHomingMissile.h"
#include "game/player/abilities/GM_GizmiteAbilityHeavyRibbonBeam.h"
#include "game/player/abilities/GM_GizmiteAbilityHomingMissile.h"
#include "game/player/abilities/GM_GizmiteAbilityImpactGun.h"
#include "game/player/abilities/GM_GizmiteAbilityLimpetMine.h"
#include "game/player/abilities/GM_GizmiteAbilitySniperRifle.h"
#include "game/player/abilities/GM_GizmiteAbilitySuperHeavyAssaultBlaster.h"
#include "game/player/abilities/GM_GizmiteAbilitySuperHeavyCannon.h"
#include "game/player/abilities/GM_GizmiteAbilitySuperHeavyRibbonBeam.h"
#include "game/player/abilities/GM_GizmiteAbilityTractorBeam.h"
#include "game/player/abilities/GM_GizmiteAbilityUltimateCannon.h"
#include "game/player/abilities/GM_GizmiteAbilityUltimatePrimary.h"
#include "game/player/abilities/GM_GizmiteAbilityVortexCannon.h"
#include "game/player/abilities/GM_GizmiteFactory.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/GM_MorphonGizmiteSlots.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "game/weapons/explosions/GM_EMPManager.h"
#include "game/weapons/launcher/GM_LauncherManager_DropMine.h"
#include "game/weapons/launcher/GM_LauncherManager_LimpetMine.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/explosions/GM_EMPCollisionHandler.h"
#include "game/weapons/explosions/GM_EMPHandler.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_EMP.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/support/TS_RobotFigures.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gizmiteWeaponTest {

using End = gmGizmiteAbilityWeapon::EndKind;

// A kind with its tuning set as a static record would set it: the activation type, no pulse interval.
template <typename K>
class Tuned : public K {
 public:
  // The type is written to the saved field too, because Fire puts the saved type back; with only
  // the current one set, the first shot would undo the tuning.
  Tuned(gmMorphonActor* actor, int type) : K(actor) {
    this->m_activationType = type;
    this->m_savedActivationType = type;
    // The interval has to be above 0: the test of how each kind ends its firing expects a running
    // pulse timer after a release.
    this->m_pulseInterval = 0.05f;
  }
  // Changes the current type and leaves the saved one, so that a test can tell which of the two a
  // shot goes by.
  void SetActivationType(int type) { this->m_activationType = type; }
};

// Compares whole strings: "Fire" does not count "UnFire 1.0", and a call noted with its value has
// to be asked for with that value.
int Count(const std::vector<std::string>& calls, const std::string& call) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

class Weapons : public ::testing::Test {
 protected:
  void SetUp() override {
    anAnimationManager::Startup(500, 50, 50);
    // A skip leaves the weapon system, the robot and the creature unmade, but TearDown still runs.
    // Whatever it touches must cope with that, hence its check of the robot.
    if (!figures.Load()) GTEST_SKIP() << "no source folder";
    system = std::make_unique<gmWeaponSystem2>();
    // Two weapons of every companion type; the EMP blast's and the mines' managers are their own (the
    // mines' started with no throws, so that their 16 mines lie ready).
    for (int type = 3; type <= 27; ++type) {
      std::unique_ptr<gmWeaponManagerBase2> manager;
      if (type == gmWeaponTypes::WeaponType_EMPBlast) {
        manager = std::make_unique<gmEMPManager>();
      } else if (type == gmWeaponTypes::WeaponType_DropMine) {
        manager = std::make_unique<gmLauncherManager_DropMine>();
        manager->Startup(&mineTuning, 0, 0);
      } else if (type == gmWeaponTypes::WeaponType_LimpetMine) {
        manager = std::make_unique<gmLauncherManager_LimpetMine>();
        manager->Startup(&mineTuning, 0, 0);
      } else {
        manager = std::make_unique<gmWeaponManagerBase2>();
      }
      // Two per type is a number the tests count on: one borrowed leaves one free, and a third
      // ability of the same type finds the pool empty.
      for (int i = 0; i < 2; ++i) manager->AddWeapon(new gmWeaponBase2(&attribute));
      // The system gets a bare pointer and the vector keeps the ownership. A test can therefore
      // replace or remove a type's manager without destroying it.
      system->SetWeaponManager(static_cast<gmWeaponTypes::WeaponType>(type), manager.get());
      managers.push_back(std::move(manager));
    }
    // The weapons made above share this one attribute by address, so setting the distance
    // afterwards still reaches them, and a test may change it again before it builds an ability.
    attribute.maxTravelDistance = 40.0f;
    robot = std::make_unique<gmMorphonActor>(0);
    creature = std::make_unique<gmMorphonCreature>(0, scene, 0, mlVector3DZero, 0.0f, 1.0f);
    robot->Initialise(mlVector3DZero, mlQuaternionIdentity, creature.get());
    // Recording starts last, so the calls made while the robot was set up are not in the record.
    gmCallRecord::SetRecord(&record);
  }
  void TearDown() override {
    gmCallRecord::SetRecord(nullptr);
    // The robot is taken down first, while its creature, the weapon system and the managers still
    // stand: an ability gives its weapon back to its manager when it goes. The managers follow the
    // system, which points at them.
    if (robot != nullptr) robot->Uninitialise();
    robot.reset();
    creature.reset();
    system.reset();
    managers.clear();
    figures.Release();
    anAnimationManager::Shutdown();
  }
  gmWeaponManagerBase2* Manager(gmWeaponTypes::WeaponType type) const { return system->GetWeaponManager(type); }
  gmMorphonData& Data() { return robot->GetMorphonData(); }
  bool Noted(const std::string& call) const { return std::find(record.begin(), record.end(), call) != record.end(); }

  ts::RobotFigures figures;
  gxSceneNode scene;
  // Declared before the managers because their weapons point at it; members are destroyed in
  // reverse order, so it outlives them.
  gmWeaponLogicAttribute_StraightProjectile attribute;
  gmWeaponAttribute mineTuning;
  std::vector<std::unique_ptr<gmWeaponManagerBase2>> managers;
  std::unique_ptr<gmWeaponSystem2> system;
  std::unique_ptr<gmMorphonCreature> creature;
  std::unique_ptr<gmMorphonActor> robot;
  std::vector<std::string> record;
};

TEST_F(Weapons, EachKindBorrowsItsTypesWeaponOnTheFireNodeAndGivesItBack) {
  struct Case {
    const char* name;
    std::function<gmGizmiteAbilityWeapon*(gmMorphonActor*)> make;
    int type;
    End end;
  };
  using T = gmWeaponTypes::WeaponType;
  // The two cluster rockets share type 6, which works because each case gives its weapon back
  // before the next begins. The decoy launcher, which borrows nothing, and the EMP blast, which
  // does not count as a companion weapon, have tests of their own.
  const Case cases[] = {
      {"assault blaster", [](gmMorphonActor* a) { return new gmGizmiteAbilityAssaultBlaster(a); }, 3,
       End::End_ChargeHandover},
      {"heavy assault blaster", [](gmMorphonActor* a) { return new gmGizmiteAbilityHeavyAssaultBlaster(a); }, 4,
       End::End_ChargeHandover},
      {"super heavy assault blaster", [](gmMorphonActor* a) { return new gmGizmiteAbilitySuperHeavyAssaultBlaster(a); },
       5, End::End_ReleaseFire},
      {"cannon", [](gmMorphonActor* a) { return new gmGizmiteAbilitySuperHeavyCannon(a); }, 17, End::End_ReleaseFire},
      {"arc gun", [](gmMorphonActor* a) { return new gmGizmiteAbilityElectricArcGun(a); }, 11,
       End::End_StopFiringUnlessRemoved},
      {"heavy arc gun", [](gmMorphonActor* a) { return new gmGizmiteAbilityHeavyElectricArcGun(a); }, 12,
       End::End_StopFiringUnlessRemoved},
      {"impact gun", [](gmMorphonActor* a) { return new gmGizmiteAbilityImpactGun(a); }, 18, End::End_ReleaseFire},
      {"heavy ribbon beam", [](gmMorphonActor* a) { return new gmGizmiteAbilityHeavyRibbonBeam(a); }, 9,
       End::End_StopFiring},
      {"super heavy ribbon beam", [](gmMorphonActor* a) { return new gmGizmiteAbilitySuperHeavyRibbonBeam(a); }, 10,
       End::End_StopFiring},
      {"ultimate primary", [](gmMorphonActor* a) { return new gmGizmiteAbilityUltimatePrimary(a); }, 25,
       End::End_ChargeHandover},
      {"cluster rocket", [](gmMorphonActor* a) { return new gmGizmiteAbilityClusterRocket(a); }, 6,
       End::End_ChargeHandover},
      {"heavy cluster rocket", [](gmMorphonActor* a) { return new gmGizmiteAbilityHeavyClusterRocket(a); }, 6,
       End::End_ChargeHandover},
      {"dark vitrion", [](gmMorphonActor* a) { return new gmGizmiteAbilityDarkVitrionBlaster(a); }, 21,
       End::End_ReleaseFire},
      {"flak burst", [](gmMorphonActor* a) { return new gmGizmiteAbilityFlakBurst(a); }, 13, End::End_ChargeHandover},
      {"grenade launcher", [](gmMorphonActor* a) { return new gmGizmiteAbilityGrenadeLauncher(a); }, 15,
       End::End_ChargeHandover},
      {"homing missile", [](gmMorphonActor* a) { return new gmGizmiteAbilityHomingMissile(a); }, 7,
       End::End_ChargeHandover},
      {"limpet mine", [](gmMorphonActor* a) { return new gmGizmiteAbilityLimpetMine(a); }, 19, End::End_ChargeHandover},
      {"drop mine", [](gmMorphonActor* a) { return new gmGizmiteAbilityDropMine(a); }, 20, End::End_ChargeHandover},
      {"sniper rifle", [](gmMorphonActor* a) { return new gmGizmiteAbilitySniperRifle(a); }, 14,
       End::End_ChargeHandover},
      {"vortex cannon", [](gmMorphonActor* a) { return new gmGizmiteAbilityVortexCannon(a); }, 24,
       End::End_ChargeHandover},
      {"ultimate cannon", [](gmMorphonActor* a) { return new gmGizmiteAbilityUltimateCannon(a); }, 26,
       End::End_ReleaseFire},
      {"scrambler", [](gmMorphonActor* a) { return new gmGizmiteAbilityAreaEffectScrambler(a); }, 22,
       End::End_ReleaseFireQuiet},
      {"tractor beam", [](gmMorphonActor* a) { return new gmGizmiteAbilityTractorBeam(a); }, 23, End::End_StopFiring},
      {"heavy homing missile", [](gmMorphonActor* a) { return new gmGizmiteAbilityHeavyHomingMissile(a); }, 8,
       End::End_ChargeHandover},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gmWeaponManagerBase2* manager = Manager(static_cast<T>(c.type));
    std::unique_ptr<gmGizmiteAbilityWeapon> ability(c.make(robot.get()));
    ASSERT_NE(ability->GetWeapon(), nullptr);
    EXPECT_EQ(ability->GetWeaponManager(), manager);
    // One of the pool's two weapons is out. If an earlier case had kept its weapon, a later one of
    // the same type would read 0 here.
    EXPECT_EQ(manager->GetFreeCount(), 1);
    EXPECT_TRUE(ability->IsGizmiteWeapon());
    EXPECT_EQ(ability->GetEndKind(), c.end);
    EXPECT_EQ(ability->GetWeapon()->GetMuzzleNode(), robot->GetFireNode());
    EXPECT_EQ(ability->GetWeapon()->GetWeaponOwner(), creature.get());
    // The vortex's reach is its roll, whatever its launcher's attribute gives (as long as that is shorter).
    EXPECT_FLOAT_EQ(ability->GetRange(), c.type == gmWeaponTypes::WeaponType_VortexCannon ? 640.0f : 40.0f);
    // Destroying the ability is what returns the weapon; the count below is back at 2 without any
    // other call.
    ability.reset();
    EXPECT_EQ(manager->GetFreeCount(), 2);
  }
}

TEST_F(Weapons, WithoutAWeaponTheAbilityPulsesButFiresNothing) {
  // The decoy launcher names no weapon type; a blaster whose pool is lent out gets none.
  gmGizmiteAbilityDecoyLauncher decoy(robot.get());
  EXPECT_EQ(decoy.GetWeapon(), nullptr);
  EXPECT_EQ(decoy.GetWeaponManager(), nullptr);
  EXPECT_FLOAT_EQ(decoy.GetRange(), -1.0f);
  EXPECT_FALSE(decoy.Fire(Data(), 0.016f));

  gmGizmiteAbilityAssaultBlaster first(robot.get()), second(robot.get());
  // The first two abilities hold both weapons of the type, so this one is built without any. It
  // must still be usable: its range is -1 and a pulse leaves it unfired.
  gmGizmiteAbilityAssaultBlaster third(robot.get());
  EXPECT_NE(second.GetWeapon(), nullptr);
  EXPECT_EQ(third.GetWeapon(), nullptr);
  EXPECT_FLOAT_EQ(third.GetRange(), -1.0f);
  // PostPulse is the step in which a companion weapon fires, so this is where a missing weapon has
  // to be noticed.
  third.PostPulse(Data(), 0.016f);
  EXPECT_FALSE(third.GetFired());
}

TEST_F(Weapons, TheVortexCannonReachesAsFarAsItsVortexRollsSoTheRobotCanAimIt) {
  // A launcher without sub-logics gives the least range of 1.0: within the robot's 5 units it could not raise
  // its gun arm, so the vortex would never leave.
  struct Case {
    float attributeRange;
    float expected;
  };
  // The range is the larger of the attribute's distance and 640: 1 and 0 both give 640, while 900
  // stays 900.
  for (const Case c : {Case{1.0f, 640.0f}, Case{0.0f, 640.0f}, Case{900.0f, 900.0f}}) {
    SCOPED_TRACE(c.attributeRange);
    attribute.maxTravelDistance = c.attributeRange;
    gmGizmiteAbilityVortexCannon vortex(robot.get());
    ASSERT_NE(vortex.GetWeapon(), nullptr);
    EXPECT_FLOAT_EQ(vortex.GetRange(), c.expected);
  }
  // Without a weapon it has no range at all.
  gmGizmiteAbilityVortexCannon first(robot.get()), second(robot.get()), third(robot.get());
  EXPECT_EQ(third.GetWeapon(), nullptr);
  EXPECT_FLOAT_EQ(third.GetRange(), -1.0f);
}

// PostPulse fires the first shot at once and leaves three to PassiveUpdate, which counts a timer
// down and fires one each time it runs out. A pulse therefore needs the following frames to
// complete its four shots.
TEST_F(Weapons, AHeavyBlasterPulseFiresFourShotsThreeOfThem004Apart) {
  Tuned<gmGizmiteAbilityHeavyAssaultBlaster> blaster(robot.get(), 0);
  const std::vector<std::string>& calls = blaster.GetWeapon()->calls;
  // A new blaster has no burst pending: idle frames fire nothing.
  for (int i = 0; i < 10; ++i) blaster.PassiveUpdate(Data(), 0.01f);
  EXPECT_EQ(Count(calls, "Fire"), 0);

  blaster.PostPulse(Data(), 0.01f);
  EXPECT_EQ(Count(calls, "Fire"), 1);
  EXPECT_EQ(blaster.GetBurstShotsLeft(), 3);
  std::vector<int> shotFrames;
  // Twenty frames of 0.01 s are 0.2 s, which leaves room for three gaps of 0.04 to 0.05 s each.
  for (int frame = 1; frame <= 20; ++frame) {
    const int before = Count(calls, "Fire");
    blaster.PassiveUpdate(Data(), 0.01f);
    if (Count(calls, "Fire") > before) shotFrames.push_back(frame);
  }
  EXPECT_EQ(Count(calls, "Fire"), 4);
  // The timer runs out after a little more than 0.04 s each time.
  ASSERT_EQ(shotFrames.size(), 3u);
  EXPECT_EQ(shotFrames[1] - shotFrames[0], shotFrames[2] - shotFrames[1]);
  // The gap is a whole number of 0.01 s frames, so a timer of 0.04 s may take four frames or five.
  // The tolerance of 0.011 lets both pass.
  EXPECT_NEAR((shotFrames[1] - shotFrames[0]) * 0.01f, 0.04f, 0.011f);

  // A pulse during a burst fires its own shot without starting another burst.
  blaster.PostPulse(Data(), 0.01f);
  // Three frames are 0.03 s, less than one gap, so the second pulse comes while the burst is still
  // pending.
  for (int i = 0; i < 3; ++i) blaster.PassiveUpdate(Data(), 0.01f);
  blaster.PostPulse(Data(), 0.01f);
  for (int i = 0; i < 30; ++i) blaster.PassiveUpdate(Data(), 0.01f);
  // Four shots from the first part, two from the two pulses themselves and three from the one
  // burst make 9. A second burst on top would have made 12.
  EXPECT_EQ(Count(calls, "Fire"), 4 + 2 + 3);
}

// Ends an activation by hand with chosen flags and looks for the UnFire call and the feedback. In
// the flags 0x10 means that the activation changed, 0x20 that the button changed and 0x40 that the
// companion was removed.
TEST_F(Weapons, EachKindEndsItsFiringByItsRule) {
  struct Case {
    const char* name;
    std::function<gmGizmiteAbilityWeapon*(gmMorphonActor*)> make;
    bool fired;
    bool buttonDown;
    std::uint32_t flags;
    bool unfire;
    bool feedback;
  };
  auto arc = [](gmMorphonActor* a) { return new Tuned<gmGizmiteAbilityElectricArcGun>(a, 0); };
  auto ribbon = [](gmMorphonActor* a) { return new Tuned<gmGizmiteAbilityHeavyRibbonBeam>(a, 0); };
  auto tractor = [](gmMorphonActor* a) { return new Tuned<gmGizmiteAbilityTractorBeam>(a, 0); };
  auto cannon = [](gmMorphonActor* a) { return new Tuned<gmGizmiteAbilitySuperHeavyCannon>(a, 3); };
  auto scrambler = [](gmMorphonActor* a) { return new Tuned<gmGizmiteAbilityAreaEffectScrambler>(a, 3); };
  auto blaster = [](gmMorphonActor* a) { return new Tuned<gmGizmiteAbilityAssaultBlaster>(a, 0); };
  // The cannon's rows take away one condition at a time: it lets go only if it has fired, the
  // button is up and the button change is flagged. The ribbon and tractor beams stop at any end,
  // the arc gun at any but a removal, and the blaster makes no UnFire call.
  const Case cases[] = {
      {"arc gun removed while firing", arc, true, true, 0x40, false, false},
      {"arc gun, button released", arc, true, false, 0x20, true, false},
      {"ribbon beam removed while firing", ribbon, true, true, 0x40, true, false},
      {"ribbon beam, activation ends", ribbon, false, true, 0x10, true, false},
      {"tractor beam removed", tractor, false, true, 0x40, true, false},
      {"cannon released after firing", cannon, true, false, 0x20, true, true},
      {"cannon released, never fired", cannon, false, false, 0x20, false, false},
      {"cannon, button still down", cannon, true, true, 0x20, false, false},
      {"cannon, activation ends without a button change", cannon, true, false, 0x10, false, false},
      {"cannon removed", cannon, true, false, 0x40, false, false},
      {"scrambler released after firing", scrambler, true, false, 0x20, true, false},
      {"blaster released", blaster, true, false, 0x20, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<gmGizmiteAbilityWeapon> ability(c.make(robot.get()));
    // The pools lend the same weapons again: forget their earlier calls.
    ability->GetWeapon()->calls.clear();
    if (c.fired) {
      ability->PostPulse(Data(), 0.016f);
      ASSERT_TRUE(ability->GetFired());
    }
    // The shot above may already have raised the feedback. It is lowered here so that the check
    // below sees only what the end of the activation does.
    Data().fireFeedback = false;
    ability->SetButtonDown(c.buttonDown);
    ability->DoEndActivate(Data(), c.flags);
    EXPECT_EQ(Count(ability->GetWeapon()->calls, "UnFire 1.0"), c.unfire ? 1 : 0);
    EXPECT_EQ(Data().fireFeedback, c.feedback);
    // The release also clears the fired mark, without which a cannon does not let go again, and
    // starts the pulse timer, which holds back the next shot.
    if (ability->GetEndKind() == End::End_ReleaseFire && c.unfire) {
      EXPECT_FALSE(ability->GetFired());
      EXPECT_GT(ability->GetPulseTimer(), 0.0f);
    }
  }
}

TEST_F(Weapons, AHeldChargeUpWeaponGetsItsChargeEachFrameAndTheLastLevelOnRelease) {
  // Type 6 is the charge-up type. Only with it does PassiveUpdate hand the charge to the weapon,
  // and only while the button is held.
  Tuned<gmGizmiteAbilityUltimateCannon> cannon(robot.get(), 6);
  cannon.SetButtonDown(true);
  const std::vector<std::string>& calls = cannon.GetWeapon()->calls;
  for (int i = 0; i < 3; ++i) cannon.PassiveUpdate(Data(), 0.016f);
  // Matched by its beginning, because the call is noted with the charge as text and the value may
  // differ from frame to frame.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& call) { return call.rfind("SetCharge", 0) == 0; }),
            3);
  // Not held: no charge is passed.
  cannon.SetButtonDown(false);
  cannon.PassiveUpdate(Data(), 0.016f);
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& call) { return call.rfind("SetCharge", 0) == 0; }),
            3);
  // Other activation types pass no charge while held.
  Tuned<gmGizmiteAbilityAssaultBlaster> blaster(robot.get(), 0);
  blaster.SetButtonDown(true);
  blaster.PassiveUpdate(Data(), 0.016f);
  EXPECT_TRUE(blaster.GetWeapon()->calls.empty());
  // Charge handover: the end of the activation passes the charge-up.
  blaster.DoEndActivate(Data(), 0x20);
  // The charge is 0.00 because only PassiveUpdate ran and nothing was charged up. The whole list
  // is compared, so the end must make this one call and no other.
  EXPECT_EQ(blaster.GetWeapon()->calls, std::vector<std::string>{"SetCharge 0.00"});
}

TEST_F(Weapons, AShotWritesTheAttackHistoryAndOnlyAnAITargetHearsOfIt) {
  struct Case {
    const char* name;
    std::uint64_t targetType;
    bool thinking;  // an AI creature, with a knowledge model
    int activationType;
    bool history;
  };
  // A charge-up shot is the one case that writes no history and raises no feedback, yet its AI
  // target still hears of it. The type 0x400000000 lies above 32 bits, so a target type cut to 32
  // bits would read 0 there.
  const Case cases[] = {
      {"no target", 0, false, 0, true},
      {"a target that is no AI", 0x1, false, 0, true},
      {"an AI target", 0x400, true, 0, true},
      {"an AI target of the highest type", 0x400000000ull, true, 0, true},
      {"a charge-up shot at an AI target", 0x400, true, 6, false},
  };
  gmGameTime clock;
  float now = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    now += 2.5f;
    // The tick is made as long as the step from the clock's present time to the wanted one, so the
    // cases fire at 2.5, 5, 7.5, 10 and 12.5 and each attack time belongs to its own case.
    clock.SetTickDuration(now - clock.Get(0.0f));
    clock.Tick();
    clock.Tick();
    std::unique_ptr<gmCreatureBase> target;
    if (c.thinking)
      target = std::make_unique<tsAI::Thinker>(c.targetType);
    else if (c.targetType != 0)
      target = std::make_unique<gmCreatureBase>(nullptr, c.targetType);
    creature->SetTarget(target.get());
    gmMorphonCreature::AttackHistory* history = creature->GetAttackHistory(0);
    *history = gmMorphonCreature::AttackHistory();
    Data().fireFeedback = false;
    Data().readyStance = false;
    Tuned<gmGizmiteAbilitySniperRifle> rifle(robot.get(), c.activationType);
    rifle.GetWeapon()->calls.clear();
    // Type 2 is set over the case's own type just before the shot. Fire has to put the saved type
    // back and go by it: in the last case it must act as type 6 and write no history.
    rifle.SetActivationType(2);
    EXPECT_TRUE(rifle.Fire(Data(), 0.016f));
    EXPECT_TRUE(Data().readyStance);
    // The activation type is the one it started with.
    EXPECT_EQ(rifle.GetActivationType(), c.activationType);
    EXPECT_EQ(history->kind, c.history ? 8 : 1);
    EXPECT_EQ(history->creature, c.history ? target.get() : nullptr);
    EXPECT_EQ(Data().fireFeedback, c.history);
    if (c.thinking) {
      // Every shot at it, a charge-up shot too: kind 8 at the game clock's time.
      gmKnowledgeModel::LastAttack* attack =
          static_cast<gmCreatureAI*>(target.get())->GetKnowledgeModel()->GetLastAttackKnowledge();
      ASSERT_NE(attack, nullptr);
      EXPECT_EQ(attack->type, 8);
      EXPECT_FLOAT_EQ(attack->time, now);
    }
    EXPECT_EQ(Count(rifle.GetWeapon()->calls, "Fire"), 1);
    // The target is destroyed at the end of this pass, so the creature must let go of it first or
    // it would keep a dangling pointer.
    creature->SetTarget(nullptr);
  }
}

// The flak burst ends by charge handover, which makes no UnFire call for the blaster. The one seen
// here therefore comes from the flak burst's own handling of the button, during the frame in which
// it comes up.
TEST_F(Weapons, TheFlakBurstStopsWhenTheButtonComesUp) {
  Tuned<gmGizmiteAbilityFlakBurst> flak(robot.get(), 0);
  Data().fireFeedback = false;
  flak.SetButtonDown(true);
  flak.Update(Data(), 0.016f);
  flak.PostUpdate(Data(), 0.016f);
  EXPECT_EQ(Count(flak.GetWeapon()->calls, "UnFire 1.0"), 0);
  flak.SetButtonDown(false);
  flak.Update(Data(), 0.016f);
  flak.PostUpdate(Data(), 0.016f);
  EXPECT_EQ(Count(flak.GetWeapon()->calls, "UnFire 1.0"), 1);
  // The history entry shows that the press did fire, so the stop above ended a real shot.
  EXPECT_EQ(creature->GetAttackHistory(0)->kind, 8);
}

TEST_F(Weapons, MinesActivateOnlyWhileTheLauncherAllows) {
  gmGizmiteAbilityDropMine drop(robot.get());
  gmGizmiteAbilityLimpetMine limpet(robot.get());
  EXPECT_TRUE(drop.CanActivate());
  EXPECT_TRUE(limpet.CanActivate());
  // Every one of the drop mines' 16 lies in the level: the launcher refuses, the limpet's still allows.
  gmWeaponManagerBase2* drops = Manager(gmWeaponTypes::WeaponType_DropMine);
  // Reserving takes the mines straight from the impact pool, as if thrown, until none is ready.
  // Each reservation must succeed, or the refusal below would prove nothing.
  for (int i = 0; i < gmLauncherManager_DropMine::c_extraMines; ++i) ASSERT_NE(drops->ReserveImpact(), nullptr) << i;
  EXPECT_FALSE(drop.CanActivate());
  EXPECT_FALSE(drop.AllowActivate(Data()));
  // The two kinds ask their own launchers, so an empty drop mine pool has no effect on the limpet
  // mines.
  EXPECT_TRUE(limpet.CanActivate());
  // One mine back in the pool and the throw is allowed again.
  drops->GetImpactPool()->ReleaseImpact(drops->GetImpactPool()->GetFirstActiveImpact());
  EXPECT_TRUE(drop.CanActivate());
  // A weapon whose manager is no mine launcher lays no mines.
  system->SetWeaponManager(gmWeaponTypes::WeaponType_LimpetMine, Manager(gmWeaponTypes::WeaponType_MachineGun1));
  gmGizmiteAbilityLimpetMine stray(robot.get());
  EXPECT_FALSE(stray.CanActivate());
  // A mine without a weapon never activates.
  gmGizmiteAbilityLimpetMine second(robot.get()), third(robot.get());
  EXPECT_EQ(third.GetWeapon(), nullptr);
  EXPECT_FALSE(third.CanActivate());
}

TEST_F(Weapons, TheEMPBlastStartsABlastAtTheCreature) {
  gmGizmiteAbilityEMPBlast blast(robot.get());
  EXPECT_FALSE(blast.IsGizmiteWeapon());
  auto* manager = dynamic_cast<gmEMPManager*>(Manager(gmWeaponTypes::WeaponType_EMPBlast));
  ASSERT_NE(manager, nullptr);
  gmWeaponAttribute tuning;
  tuning.damageAttribute = new gmWeaponDamageAttribute_EMP;
  // Started here and not in SetUp, because the blast needs a tuning with an EMP damage attribute;
  // the manager makes its handler from it.
  manager->Startup(&tuning, 0, 0);
  ASSERT_NE(manager->GetHandler(), nullptr);
  blast.DoPulse(Data(), 0.016f);
  ASSERT_TRUE(manager->GetHandler()->IsActive());
  EXPECT_EQ(manager->GetHandler()->GetCollisionHandler()->GetCreature(), creature.get());
  EXPECT_EQ(manager->GetHandler()->GetCollisionHandler()->GetCentre().x, creature->GetPosition().x);
  EXPECT_EQ(manager->GetHandler()->GetCollisionHandler()->GetCentre().y, creature->GetPosition().y);
  // Without the type's manager nothing starts.
  manager->ResetWeapon();
  // The ability was built while the manager was in place, and its next pulse still has to start
  // nothing: the manager is looked up at the pulse. The object itself lives on in the fixture's
  // list, so the pointer stays valid.
  system->SetWeaponManager(gmWeaponTypes::WeaponType_EMPBlast, nullptr);
  blast.DoPulse(Data(), 0.016f);
  EXPECT_FALSE(manager->GetHandler()->IsActive());
  // Shut down by hand because the tuning is a local of this test and goes before the fixture's
  // managers do.
  manager->Shutdown();
}

TEST_F(Weapons, LookAtPointTurnsTheNodesXAtThePointWithItsZUp) {
  anAnimationActor* model = Data().model;
  anAnimationActorNodeData* node = robot->GetFireNode();
  ASSERT_NE(model, nullptr);
  ASSERT_NE(node, nullptr);
  const mlVector3D points[] = {mlVector3D(10, 0, 1), mlVector3D(-3, 7, 2), mlVector3D(0, -5, 0.5f),
                               mlVector3D(4, 4, 6)};
  // The node is not put back between the points, so each turn has to work from wherever the
  // previous one left it.
  for (const mlVector3D& point : points) {
    LookAtPoint(node, model, point, mlVector3D(0, 0, 1));
    mlTransform world;
    model->BuildLocalToWorldTransform(world, node);
    // Measured from the node's own place in the world after the turn, not from the model's origin.
    mlVector3D toPoint = point - world.GetTranslation();
    toPoint.Normalise();
    const mlVector3D x = world.TransformVector(mlVectorX);
    const float scale = std::sqrt(x.x * x.x + x.y * x.y + x.z * x.z);
    // The dot product of the two directions is 1 when they agree. Dividing by the length of x
    // removes any scale in the transform, and 0.001 below 1 allows about 2.6 degrees.
    EXPECT_NEAR((x.x * toPoint.x + x.y * toPoint.y + x.z * toPoint.z) / scale, 1.0f, 1e-3f);
  }
}

// The robot's slots with the game's own weapon system: level start counted the weapons of the companions
// attached then and built group 0; companions attached later (picked up) find their weapon type's manager
// made when the robot takes them in, borrow a weapon, and give it back when they leave the slot.
class WeaponsOfLaterCompanions : public ::testing::Test {
 protected:
  static constexpr std::uint64_t kBlaster = 0x1;       // "MachineGun1"
  static constexpr std::uint64_t kHeavyBlaster = 0x2;  // "MachineGun2"
  static constexpr std::uint64_t kSniper = 1ull << 20;  // "SniperRifle"
  void SetUp() override {
    anAnimationManager::Startup(500, 50, 50);
    if (!figures.Load()) GTEST_SKIP() << "no source folder";
    gmGizmiteFactory::Startup();
    heliant = gmMetaGame::GetEpisodeData()->GetHeliantData();
    // The companions live in the game's shared episode data, so the whole record is copied before
    // it is changed and written back in TearDown; otherwise later tests would start with this
    // one's companions.
    saved = *heliant;
    heliant->SetHeliant(0);
    // The slots are emptied first, so that the blaster put into slot 0 below is the only companion
    // when the robot is built.
    for (int slot = 0; slot < gmMorphonGizmiteSlots::c_slotCount; ++slot) heliant->AttachGizmite(slot, 0);
    heliant->AttachGizmite(0, kBlaster);
    // The managers are built from the sample disc's weapon attribute database.
    dbDictionaryManager::Startup(true);
    // Remembers that the dictionaries were started, because a skipped test never gets this far and
    // TearDown must not end what did not begin.
    dictionaries = true;
    weaponData.emplace();
    // The database files have to be in place before the weapon group is created, since the
    // managers are built from them.
    weaponData->Write("WeaponAttribute.tmd", ts::SampleDataFile("WeaponAttribute.tmd"));
    weaponData->Write("WeaponAttribute.tdb", ts::SampleDataFile("WeaponAttribute.tdb"));
    system = std::make_unique<gmWeaponSystem2>();
    dependancies = std::make_unique<gmDependancyManager>();
    // Exactly one machine gun is counted, so once the robot has borrowed it the pool reads 0 free.
    // The counts in the test rest on this.
    system->IncreaseWeaponCount(gmWeaponTypes::WeaponType_MachineGun1, 1);
    system->CreateWeaponGroup(1);
    robot = std::make_unique<gmMorphonActor>(0);
    creature = std::make_unique<gmMorphonCreature>(0, scene, 0, mlVector3DZero, 0.0f, 1.0f);
    // The robot comes last: its slots borrow their weapons from managers that must already exist.
    robot->Initialise(mlVector3DZero, mlQuaternionIdentity, creature.get());
  }
  void TearDown() override {
    // The robot goes before the system, since its abilities still hold weapons that belong to the
    // system's managers.
    if (robot != nullptr) robot->Uninitialise();
    robot.reset();
    creature.reset();
    dependancies.reset();
    system.reset();
    // The pointer is null when the test was skipped before the episode data was read, and then
    // there is nothing to put back.
    if (heliant != nullptr) *heliant = saved;
    gmGizmiteFactory::Shutdown();
    weaponData.reset();
    figures.Release();
    anAnimationManager::Shutdown();
    if (dictionaries) dbDictionaryManager::Shutdown();
  }
  gmWeaponManagerBase2* Manager(gmWeaponTypes::WeaponType type) const { return system->GetWeaponManager(type); }
  gmGizmiteAbilityWeapon* WeaponIn(int slot) const {
    // Null for an empty slot and also for a companion that is no weapon, so a null result does not
    // tell the two apart.
    return dynamic_cast<gmGizmiteAbilityWeapon*>(robot->GetGizmiteAbility(slot));
  }
  float RangeOf(int slot) { return gmMorphonStateHost::Of(robot->GetMorphonData()).WeaponRange(slot); }

  ts::RobotFigures figures;
  // Held as an optional so that the folder is made only once the test is known to run, and can be
  // removed at a chosen point of TearDown.
  std::optional<tsTempDataRoot> weaponData;
  bool dictionaries = false;
  gxSceneNode scene;
  gmMetaGameHeliantData* heliant = nullptr;
  gmMetaGameHeliantData saved;
  std::unique_ptr<gmWeaponSystem2> system;
  std::unique_ptr<gmDependancyManager> dependancies;
  std::unique_ptr<gmMorphonCreature> creature;
  std::unique_ptr<gmMorphonActor> robot;
};

TEST_F(WeaponsOfLaterCompanions, APickedUpCompanionBorrowsItsWeaponAndGivesItBackWhenItLeaves) {
  using T = gmWeaponTypes::WeaponType;
  gmWeaponManagerBase2* blasters = Manager(T::WeaponType_MachineGun1);
  ASSERT_NE(blasters, nullptr);
  ASSERT_NE(WeaponIn(0), nullptr);
  EXPECT_NE(WeaponIn(0)->GetWeapon(), nullptr) << "the companion attached at the start";
  EXPECT_EQ(blasters->GetFreeCount(), 0);
  // No heavy blaster was counted at the start, so its type has no manager yet. The first step
  // below has to bring it into being.
  EXPECT_EQ(Manager(T::WeaponType_MachineGun2), nullptr);
  EXPECT_FLOAT_EQ(RangeOf(0), 200.0f);
  EXPECT_FLOAT_EQ(RangeOf(1), -1.0f) << "an empty slot";

  // Picked up into slot 0 over the blaster, and into slot 1 beside it.
  struct Step {
    const char* name;
    int slot;
    std::uint64_t id;
    T type;
    int blastersFree;
  };
  // The free blasters trace the borrowing: the heavy one pushes the blaster out and its weapon
  // returns (1), the rifle in slot 1 changes nothing (1), and the returning blaster takes its
  // weapon again (0).
  const Step steps[] = {
      {"heavy blaster over the blaster", 0, kHeavyBlaster, T::WeaponType_MachineGun2, 1},
      {"sniper rifle into slot 1", 1, kSniper, T::WeaponType_SniperRifle, 1},
      {"the blaster back into slot 0", 0, kBlaster, T::WeaponType_MachineGun1, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    heliant->AttachGizmite(step.slot, step.id);
    // Attaching only changes the episode data. The slots are rebuilt here, which is when the old
    // ability returns its weapon and the new one borrows.
    robot->SynchroniseGizmitesWithMetaGame();
    gmGizmiteAbilityWeapon* ability = WeaponIn(step.slot);
    ASSERT_NE(ability, nullptr);
    EXPECT_EQ(ability->GetMetaGameType(), step.id);
    ASSERT_NE(ability->GetWeaponManager(), nullptr) << "the type's manager is made when the companion comes";
    EXPECT_EQ(ability->GetWeaponManager(), Manager(step.type));
    ASSERT_NE(ability->GetWeapon(), nullptr);
    EXPECT_EQ(ability->GetWeapon()->GetMuzzleNode(), robot->GetFireNode());
    EXPECT_EQ(ability->GetWeapon()->GetWeaponOwner(), creature.get());
    // A manager made for a late companion has one weapon, and that companion holds it.
    EXPECT_EQ(Manager(step.type)->GetFreeCount(), 0);
    EXPECT_EQ(blasters->GetFreeCount(), step.blastersFree);
    // A new type must not rebuild the managers already there: weapons lent from them are in use,
    // and the pointer this test keeps would go stale.
    EXPECT_EQ(Manager(T::WeaponType_MachineGun1), blasters) << "the level's managers stay";
  }
  EXPECT_FLOAT_EQ(RangeOf(1), 200.0f);
  // Leaving: the slots empty, every weapon is back.
  gmWeaponManagerBase2* heavy = Manager(T::WeaponType_MachineGun2);
  gmWeaponManagerBase2* rifles = Manager(T::WeaponType_SniperRifle);
  heliant->AttachGizmite(0, 0);
  heliant->AttachGizmite(1, 0);
  robot->SynchroniseGizmitesWithMetaGame();
  EXPECT_EQ(robot->GetGizmiteAbility(0), nullptr);
  EXPECT_EQ(robot->GetGizmiteAbility(1), nullptr);
  // One free in each pool is the full number, since each of the three managers owns a single
  // weapon.
  EXPECT_EQ(blasters->GetFreeCount(), 1);
  EXPECT_EQ(heavy->GetFreeCount(), 1);
  EXPECT_EQ(rifles->GetFreeCount(), 1);
  EXPECT_FLOAT_EQ(RangeOf(0), -1.0f);
  // A companion that is no weapon has no range.
  heliant->AttachGizmite(1, gmMorphonGizmiteSlots::c_glideId);
  robot->SynchroniseGizmitesWithMetaGame();
  ASSERT_NE(robot->GetGizmiteAbility(1), nullptr);
  // The same -1 as for an empty slot, although an ability is there: the range alone does not say
  // whether a slot is filled.
  EXPECT_FLOAT_EQ(RangeOf(1), -1.0f);
}

}  // namespace gizmiteWeaponTest
