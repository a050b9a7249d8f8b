// The sidekick on the sample figures beside the sample robot (player 0), over a flat floor at z 0: its
// record, its state machine, the idles, following and jumping where the player jumped, teleporting, the
// shooting states with the shell's random generator seeded, and the Fusebond link with the game's time
// scales, and the stealth effect it takes with the player's.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationManager.h"
#include "animation/instruments/HI_State.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"
#include "game/environment/weather/GM_FullScreenEffectsManager.h"
#include "game/flow/executor/GM_Game.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/player/abilities/GM_GizmiteAbilityStealth.h"
#include "game/player/abilities/GM_GizmiteFactory.h"
#include "game/player/GM_MorphonGizmiteSlots.h"
#include "game/player/GM_PlayerManager.h"
#include "game/player/sidekick/GM_SidekickActor.h"
#include "game/player/sidekick/GM_SidekickCreature.h"
#include "game/player/sidekick/GM_SidekickData.h"
#include "game/player/sidekick/GM_SidekickStateCrazyShoot.h"
#include "game/player/sidekick/GM_SidekickStateFollow.h"
#include "game/player/sidekick/GM_SidekickStateIdle.h"
#include "game/player/sidekick/GM_SidekickStateIntoFusebond.h"
#include "game/player/sidekick/GM_SidekickStateJump.h"
#include "game/player/sidekick/GM_SidekickStateShoot.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "graphics/scene/GX_SceneNode.h"
#include "foundation/util/UT_Localisation.h"
#include "tests/game/actors/TS_LevelCollision.h"
#include "tests/support/TS_RobotFigures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace sidekickTest {

using State = gmSidekickActor::SidekickState;
// The frame counts below follow from this step: 18 frames are 0.6 s, 30 are 1 s and 150 are 5 s.
// Changing it means working out every expected count again.
constexpr float kDt = 1.0f / 30.0f;

// A gun that counts its shots.
class CountingGun : public gmWeaponBase2 {
 public:
  // Fires nothing into the level. It reports success, so a state that asks for a shot can go on,
  // and the tests read the count instead.
  bool Fire() override {
    ++shots;
    return true;
  }
  int shots = 0;
};

// A creature with one target point, for the player's target list.
class Target : public gmCreatureBase {
 public:
  // The body is a member, so it is handed to the base in the constructor's body, once it has been
  // built, and with health so that it does not start at zero.
  explicit Target(const mlVector3D& point) : gmCreatureBase(nullptr, 0x400), m_point(point) {
    m_body.SetHealth(100.0f);
    SetActor(&m_body);
  }
  // Members are destroyed before the base class, so the base must let go of m_body here or it
  // would be left pointing at a dead actor.
  ~Target() override { SetActor(nullptr); }
  mlVector3D GetPosition() const override { return m_point; }
  int GetTargetPositionCount() const override { return 1; }
  // The index is ignored because the creature reports a single point.
  bool GetTargetPosition(int, mlVector3D& out) const override {
    out = m_point;
    return true;
  }

 private:
  mlVector3D m_point;
  gmActorBase m_body;
};

// Player 0's creature, handed the test's robot.
class TestPlayer : public gmMorphonCreature {
 public:
  using gmMorphonCreature::gmMorphonCreature;
  using gmMorphonCreature::SetActor;
};

// The word the random generator steps. It sits at namespace scope so that the lambda without
// captures in SetUp can return its address, and so that ShootEndsForKBelowTheShotsFired can read
// it to foretell the next draw.
std::uint32_t g_seed = 1234;

class Sidekick : public ::testing::Test {
 protected:
  // The order matters: the managers come before the figures, the player's creature has its robot
  // before the sidekick is initialised, and the gun is registered before the sidekick looks for
  // one. A skip returns from here with the later pointers still null, and TearDown runs all the
  // same.
  void SetUp() override {
    gmFullScreenEffectsManager::Startup();
    anAnimationManager::Startup(500, 50, 50);
    if (!figures.Load()) GTEST_SKIP() << "no source folder";
    level = std::make_unique<tsLevelCollision::LevelCollision>(tsLevelCollision::Floor(),
                                                                std::vector<std::string>{"Floor"});
    // Availability and a full juice level are set before the sidekick exists. Without the first it
    // would be hidden and frozen and would refuse the link.
    gmMetaGame::GetProgressData()->SetSidekickAvailable(true);
    gmMetaGameHeliantData* heliant = gmMetaGame::GetEpisodeData()->GetHeliantData();
    heliant->SetJuiceLevel(heliant->GetJuiceMaximum());
    // Every test starts from the same seed, so the draws do not depend on which tests ran before.
    g_seed = 1234;
    SetRandomSeedWord([] { return &g_seed; });
    weapons = std::make_unique<gmWeaponSystem2>();
    // The raw pointer is kept in `gun` so that tests can count the shots of the very weapon the
    // manager hands out.
    auto* made = new CountingGun;
    gun = made;
    manager.AddWeapon(made);
    weapons->SetWeaponManager(static_cast<gmWeaponTypes::WeaponType>(gmSidekickActor::c_weaponType), &manager);
    robot = std::make_unique<gmMorphonActor>(0);
    auto made2 = std::make_unique<TestPlayer>(0, scene, 0, mlVector3DZero, 0.0f, 1.0f);
    // The creature is moved into the player manager below, so `player` is a plain pointer that is
    // good until gmPlayerManager::Clear in TearDown.
    player = made2.get();
    gmPlayerManager::SetPlayer(std::move(made2));
    robot->Initialise(mlVector3DZero, mlQuaternionIdentity, player);
    // The sidekick's Initialise is fatal when the player's creature has no robot, so this link has
    // to stand before the sidekick is initialised.
    player->SetActor(robot.get());
    PlaceRobot(mlVector3DZero);
    sidekick = std::make_unique<gmSidekickActor>(0);
    creature = std::make_unique<gmSidekickCreature>();
    creature->SetActor(sidekick.get());
    // This is about 7.07 units from the robot at the origin (the root of 25 + 25), inside the 15
    // units at which Idle stays, so a test begins in Idle and remains there until it changes
    // something.
    sidekick->SetPosition(mlVector3D(5.0f, 5.0f, 0.0f));
    sidekick->Initialise(sidekick->GetPosition(), mlQuaternionIdentity, creature.get());
  }
  // Takes things apart from the sidekick outwards, cutting each link before the object at its
  // other end goes. The null checks serve a SetUp that stopped at the skip.
  void TearDown() override {
    if (sidekick != nullptr && sidekick->IsInitialised()) {
      // A test may end in any state. Going through Idle runs the exit of that state while the
      // robot and the player are still there.
      sidekick->SetState(State::State_Idle);
      sidekick->Uninitialise();
    }
    if (creature != nullptr) creature->SetActor(nullptr);
    creature.reset();
    sidekick.reset();
    if (robot != nullptr) {
      // Initialise told the robot about its sidekick, which has just been destroyed, so the robot
      // must forget it before its own Uninitialise.
      robot->SetSidekick(nullptr);
      // The creature lets go of the robot before Clear gives the creature up, and the robot itself
      // is destroyed after that.
      if (player != nullptr) player->SetActor(nullptr);
      robot->Uninitialise();
    }
    gmPlayerManager::Clear();
    robot.reset();
    if (weapons != nullptr)
      weapons->SetWeaponManager(static_cast<gmWeaponTypes::WeaponType>(gmSidekickActor::c_weaponType), nullptr);
    weapons.reset();
    level.reset();
    figures.Release();
    anAnimationManager::Shutdown();
    // The generator stops using g_seed, so the tests of other fixtures do not draw from this one's
    // word.
    SetRandomSeedWord(nullptr);
    // The metagame's data is reached through static calls and outlasts the fixture, so
    // availability and the connection are put back for the next test.
    gmMetaGame::GetProgressData()->SetSidekickAvailable(false);
    gmMetaGame::GetEpisodeData()->GetHeliantData()->DisconnectSidekick();
    gmFullScreenEffectsManager::Shutdown();
  }
  // Moves the robot at once, with no update of its own, so it stands exactly where a test puts it
  // while the sidekick's frames run.
  void PlaceRobot(const mlVector3D& at, const mlQuaternion& q = mlQuaternionIdentity) {
    robot->SetPosition(at);
    robot->SetOrientation(q);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) sidekick->SidekickUpdate(kDt);
  }
  // Runs frames until the state changes (at most `limit`); the frames run.
  int UntilStateChanges(int limit) {
    // The state is compared with the one at the call, so a change to any other state ends the run,
    // and the caller then checks which one it was.
    const int from = sidekick->GetCurrentState();
    for (int i = 1; i <= limit; ++i) {
      sidekick->SidekickUpdate(kDt);
      if (sidekick->GetCurrentState() != from) return i;
    }
    // No change within the limit gives -1. Callers that need a change assert a result above 0, and
    // the idle distance test expects -1 for staying.
    return -1;
  }
  // The index and T must belong together: for a state of another type the cast gives null, and
  // there would be nothing to refer to.
  template <typename T>
  T& StateOf(int index) {
    return *dynamic_cast<T*>(sidekick->GetState(index));
  }
  // Adds one target and then hands the player's list all targets made so far, not just the new
  // one. The list gets plain pointers; the owners sit in `targets`, which lives until the fixture
  // is destroyed, after TearDown has cleared the player.
  void AddTarget(const mlVector3D& point) {
    targets.push_back(std::make_unique<Target>(point));
    gmMorphonTargetList::Viewer viewer;
    viewer.player = player;
    viewer.position = robot->GetPosition();
    viewer.targetPoint = viewer.position + mlVector3D(0.0f, 0.0f, 4.0f);
    std::vector<gmCreatureBase*> creatures;
    for (auto& t : targets) creatures.push_back(t.get());
    player->GetTargetList().UpdateTargets(100.0f, viewer, creatures);
  }
  // The size the link states change, read from the sidekick's own transform. A figure without one
  // counts as full size.
  float Scale() const {
    const mlTransform* t = sidekick->GetAnimationActor()->GetLocalToParentTransform();
    return t != nullptr ? t->GetScale() : 1.0f;
  }

  ts::RobotFigures figures;
  std::unique_ptr<tsLevelCollision::LevelCollision> level;
  gxSceneNode scene;
  std::unique_ptr<gmWeaponSystem2> weapons;
  // Held by value and registered with the weapon system by address, so TearDown takes it out of
  // the system before that goes.
  gmWeaponManagerBase2 manager;
  CountingGun* gun = nullptr;
  std::unique_ptr<gmMorphonActor> robot;
  TestPlayer* player = nullptr;
  std::unique_ptr<gmSidekickActor> sidekick;
  std::unique_ptr<gmSidekickCreature> creature;
  std::vector<std::unique_ptr<Target>> targets;
};

TEST(SidekickData, TheHeadingSurvivesATinyHorizontalVelocity) {
  // The record needs no actor or creature for its velocity sums, so both are null here.
  gmSidekickData data(nullptr, nullptr, 0);
  // A 3-4-5 triangle: speed and horizontal speed are both 5, and the heading is atan2(4, 3), about
  // 0.927.
  data.SetVelocity(mlVector3D(3.0f, 4.0f, 0.0f));
  const float heading = std::atan2(4.0f, 3.0f);
  EXPECT_FLOAT_EQ(data.heading, heading);
  EXPECT_FLOAT_EQ(data.speed, 5.0f);
  EXPECT_FLOAT_EQ(data.horizontalSpeed, 5.0f);
  // Almost straight up. The speed and direction follow the new velocity, but 0.005 on both axes is
  // too little to take a heading from, so the old one stays and the figure does not spin.
  data.SetVelocity(mlVector3D(0.005f, 0.005f, 2.0f));
  EXPECT_FLOAT_EQ(data.heading, heading) << "both horizontal parts within 0.01";
  EXPECT_NEAR(data.velocityDirection.z, 2.0f / data.speed, 1e-6f);
  // One axis at -0.02 is enough: the heading becomes atan2(-0.02, 0), a quarter turn to the
  // negative side.
  data.SetVelocity(mlVector3D(0.0f, -0.02f, 0.0f));
  EXPECT_FLOAT_EQ(data.heading, std::atan2(-0.02f, 0.0f)) << "one part beyond it turns the heading";
  // A velocity of zero gives a direction of zero, not a division by a zero length.
  data.SetVelocity(mlVector3DZero);
  EXPECT_EQ(data.velocityDirection.MagnitudeSquared(), 0.0f);
  // Flattening drops z and works the speed out again: from the root of 14 (about 3.74) down to the
  // root of 5 (about 2.24).
  data.SetVelocity(mlVector3D(1.0f, 2.0f, 3.0f));
  data.FlattenVelocity();
  EXPECT_EQ(data.velocity.z, 0.0f);
  EXPECT_FLOAT_EQ(data.speed, std::sqrt(5.0f));
}

TEST_F(Sidekick, SetStateToTheCurrentStateRestartsNothingAndInitialiseLeavesIdle) {
  ASSERT_EQ(sidekick->GetCurrentState(), State::State_Idle);
  // One second of frames takes the idle timer from 5 to 4, so a restart would show as a jump back
  // to 5.
  Frames(30);
  const float timer = StateOf<gmSidekickStateIdle>(State::State_Idle).GetAnimTimer();
  EXPECT_NEAR(timer, 4.0f, 1e-3f);
  sidekick->SetState(State::State_Idle);
  EXPECT_FLOAT_EQ(StateOf<gmSidekickStateIdle>(State::State_Idle).GetAnimTimer(), timer) << "no restart";
  // Placed again while idle: Idle runs on; from another state: Idle afresh.
  sidekick->Uninitialise();
  sidekick->Initialise(sidekick->GetPosition(), mlQuaternionIdentity, creature.get());
  EXPECT_FLOAT_EQ(StateOf<gmSidekickStateIdle>(State::State_Idle).GetAnimTimer(), timer);
  // Leaving Idle stops it. The next Initialise has to leave Follow and enter Idle as a new state,
  // which sets the timer to its full 5 s.
  sidekick->SetState(State::State_Follow);
  EXPECT_FALSE(sidekick->GetState(State::State_Idle)->IsStarted());
  sidekick->Uninitialise();
  sidekick->Initialise(sidekick->GetPosition(), mlQuaternionIdentity, creature.get());
  EXPECT_EQ(sidekick->GetCurrentState(), State::State_Idle);
  EXPECT_FALSE(sidekick->GetState(State::State_Follow)->IsStarted());
  EXPECT_FLOAT_EQ(StateOf<gmSidekickStateIdle>(State::State_Idle).GetAnimTimer(), 5.0f);
  EXPECT_EQ(robot->GetSidekick(), sidekick.get()) << "the robot knows its sidekick";
  EXPECT_EQ(sidekick->GetWeapon(), gun) << "armed with the sidekick's gun";
  // Giving the gun back here is what lets the next Initialise take the same one, as the manager
  // holds a single gun.
  sidekick->Uninitialise();
  EXPECT_EQ(manager.GetFreeCount(), 1) << "the gun given back";
  sidekick->Initialise(sidekick->GetPosition(), mlQuaternionIdentity, creature.get());
}

TEST_F(Sidekick, WithoutAPlayerRobotOrACreatureInitialiseIsFatal) {
  sidekick->Uninitialise();
  // The death statement runs in a child process, so taking the robot from the player there does
  // not touch this process, and the Initialise at the end of the test still finds it.
  EXPECT_DEATH(
      {
        player->SetActor(nullptr);
        sidekick->Initialise(mlVector3DZero, mlQuaternionIdentity, creature.get());
      },
      "");
  // The player's creature is not a sidekick creature, so having some creature is not enough: it
  // must be of the right type.
  EXPECT_DEATH(sidekick->Initialise(mlVector3DZero, mlQuaternionIdentity, player), "");
  sidekick->Initialise(sidekick->GetPosition(), mlQuaternionIdentity, creature.get());
}

TEST_F(Sidekick, AnUnavailableSidekickIsHiddenAndFrozen) {
  sidekick->SetState(State::State_Follow);
  // 40 units away in Follow, the sidekick has every reason to run, so an unchanged x shows that
  // the unavailable sidekick is frozen and not merely content to stand.
  PlaceRobot(mlVector3D(40.0f, 0.0f, 0.0f));
  gmMetaGame::GetProgressData()->SetSidekickAvailable(false);
  const mlVector3D before = sidekick->GetPosition();
  Frames(10);
  EXPECT_FALSE(sidekick->IsAvailable());
  EXPECT_EQ(sidekick->GetAnimationActor()->GetFlags() & gmActorBase::c_traversalLive, 0u);
  EXPECT_EQ(sidekick->GetPosition().x, before.x);
  gmMetaGame::GetProgressData()->SetSidekickAvailable(true);
  // The state was kept while hidden: with no SetState in between, the same chase carries on
  // towards the robot.
  Frames(10);
  EXPECT_NE(sidekick->GetAnimationActor()->GetFlags() & gmActorBase::c_traversalLive, 0u);
  EXPECT_GT(sidekick->GetPosition().x, before.x);
  EXPECT_EQ(sidekick->GetEffectSwitcher()->GetEffect(), gmCreatureEffectSwitcher::c_effectNone);
}

// The robot's companion slots are sized by the ability factory when the robot is made. The stealth
// companion's record is held down to be on (activation type 0) while the test runs.
class SidekickStealth : public Sidekick {
 protected:
  // The factory and the changed record have to be in place before the base SetUp makes the robot,
  // whose slots are sized there.
  void SetUp() override {
    gmGizmiteFactory::Startup();
    // The record belongs to the shared static data, hence the cast to change it and the saved
    // value that TearDown writes back.
    record = const_cast<gmMetaGameGizmiteStaticData*>(
        gmMetaGame::GetStaticData()->GetGizmiteStaticData(gmGizmiteAbilityStealth::c_id));
    // A failed assert returns from SetUp before the base has run, so TearDown has to cope with a
    // null record as well as with null figures.
    ASSERT_NE(record, nullptr);
    savedActivationType = record->m_activationType;
    record->m_activationType = 0;
    Sidekick::SetUp();
  }
  void TearDown() override {
    // The reverse of SetUp: the robot and its abilities go first, then the record is restored, and
    // the factory goes last.
    Sidekick::TearDown();
    if (record != nullptr) record->m_activationType = savedActivationType;
    gmGizmiteFactory::Shutdown();
  }
  gmMetaGameGizmiteStaticData* record = nullptr;
  int savedActivationType = 0;
};

// The player's stealth companion, in whichever slot it rides, hides the sidekick in the frame it is switched on
// and shows it again in the frame it is let go; another companion held down changes nothing.
TEST_F(SidekickStealth, ItSwitchesToTheStealthEffectInTheSameFrameAsThePlayersStealth) {
  struct Case {
    const char* name;
    int slot;
    std::uint64_t id;
    int effectWhileHeld;
  };
  const Case cases[] = {
      {"stealth in slot 3", 3, gmGizmiteAbilityStealth::c_id, gmCreatureEffectSwitcher::c_effectStealth},
      {"stealth in slot 0", 0, gmGizmiteAbilityStealth::c_id, gmCreatureEffectSwitcher::c_effectStealth},
      {"the glide pack in slot 3", 3, gmMorphonGizmiteSlots::c_glideId, gmCreatureEffectSwitcher::c_effectNone},
  };
  gmMetaGameHeliantData* heliant = gmMetaGame::GetEpisodeData()->GetHeliantData();
  const unsigned short character = heliant->GetHeliant();
  heliant->SetHeliant(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Id 0 empties a slot. Clearing them all first keeps the companion of the previous case from
    // taking part in this one.
    for (int slot = 0; slot < gmMorphonGizmiteSlots::c_slotCount; ++slot) heliant->AttachGizmite(slot, 0);
    heliant->AttachGizmite(c.slot, c.id);
    // Builds the robot's abilities again from the slots just written. Without it the robot would
    // keep those of the previous case.
    robot->InitialiseGizmites();
    gmGizmiteAbility* ability = robot->GetGizmiteAbility(c.slot);
    ASSERT_NE(ability, nullptr);
    ASSERT_EQ(ability->GetMetaGameType(), c.id);
    // Riding in a slot is not enough: with the button up the effect stays off, so the change below
    // comes from holding it.
    Frames(2);
    EXPECT_EQ(sidekick->GetEffectSwitcher()->GetEffect(), gmCreatureEffectSwitcher::c_effectNone);
    // Held: the ability is on before the sidekick's update of that frame.
    ability->SetButtonDown(true);
    ability->Update(robot->GetMorphonData(), kDt);
    const bool stealth = c.id == gmGizmiteAbilityStealth::c_id;
    // Activation is checked for stealth alone. The glide pack case asks just that holding its
    // button leaves the sidekick visible.
    if (stealth) {
      ASSERT_TRUE(ability->GetActivated());
    }
    Frames(1);
    EXPECT_EQ(sidekick->GetEffectSwitcher()->GetEffect(), c.effectWhileHeld) << "the frame it is switched on";
    ability->SetButtonDown(false);
    ability->Update(robot->GetMorphonData(), kDt);
    if (stealth) {
      ASSERT_FALSE(ability->GetActivated());
    }
    Frames(1);
    EXPECT_EQ(sidekick->GetEffectSwitcher()->GetEffect(), gmCreatureEffectSwitcher::c_effectNone)
        << "the frame it is let go";
  }
  // The slots are in the metagame's shared data, so they are emptied again and the robot's
  // abilities rebuilt to match.
  for (int slot = 0; slot < gmMorphonGizmiteSlots::c_slotCount; ++slot) heliant->AttachGizmite(slot, 0);
  robot->InitialiseGizmites();
  // A character outside the table (none chosen yet) cannot be set back.
  if (character < gmMetaGameStaticData::c_heliantCount) heliant->SetHeliant(character);
}

TEST_F(Sidekick, IdleSwitchesToTheSecondIdleAfterFiveSecondsAndBackTwelveSecondsLater) {
  auto& idle = StateOf<gmSidekickStateIdle>(State::State_Idle);
  // Frames of 1/30 s until the idle playing is `b` (at most 600).
  auto until = [&](bool b) {
    int frames = 0;
    // The cap of 600 frames (20 s) ends the wait if the switch does not come; the expected count
    // then fails instead of the test hanging.
    while (idle.IsPlayingB() != b && frames < 600) {
      Frames(1);
      ++frames;
    }
    return frames;
  };
  // 5 s at 30 frames a second is 150 frames. One frame either way allows for the rounding of the
  // summed step.
  EXPECT_NEAR(until(true), 150, 1) << "5 s after entering Idle";
  EXPECT_FLOAT_EQ(idle.GetAnimTimer(), 12.0f);
  // "IDLETWO" plays once (1.5 s), then "IDLEONE" comes back with 12 s to its next switch.
  EXPECT_NEAR(until(false), 45, 2);
  // Still the full 12 s although 1.5 s have passed: the time the second idle plays does not count
  // against the next switch.
  EXPECT_FLOAT_EQ(idle.GetAnimTimer(), 12.0f);
  EXPECT_NEAR(until(true), 360, 1) << "12 s after the first idle started again";
}

TEST_F(Sidekick, IdleStaysAtFifteenUnitsAndFollowsBeyondAfterSixTenths) {
  struct Case {
    float distance;
    int framesToFollow;
  };
  // d² = 225 exactly stays; farther, 0.6 s (18 frames) away.
  for (const Case c : {Case{15.0f, -1}, Case{15.01f, 18}}) {
    SCOPED_TRACE(c.distance);
    // SetState to the current state restarts nothing, so the way round through Teleport is what
    // gives each case a fresh Idle. The positions are set afterwards because Teleport may have
    // moved the sidekick.
    sidekick->SetState(State::State_Teleport);
    sidekick->SetState(State::State_Idle);
    sidekick->SetPosition(mlVector3DZero);
    PlaceRobot(mlVector3D(c.distance * 0.6f, c.distance * 0.8f, 0.0f));
    EXPECT_EQ(UntilStateChanges(60), c.framesToFollow);
  }
  EXPECT_EQ(sidekick->GetCurrentState(), State::State_Follow);
}

TEST_F(Sidekick, ItShootsOnlyForAFreshAttackRecordWithATarget) {
  // The time that attack records are compared with. Frames does not move it; it advances when the
  // test ticks it, which lets a record be made exactly as old as a case needs.
  gmGameTime clock;
  clock.SetTickDuration(kDt);
  sidekick->SetPosition(mlVector3D(2.0f, 0.0f, 0.0f));
  AddTarget(mlVector3D(30.0f, 0.0f, 2.0f));
  gmMorphonCreature::AttackHistory& attack = *player->GetAttackHistory(0);
  attack.time = 0.0f;
  Frames(5);
  EXPECT_EQ(sidekick->GetCurrentState(), State::State_Idle) << "before the first attack record";
  // 90 ticks make 3 s, so the next two records, at 1.0 and 2.5, are 2 s and 0.5 s old: the first
  // is stale and the second is answered.
  for (int i = 0; i < 90; ++i) clock.Tick();
  attack.time = clock.Get(0.0f) - 2.0f;
  Frames(5);
  EXPECT_EQ(sidekick->GetCurrentState(), State::State_Idle) << "a record 2 s old";
  attack.time = clock.Get(0.0f) - 0.5f;
  Frames(1);
  EXPECT_EQ(sidekick->GetCurrentState(), State::State_Shoot);
  // Idle notes when it reacted. That is how the same record, older than the note, is not answered
  // a second time.
  EXPECT_FLOAT_EQ(StateOf<gmSidekickStateIdle>(State::State_Idle).GetLastReactionTime(), clock.Get(0.0f));
  sidekick->SetState(State::State_Idle);
  Frames(5);
  EXPECT_EQ(sidekick->GetCurrentState(), State::State_Idle) << "the same record answered once";
  // Facing the target, the burst fires and ends in Idle.
  clock.Tick();
  // One tick on, the record is newer than the last reaction and counts as a fresh attack.
  attack.time = clock.Get(0.0f);
  Frames(1);
  ASSERT_EQ(sidekick->GetCurrentState(), State::State_Shoot);
  const int ended = UntilStateChanges(300);
  EXPECT_GT(ended, 0);
  // How long the burst lasts depends on the random draw, so the test holds it to its range of one
  // to six shots.
  EXPECT_GE(gun->shots, 1);
  EXPECT_LE(gun->shots, 6);
  const mlVector3D forward = sidekick->GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
  EXPECT_GT(forward.x, 0.99f) << "turned to the target";
}

TEST_F(Sidekick, ShootEndsForKBelowTheShotsFired) {
  // k = (u × 5) / 65536 from the seeded generator: with 4 shots fired the burst ends for k 0 to 3.
  sidekick->SetPosition(mlVector3D(2.0f, 0.0f, 0.0f));
  AddTarget(mlVector3D(30.0f, 0.0f, 2.0f));
  int ended = 0;
  int kept = 0;
  for (int trial = 0; trial < 200; ++trial) {
    // Each trial enters Shoot afresh from Idle, which is why the loop ends by going back to Idle
    // whatever the draw decided.
    sidekick->SetState(State::State_Shoot);
    auto& shoot = StateOf<gmSidekickStateShoot>(State::State_Shoot);
    Frames(1);  // the pose blends in
    shoot.SetShotsFired(4);
    // Steps the seed the way the generator will, without touching it. It must be read after the
    // first frame and right before the next, with no draw in between, or the forecast would be for
    // the wrong number.
    const std::uint32_t next = g_seed * 1664525u + 1013904223u;
    // The top 16 bits are scaled to 0 to 4. A top half of 32768 gives 163840 / 65536 = 2 and ends
    // the burst; 4 needs a top half of 52429 or more, about one draw in five.
    const unsigned int k = ((next >> 16) * 5u) / 65536u;
    Frames(1);
    const bool end = sidekick->GetCurrentState() == State::State_Idle;
    EXPECT_EQ(end, k < 4u) << "k " << k;
    (end ? ended : kept) += 1;
    sidekick->SetState(State::State_Idle);
  }
  EXPECT_GT(ended, kept) << "four in five";
  EXPECT_GT(kept, 0);
}

TEST_F(Sidekick, CrazyShootFiresSixAndOnlyZapkinHops) {
  sidekick->SetPosition(mlVector3D(2.0f, 0.0f, 0.0f));
  AddTarget(mlVector3D(30.0f, 0.0f, 2.0f));
  sidekick->SetState(State::State_CrazyShoot);
  const float z = sidekick->GetPosition().z;
  ASSERT_GT(UntilStateChanges(600), 0);
  EXPECT_EQ(sidekick->GetCurrentState(), State::State_Idle);
  EXPECT_EQ(gun->shots, 6);
  // Compared exactly, as z must not have been touched at all over the burst.
  EXPECT_EQ(sidekick->GetPosition().z, z) << "Tinderlet does not hop";
  struct Case {
    unsigned short id;
    float p;
    bool hops;
  };
  // The pairs sit on either side of the hop's start (0.43 and 0.44) and of its end (0.79 and 0.8).
  // Characters 0 and 2 stay down at 0.6, in the middle of that range.
  for (const Case c : {Case{1, 0.43f, false}, Case{1, 0.44f, true}, Case{1, 0.79f, true}, Case{1, 0.8f, false},
                       Case{0, 0.6f, false}, Case{2, 0.6f, false}}) {
    EXPECT_EQ(gmSidekickStateCrazyShoot::HopHeight(c.id, c.p) > 0.0f, c.hops) << c.id << " " << c.p;
  }
  EXPECT_NEAR(gmSidekickStateCrazyShoot::HopHeight(1, 0.473f), 0.4f, 1e-3f);
}

TEST_F(Sidekick, AJumpRecordTakesItToTheTakeOffPointWhereItJumpsAndUsesTheRecordUp) {
  gmMorphonData& data = robot->GetMorphonData();
  gmMorphonData::JumpInfo jump;
  jump.valid = true;
  // The take-off point is 3 units from the sidekick, and the robot is put only 7 units away,
  // within the range where Idle would stay. The jump record is therefore the one reason to set
  // off.
  jump.position = mlVector3D(8.0f, 5.0f, 0.0f);
  jump.velocity = mlVector3D(6.0f, 0.0f, 15.0f);
  data.RegisterJump(jump);
  PlaceRobot(mlVector3D(12.0f, 5.0f, 0.0f));
  Frames(1);
  EXPECT_EQ(sidekick->GetCurrentState(), State::State_Follow);
  ASSERT_GT(UntilStateChanges(120), 0);
  EXPECT_EQ(sidekick->GetCurrentState(), State::State_Jump);
  EXPECT_NEAR((sidekick->GetPosition() - jump.position).Magnitude(), 1.0f, 0.8f);
  EXPECT_FALSE(data.jumps[0].valid) << "the record used up";
  // The read index has moved past the record, so the same jump is not taken again.
  EXPECT_EQ(data.jumpReadIndex, 1);
  // Up and over: Fall 0.3 s after the top of the arc, then down onto the floor in Idle.
  auto& arc = StateOf<gmSidekickStateJump>(State::State_Jump);
  int frames = 0;
  float apex = -1.0f;
  // Despite its name this keeps the highest z seen, which shows further down that the jump rose
  // more than 1 unit.
  float lastZ = sidekick->GetPosition().z;
  while (sidekick->GetCurrentState() == State::State_Jump && frames < 200) {
    Frames(1);
    ++frames;
    // The first frame with a downward velocity is taken as the top of the arc, and the start of
    // Fall is measured from it.
    if (apex < 0.0f && sidekick->GetData().velocity.z < 0.0f) apex = frames * kDt;
    lastZ = std::max(lastZ, sidekick->GetPosition().z);
  }
  EXPECT_EQ(sidekick->GetCurrentState(), State::State_Fall);
  EXPECT_NEAR(frames * kDt - apex, 0.3f, 2.0f * kDt);
  EXPECT_GT(lastZ, 1.0f);
  (void)arc;
  ASSERT_GT(UntilStateChanges(200), 0);
  EXPECT_EQ(sidekick->GetCurrentState(), State::State_Idle);
  EXPECT_NEAR(sidekick->GetPosition().z, 0.0f, 0.02f) << "on the floor";
}

TEST_F(Sidekick, FollowRunsBesideThePlayerAndTeleportsWhenFarOrStuck) {
  // The goal: 10 ahead of the player, 4 to its right; reached within 4, Idle.
  sidekick->SetState(State::State_Follow);
  // A quarter turn about z makes the player face +y. 10 ahead is then (30, 10), and 4 to its
  // right, towards +x, gives the goal (34, 10) checked below.
  PlaceRobot(mlVector3D(30.0f, 0.0f, 0.0f), mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707964f));
  ASSERT_GT(UntilStateChanges(200), 0);
  EXPECT_EQ(sidekick->GetCurrentState(), State::State_Idle);
  EXPECT_LT((sidekick->GetPosition() - mlVector3D(34.0f, 10.0f, 0.0f)).Magnitude(), 4.5f);
  // Beyond 400: 4 units from the player on its side, in Idle.
  sidekick->SetState(State::State_Follow);
  // 410 units apart, just past the 400 at which running gives way to the teleport.
  sidekick->SetPosition(mlVector3D(-30.0f, 0.0f, 0.0f));
  PlaceRobot(mlVector3D(380.0f, 0.0f, 0.0f));
  // One frame for Follow to give up and one for Teleport to place the sidekick and go to Idle. It
  // lands at 380 - 4 = 376.
  Frames(2);
  EXPECT_EQ(sidekick->GetCurrentState(), State::State_Idle);
  EXPECT_NEAR(sidekick->GetPosition().x, 376.0f, 1e-3f);
  EXPECT_NEAR(sidekick->GetPosition().z, 0.0f, 0.02f);
  // Held in place (a wall, say): after 5 s of moving less than sqrt(0.5), the teleport.
  PlaceRobot(mlVector3D(376.0f + 30.0f, 0.0f, 0.0f));
  sidekick->SetState(State::State_Follow);
  const mlVector3D held = sidekick->GetPosition();
  int frames = 0;
  while (sidekick->GetCurrentState() == State::State_Follow && frames < 200) {
    Frames(1);
    // Overwrites whatever distance Follow covered. The crawl reaches 0.004 x 150 = 0.6 units in 5
    // s, below the root of 0.5 (about 0.71), so moving a little does not count as getting on.
    sidekick->SetPosition(held + mlVector3D(0.004f * frames, 0.0f, 0.0f));
    ++frames;
  }
  EXPECT_NEAR(frames, 150, 1) << "a crawl of 0.6 units in 5 s";
  EXPECT_EQ(sidekick->GetCurrentState(), State::State_Teleport);
  Frames(1);
  EXPECT_EQ(sidekick->GetCurrentState(), State::State_Idle);
  // Teleport lasts a single frame and again leaves the sidekick 4 units short of the player.
  EXPECT_NEAR(sidekick->GetPosition().x, 406.0f - 4.0f, 1e-3f);
}

// Adds the game, whose pending time scales the link states write and these tests read.
class SidekickLink : public Sidekick {
 protected:
  void SetUp() override {
    Sidekick::SetUp();
    // A skip in the base SetUp returns from that function alone, so it has to be asked about here
    // before going on.
    if (IsSkipped()) return;
    game = std::make_unique<gmGame>();
  }
  void TearDown() override {
    game.reset();
    utLocalisation::SetHalfFrameRate(false);
    Sidekick::TearDown();
  }
  std::unique_ptr<gmGame> game;
};

TEST_F(SidekickLink, TheLinkFreezesTheWorldThenRunsItAtThreeTenthsOfThePlayer) {
  sidekick->SetPosition(mlVector3D(1.8f, 2.4f, 0.0f));  // 3 units away
  sidekick->SetState(State::State_IntoFusebond);
  ASSERT_EQ(sidekick->GetCurrentState(), State::State_IntoFusebond);
  auto& into = StateOf<gmSidekickStateIntoFusebond>(State::State_IntoFusebond);
  // 3 units is the length of (1.8, 2.4).
  EXPECT_NEAR((into.GetStartPosition() - mlVector3D(1.8f, 2.4f, 0.0f)).Magnitude(), 0.0f, 1e-4f)
      << "from 3 units the fly-in starts in place";
  EXPECT_TRUE(gmMetaGame::GetEpisodeData()->GetHeliantData()->IsSidekickConnected());
  EXPECT_FLOAT_EQ(gmFullScreenEffectsManager::GetFilter(gmFullScreenEffectsManager::c_cutSceneFilter)->GetTargetLevel(), 1.0f);
  // 60 frames of 1/30 s make the 2 s of the fly-in.
  const int frames = UntilStateChanges(100);
  EXPECT_NEAR(frames, 60, 1);
  EXPECT_EQ(sidekick->GetCurrentState(), State::State_Fusebond);
  EXPECT_FLOAT_EQ(Scale(), 0.5f) << "Tinderlet docks at half size";
  // Docked on the robot's connection point.
  mlVector3D connection;
  mlQuaternion rotation;
  robot->GetSidekickConnection(connection, rotation);
  // The frame after docking puts the sidekick on the connection point, which is why the position
  // is compared after it and not at the change of state.
  Frames(1);
  EXPECT_NEAR((sidekick->GetPosition() - connection).Magnitude(), 0.0f, 1e-4f);
  // With the frame above, 13 frames have run since docking, just past the 0.4 s (12 frames) in
  // which the time scales come back.
  Frames(12);
  EXPECT_FLOAT_EQ(game->GetPendingViewTimeScale(), 1.0f) << "the player at full speed";
  EXPECT_FLOAT_EQ(game->GetPendingSimulationTimeScale(), 0.3f) << "the world at 0.3 of it";
  // Square again (the robot's link handling): back to Follow, scales 1, disconnected, own size.
  sidekick->SetState(State::State_Follow);
  EXPECT_FALSE(gmMetaGame::GetEpisodeData()->GetHeliantData()->IsSidekickConnected());
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_EQ(game->GetPendingViewTimeScale(), 1.0f);
  EXPECT_EQ(game->GetPendingSimulationTimeScale(), 1.0f);
}

TEST_F(SidekickLink, TheWorldStopsInFourTenthsOfLinkTimeAndSettlesAtThreeTenthsOfThePlayer) {
  sidekick->SetPosition(mlVector3D(2.0f, 0.0f, 0.0f));
  sidekick->SetState(State::State_IntoFusebond);
  // Frame n of the fly-in asks for 1 - t / 0.4 with t = n / 30 before its step.
  float t = 0.0f;
  for (int frame = 0; frame < 70 && sidekick->GetCurrentState() == State::State_IntoFusebond; ++frame) {
    SCOPED_TRACE(frame);
    sidekick->SidekickUpdate(kDt);
    // Expected from the time before the step: frame 0 asks for full speed, frame 6 (0.2 s) for
    // 0.5, and from frame 12 on both scales are 0.
    const float w = t < 0.4f ? 1.0f - t / 0.4f : 0.0f;
    EXPECT_NEAR(game->GetPendingViewTimeScale(), w, 1e-4f);
    EXPECT_NEAR(game->GetPendingSimulationTimeScale(), w, 1e-4f);
    // Advanced after the checks and summed frame by frame, so it keeps to the time the fly-in had
    // when it asked for its scale.
    t += kDt;
  }
  ASSERT_EQ(sidekick->GetCurrentState(), State::State_Fusebond);
  EXPECT_EQ(game->GetPendingViewTimeScale(), 0.0f) << "docking stops both";
  for (int frame = 1; frame <= 20; ++frame) {
    SCOPED_TRACE(frame);
    sidekick->SidekickUpdate(kDt);
    // Once docked, the time counts after the step, so the first frame already asks for more than
    // 0. At frame 6 (0.2 s) the player runs at 0.5 and the world at 0.15.
    const float t = frame * kDt;
    const float w = t < 0.4f ? t / 0.4f : 1.0f;
    EXPECT_NEAR(game->GetPendingViewTimeScale(), w, 1e-4f);
    EXPECT_NEAR(game->GetPendingSimulationTimeScale(), 0.3f * w, 1e-4f);
  }
  // The connection lost (the juice ran out): Follow (and, up on the robot's back, at once Fall), scales 1.
  gmMetaGame::GetEpisodeData()->GetHeliantData()->DisconnectSidekick();
  Frames(1);
  EXPECT_EQ(sidekick->GetCurrentState(), State::State_Fall);
  EXPECT_EQ(game->GetPendingViewTimeScale(), 1.0f);
  EXPECT_EQ(game->GetPendingSimulationTimeScale(), 1.0f);
}

TEST_F(SidekickLink, ARefusedConnectionGoesBackToFollow) {
  gmMetaGame::GetProgressData()->SetSidekickAvailable(false);
  // The refusal shows at once: SetState itself ends in Follow, with no frame run, and the second
  // call shows that Fusebond cannot be entered without a connection either.
  sidekick->SetState(State::State_IntoFusebond);
  EXPECT_EQ(sidekick->GetCurrentState(), State::State_Follow);
  sidekick->SetState(State::State_Fusebond);
  EXPECT_EQ(sidekick->GetCurrentState(), State::State_Follow);
  EXPECT_EQ(game->GetPendingSimulationTimeScale(), 1.0f);
}

TEST_F(SidekickLink, LeavingEarlyPutsBothScalesAndTheSizeBack) {
  sidekick->SetPosition(mlVector3D(3.0f, 4.0f, 0.0f));  // 5 units: starts 10 units out
  sidekick->SetState(State::State_IntoFusebond);
  auto& into = StateOf<gmSidekickStateIntoFusebond>(State::State_IntoFusebond);
  // The start lies on the line from the robot through the sidekick, pushed out from (3, 4) to (6,
  // 8), which is 10 units.
  EXPECT_NEAR(into.GetStartPosition().x, 6.0f, 1e-4f);
  EXPECT_NEAR(into.GetStartPosition().y, 8.0f, 1e-4f);
  // 20 frames are two thirds of a second of the 2 s fly-in: far enough for the size to have begun
  // to shrink, and well before docking.
  Frames(20);
  EXPECT_LT(Scale(), 1.0f);
  sidekick->SetState(State::State_Follow);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(gmMetaGame::GetEpisodeData()->GetHeliantData()->IsSidekickConnected());
  // The cut-scene filter, raised when the link starts, is told to fade again, and no camera
  // release is left waiting.
  EXPECT_FLOAT_EQ(gmFullScreenEffectsManager::GetFilter(gmFullScreenEffectsManager::c_cutSceneFilter)->GetTargetLevel(), 0.0f);
  EXPECT_FALSE(into.IsCameraReleasePending());
  EXPECT_EQ(game->GetPendingViewTimeScale(), 1.0f);
  EXPECT_EQ(game->GetPendingSimulationTimeScale(), 1.0f);
}

}  // namespace sidekickTest
