// The robot's actor hit, ramming and meeting walls, on the sample robot with a ragdoll manager of the test's
// own (two ragdolls, or none); its companions' pulses and the Fusebond link with a sidekick that is not placed
// in the level; the creature's drain of the companions' charge.
#include "animation/AN_AnimationManager.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionModelBox.h"
#include "game/actors/actors/GM_ActorJetBike.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/player/sidekick/GM_SidekickActor.h"
#include "game/environment/weather/GM_FullScreenEffectsManager.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/effects/GM_MorphonMotionShaderAimTorso.h"
#include "game/player/states/GM_MorphonState.h"
#include "game/player/states/GM_MorphonStateMachine.h"
#include "game/player/GM_MorphonInput.h"
#include "game/player/states/GM_MorphonActorStateHost.h"
#include "game/player/states/GM_MorphonStateRagdoll.h"
#include "game/player/GM_PlayerManager.h"
#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"
#include "game/weapons/GM_CollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"
#include "game/weapons/ragdoll/GM_RagDoll.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/game/player/TS_AxisInput.h"
#include "tests/support/TS_RobotFigures.h"

#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundNode.h"
#include "sound/game/GM_SoundSystem3.h"
#include "tests/sound/TS_SoundGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace actorDamageTest {

using Pad = tsPlayer::CommandInput;

// Builds the sample robot with its creature, ragdoll manager and pad, and records the game calls
// it makes. The manager is left unstarted, so a test without AddRagdolls has no ragdoll to lend.
// The episode data and the managers started here are shared by the whole game, so TearDown has to
// restore whatever a test may have changed in them.
class Robot : public ::testing::Test {
 protected:
  void SetUp() override {
    gmFullScreenEffectsManager::Startup();
    anAnimationManager::Startup(500, 50, 50);
    // The skip leaves SetUp before the robot exists, and TearDown still runs afterwards.
    if (!figures.Load()) GTEST_SKIP() << "no source folder";
    manager = std::make_unique<gmRagDollManager>();
    robot = std::make_unique<gmMorphonActor>(0);
    creature = std::make_unique<gmMorphonCreature>(0, scene, 0, mlVector3DZero, 0.0f, 1.0f);
    robot->Initialise(mlVector3DZero, mlQuaternionIdentity, creature.get());
    robot->GetMorphonData().input = &pad;
    gmCallRecord::SetRecord(&record);
  }
  void TearDown() override {
    gmCallRecord::SetRecord(nullptr);
    // The pointer is null when SetUp was skipped. The robot is uninitialised and destroyed before
    // its creature, because Initialise gave it a pointer to that creature.
    if (robot != nullptr) robot->Uninitialise();
    robot.reset();
    creature.reset();
    manager.reset();
    figures.Release();
    anAnimationManager::Shutdown();
    gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
    // Mission status and health live in the episode data and would carry over into the next test.
    // Raising the health by its maximum refills it even after a test has drained it to nothing.
    episode->SetMissionStatus(0);
    gmMetaGameHeliantData* character = episode->GetHeliantData();
    character->IncrementVitrionLevel(character->GetVitrionMaximum());
    gmFullScreenEffectsManager::Shutdown();
    gmCutSceneSystem::SetCutSceneActive(false);
  }
  // The manager hands out the player's one ragdoll once it has started; before, none is to be had.
  void AddRagdolls(int count) {
    // Only zero or more than zero matters: 1 and 2 both just start the manager.
    if (count > 0) manager->Startup();
  }
  gmRagDoll* Ragdoll() const { return robot->GetRagdollController()->GetRagDoll(); }
  bool Noted(const std::string& call) const { return std::find(record.begin(), record.end(), call) != record.end(); }
  // The defaults describe a hit one unit above the origin, travelling along x, with no weapon and
  // no force. Tests state only what differs.
  static gmDamageDetails Hit(int type, float amount, int weapon = -1, float force = 0.0f,
                             const mlVector3D& direction = mlVector3D(1.0f, 0.0f, 0.0f)) {
    gmDamageDetails damage;
    damage.hitType = type;
    damage.amount = amount;
    damage.weaponType = weapon;
    damage.pushStrength = force;
    damage.direction = direction;
    damage.position = mlVector3D(0.0f, 0.0f, 1.0f);
    return damage;
  }

  ts::RobotFigures figures;
  gxSceneNode scene;
  std::unique_ptr<gmRagDollManager> manager;
  std::unique_ptr<gmMorphonCreature> creature;
  std::unique_ptr<gmMorphonActor> robot;
  Pad pad;
  std::vector<std::string> record;
};

// A flinch blocks movement input for 0.3 seconds, and being thrown means state 10, the ragdoll. A
// plain hit needs more than 5 to cause a flinch, while a sword hit of 5 is enough. A knock-down
// weapon throws the robot if a ragdoll is free and otherwise makes it flinch. Without health any
// hit throws, but with no ragdoll free nothing happens beyond the flash. A negative amount still
// throws, yet gives no flash.
TEST_F(Robot, LightHitsFlinchOrNotAndHeavyOnesThrowItWhenARagdollIsFree) {
  struct Case {
    const char* name;
    int ragdolls;
    bool dead;
    gmDamageDetails hit;
    bool flinch;
    bool thrown;
    float flash;
  };
  const Case cases[] = {
      {"plain hit of nothing", 2, false, Hit(0x8, 0.0f), false, false, 0.0f},
      {"plain hit below the reaction", 2, false, Hit(0x8, 5.0f), false, false, 1.0f},
      {"plain hit above the reaction", 2, false, Hit(0x8, 20.0f), true, false, 1.0f},
      {"sword hit below the reaction", 2, false, Hit(0x2, 5.0f), true, false, 1.0f},
      {"rocket", 2, false, Hit(0x10, 20.0f, 6), false, true, 2.0f},
      {"rocket, no ragdoll free", 0, false, Hit(0x10, 20.0f, 6), true, false, 2.0f},
      {"machine gun, not a knock-down weapon", 2, false, Hit(0x10, 20.0f, 4), true, false, 2.0f},
      {"at no health", 2, true, Hit(0x8, 1.0f), false, true, 1.0f},
      {"at no health, no ragdoll free", 0, true, Hit(0x8, 1.0f), false, false, 1.0f},
      {"negative amount", 2, false, Hit(0x10, -5.0f, 6), false, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds the whole fixture for each row. A started ragdoll manager, drained health, the
    // flash or the movement block left by one hit would otherwise change the next result.
    TearDown();
    SetUp();
    record.clear();
    AddRagdolls(c.ragdolls);
    gmMetaGameHeliantData* character = gmMetaGame::GetEpisodeData()->GetHeliantData();
    // Taking off the maximum brings the health to nothing whatever it was before.
    if (c.dead) character->DecrementVitrionLevel(character->GetVitrionMaximum());
    robot->TakeDamage(c.hit);
    const gmMorphonData& data = robot->GetMorphonData();
    EXPECT_FLOAT_EQ(data.moveInputBlockTimer, c.flinch ? 0.3f : 0.0f);
    EXPECT_EQ(robot->GetCurrentStateIndex(), c.thrown ? 10 : 0);
    EXPECT_FLOAT_EQ(data.damageFlash, c.flash);
  }
}

// The hit sounds are heard through the game's sound layer over the fake driver: each hit that costs health
// gives a positional voice the impact sound at the hit; a hit of nothing, or one of another kind, is silent.
TEST_F(Robot, HitsThatCostHealthPlayTheImpactSoundWhereTheyLand) {
  tsSoundGame sounds;
  sounds.Start(tsSoundListFile({{"Player_Impact_Weapon", 10.0f, 1.0f, 1.0f, 1.0f, 2, {"Impact"}}}));
  ASSERT_NE(gmOneShotSoundPlayer::Instance(), nullptr);
  const gmSoundID impact = gmSoundList::GetSoundIDFromStringNoFatalError(qorString("Player_Impact_Weapon"));
  // An ID of 0 means the name was not found. The count below would then match no playing node and
  // blame the hits.
  ASSERT_NE(impact, 0);
  // Counts the positional voices that hold the impact sound at this moment, not the plays so far.
  // A node counts only with a nonzero unique ID as well, so a sound ID alone is not taken for a
  // playing voice.
  const auto played = [&] {
    int count = 0;
    for (int i = 0; i < gmOneShotSoundPlayer::kPositionalNodeCount; ++i) {
      const gmSoundNode& node = gmOneShotSoundPlayer::GetNode(i);
      if (node.GetSoundID() == impact && node.GetUniqueID() != 0) ++count;
    }
    return count;
  };
  struct Case {
    const char* name;
    gmDamageDetails hit;
    int sounds;
  };
  // With no ragdoll to be had, none of the hits can throw the robot, so it stays on its feet for
  // the whole table.
  AddRagdolls(0);
  const Case cases[] = {
      {"plain hit", Hit(0x8, 5.0f), 1},
      {"plain hit of nothing", Hit(0x8, 0.0f), 0},
      {"sword hit", Hit(0x2, 5.0f), 1},
      {"machine gun", Hit(0x10, 5.0f, 4), 1},
      {"shock, no hit sound", Hit(0x100, 5.0f), 0},
  };
  // All the hits fall within one sound frame. The difference in voices before and after each hit
  // is therefore that hit's own sound.
  gmSoundSystem3::BeginFrame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = played();
    robot->TakeDamage(c.hit);
    EXPECT_EQ(played() - before, c.sounds);
  }
  gmSoundSystem3::EndFrame();
}

// Forces below a floor are raised to it: 1500 for the heavy hit with weapon 9 and 2000 for the one
// with weapon 4, while 3000 stays as it is. These pushes follow the hit's direction, downward part
// included. The weapons of type 0x10 drop the downward part, and some add a lift so that the robot
// is thrown up and not pressed into the floor.
TEST_F(Robot, APushSuitsTheWeaponAndHasAFloor) {
  AddRagdolls(2);
  // The direction has length 1, since 0.36 + 0.64 = 1, so a push along it has exactly the
  // magnitude of its force.
  const mlVector3D down(0.6f, 0.0f, -0.8f);
  struct Case {
    const char* name;
    gmDamageDetails hit;
    const char* kind;
    mlVector3D push;
  };
  // These bring a level unit vector with a lift of 0.4 or 0.2 back to length 1. With 0.4 the
  // factor is about 0.928, so a push of 2500 becomes about 2321 forward and 928 up. With 0.2 it is
  // about 0.981, which gives 2451 and 490.
  const float n = 1.0f / std::sqrt(1.0f + 0.16f);
  const float m = 1.0f / std::sqrt(1.0f + 0.04f);
  const Case cases[] = {
      {"heavy hit, weak", Hit(0x4, 10.0f, 9, 100.0f, down), "point", down * 1500.0f},
      {"heavy machine-gun hit", Hit(0x4, 10.0f, 4, 100.0f, down), "point", down * 2000.0f},
      {"heavy hit, strong", Hit(0x4, 10.0f, 9, 3000.0f, down), "point", down * 3000.0f},
      {"plasma cannon", Hit(0x10, 10.0f, 47, 0.0f, down), "point", mlVector3D(n * 2500.0f, 0.0f, 0.4f * n * 2500.0f)},
      {"mortar", Hit(0x10, 10.0f, 40, 0.0f, down), "explosion", mlVector3D(0.0f, 0.0f, 1.0f)},
      {"cannon, no force", Hit(0x10, 10.0f, 17, 0.0f, down), "point", mlVector3D(m * 2500.0f, 0.0f, 0.2f * m * 2500.0f)},
      {"cannon, some force", Hit(0x10, 10.0f, 17, 100.0f, down), "point", mlVector3D(0.6f * 2500.0f, 0.0f, 0.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Leaving state 10 gives the ragdoll back. Without this the next hit would find none free and
    // could not throw the robot.
    robot->SetState(0);
    robot->TakeDamage(c.hit);
    ASSERT_EQ(robot->GetCurrentStateIndex(), 10);
    ASSERT_NE(Ragdoll(), nullptr);
    // A point push lands on joints 12, 9, 7 and 6 alone; a blast below the hit reaches every joint, 2400
    // over its distance (at least 1).
    const gmRagDoll& body = *Ragdoll();
    if (std::string(c.kind) == "point") {
      for (int joint : {12, 9, 7, 6}) {
        EXPECT_NEAR(body.m_particles[joint].m_force.x, c.push.x, 0.5f) << joint;
        EXPECT_NEAR(body.m_particles[joint].m_force.z, c.push.z, 0.5f) << joint;
      }
      // Joint 0 is not among the pushed four, so its force has to be exactly zero and not merely
      // small.
      EXPECT_EQ(body.m_particles[0].m_force.MagnitudeSquared(), 0.0f);
    } else {
      // The centre lies a tenth of the collision radius below the hit, which gives the blast its
      // upward part. The distance is held to at least 1 so that a joint close to the centre does
      // not get an unbounded force. Force times distance is then 2400 for every joint, for example
      // 1200 at a distance of 2.
      const mlVector3D centre = c.hit.position - mlVector3D(0.0f, 0.0f, 0.1f * robot->GetCollisionRadius());
      for (int joint = 0; joint < body.GetJointCount(); ++joint) {
        const float r = std::max(1.0f, (body.GetJointPosition(joint) - centre).Magnitude());
        EXPECT_NEAR(body.m_particles[joint].m_force.Magnitude() * r, 2400.0f, 0.5f) << joint;
      }
    }
    robot->SetState(0);
  }
}

// A hit while ragdolled pushes again only while the player's pool has a ragdoll free, and its one ragdoll is
// the robot's: no later hit pushes, weapon or not.
TEST_F(Robot, WhileRagdolledLaterHitsDoNotPushTheLentRagdoll) {
  AddRagdolls(1);
  robot->TakeDamage(Hit(0x10, 10.0f, 17, 3000.0f));
  ASSERT_EQ(robot->GetCurrentStateIndex(), 10);
  ASSERT_NE(Ragdoll(), nullptr);
  EXPECT_FALSE(manager->IsRagDollAvailable(0));
  // A copy, not a reference, so that later hits cannot change the value they are compared with.
  const mlVector3D pushed = Ragdoll()->m_particles[12].m_force;
  for (int type : {0x4000, 0x8000, 0x10000, 0x8}) robot->TakeDamage(Hit(type, 30.0f, 67, 500.0f));
  EXPECT_EQ(Ragdoll()->m_particles[12].m_force.x, pushed.x);
  EXPECT_EQ(Ragdoll()->m_particles[12].m_force.z, pushed.z);
  EXPECT_EQ(robot->GetCurrentStateIndex(), 10);
}

TEST_F(Robot, InTheLookStateAHitFlashesTheScreenRed) {
  robot->SetState(9);
  // The hit of nothing comes first, while the filter is still clear. After the real hit the level
  // is 1 and would hide a wrong flash.
  robot->TakeDamage(Hit(0x8, 0.0f));
  const gmLensFilter& filter = *gmFullScreenEffectsManager::GetFilter(gmFullScreenEffectsManager::c_firstPersonDamage);
  EXPECT_EQ(filter.GetLevel(), 0.0f) << "nothing for nothing";
  robot->TakeDamage(Hit(0x8, 1.0f));
  EXPECT_FLOAT_EQ(filter.GetLevel(), 1.0f);
  EXPECT_FLOAT_EQ(filter.GetTargetLevel(), 0.0f);
  EXPECT_FLOAT_EQ(filter.GetFadeTime(), 1.0f) << "down to nothing over a second";
  EXPECT_FLOAT_EQ(filter.GetColor().r, 0.8f);
  EXPECT_EQ(filter.GetDisplayListIndex(), 24);
}

// The death sequence's tint: the death colour in display list 24, and a
// level that creeps up frame by frame at the game's 30 frames a second, never past full strength, close to it
// within four seconds; getting up takes it away within half a second.
TEST_F(Robot, TheDeathTintCreepsInWithoutPassingFullStrengthAndGettingUpTakesItAway) {
  gmLensFilter& filter = *gmFullScreenEffectsManager::GetFilter(gmFullScreenEffectsManager::c_deathSequencePlayer);
  gmMorphonActorStateHost host(*robot);
  host.BeginDeathSequenceScreen();
  EXPECT_EQ(filter.GetColor(), g_gmDeathSequenceBackgroundFilterColor);
  EXPECT_EQ(filter.GetDisplayListIndex(), 24);
  EXPECT_FLOAT_EQ(filter.GetTargetLevel(), 1.0f);
  constexpr float kFrame = 1.0f / 30.0f;
  float previous = filter.GetLevel();
  float atOneSecond = 0.0f;
  for (int frame = 1; frame <= 120; ++frame) {
    filter.UpdateStep(kFrame);
    ASSERT_GE(filter.GetLevel(), previous) << "frame " << frame;
    ASSERT_LE(filter.GetLevel(), 1.0f) << "frame " << frame;
    if (frame == 1) EXPECT_LT(filter.GetLevel(), 0.01f) << "no jump on the first frame";
    if (frame == 30) atOneSecond = filter.GetLevel();
    previous = filter.GetLevel();
  }
  EXPECT_GT(atOneSecond, 0.2f);
  EXPECT_LT(atOneSecond, 0.8f) << "still on its way after a second";
  EXPECT_GT(filter.GetLevel(), 0.99f) << "as good as full after four seconds";
  // The recovery's fade out: gone within half a second of frames.
  host.LensFilterLevel(0.0f, 0.5f);
  // Sixteen frames of a thirtieth last about 0.53 seconds, just past the half second asked for, so
  // rounding in the step cannot leave a remainder.
  for (int frame = 0; frame < 16; ++frame) filter.UpdateStep(kFrame);
  EXPECT_EQ(filter.GetLevel(), 0.0f);
  EXPECT_EQ(filter.GetFlags() & 0x3u, 0u) << "hidden again";
}

// Head on, the speed of 10 is divided by the sum of the inverse masses. With 1200 for the robot
// and 600 for the other body that is 1/1200 + 1/600 = 0.0025, giving an impulse of 4000.
TEST_F(Robot, TheImpulseOfAContactIsZeroWhenTheBodiesPart) {
  gmMorphonData& data = robot->GetMorphonData();
  data.localVelocity = mlVector3D(10.0f, 0.0f, 0.0f);
  const mlVector3D normal(-1.0f, 0.0f, 0.0f);
  // Head on through both centres: no turning, j = v / (1/1200 + 1/m).
  const float j = robot->CalculateCollisionImpulse(mlVector3D(1.0f, 0.0f, 0.0f), normal, 600.0f, mlVector3DZero,
                                                   mlVector3D(2.0f, 0.0f, 0.0f));
  EXPECT_NEAR(j, 10.0f / (1.0f / 1200.0f + 1.0f / 600.0f), 0.01f);
  // The same contact with its normal turned round: the velocity now points along the normal, so
  // the bodies are parting and must not be pulled together.
  EXPECT_EQ(robot->CalculateCollisionImpulse(mlVector3D(1.0f, 0.0f, 0.0f), normal * -1.0f, 600.0f, mlVector3DZero,
                                             mlVector3D(2.0f, 0.0f, 0.0f)),
            0.0f);
  // A mass of zero has no inverse, so it has to be caught before the division.
  EXPECT_EQ(robot->CalculateCollisionImpulse(mlVector3D(1.0f, 0.0f, 0.0f), normal, 0.0f, mlVector3DZero,
                                             mlVector3D(2.0f, 0.0f, 0.0f)),
            0.0f)
      << "no mass, nothing rammed";
  // Off centre the contact turns the bodies and gives less.
  const float off = robot->CalculateCollisionImpulse(mlVector3D(1.0f, 1.0f, 0.0f), normal, 600.0f, mlVector3DZero,
                                                     mlVector3D(2.0f, 0.0f, 0.0f));
  EXPECT_LT(off, j);
  EXPECT_GT(off, 0.0f);
}

// A jet bike for the robot to ride: a body with a box collision shape.
class RiddenBike : public gmCreatureJetBike {
 public:
  RiddenBike() : gmCreatureJetBike(nullptr) {
    auto* hitLocation = new gmHitLocationCollisionHelper(&body);
    hitLocation->ShareMainShape(&shape, nullptr);
    body.SetHitLocation(hitLocation);
    gmCreatureJetBike::SetActor(&body);
  }
  // Runs before the members are destroyed, so the creature lets go of the body while it still
  // exists. Members go in reverse order of declaration, which puts the body before the shape that
  // its hit location shares. Keep the shape declared first.
  ~RiddenBike() override { gmCreatureJetBike::SetActor(nullptr); }
  plCollisionModelBox shape{mlVector3D(-1.0f, -1.0f, 0.0f), mlVector3D(1.0f, 1.0f, 1.0f)};
  gmActorJetBike body;
};

// State 10 is the fall. Running falls only beyond the limit, a dash ends in state 6 on the ground
// or 5 in the air, the jet bike withstands 60 but not 71, and a glide falls at 21. The single
// ragdoll suffices because each case returns to state 0.
TEST_F(Robot, AWallMetTooFastKnocksItOverAndADashEndsInASkidOrAFall) {
  AddRagdolls(1);
  RiddenBike bike;
  plCollisionEvent wall;
  wall.normal = mlVector3D(-1.0f, 0.0f, 0.0f);
  gmMorphonData& data = robot->GetMorphonData();
  // The angle is 20 degrees in radians, so the limit is 50 * 0.93969, about 46.98. The case that
  // is too fast runs at one more than that.
  const float limit = 50.0f * std::cos(0.3490658f);
  struct Case {
    const char* name;
    int state;
    float speed;
    float height;
    int after;
  };
  for (const Case& c : {Case{"walk into it", 1, 10.0f, 0.0f, 1}, Case{"too fast", 2, limit + 1.0f, 0.0f, 10},
                        Case{"dash on the ground", 21, 30.0f, 0.0f, 6}, Case{"dash in the air", 21, 30.0f, 10.0f, 5},
                        Case{"jet bike, 60", 22, 60.0f, 0.0f, 22}, Case{"jet bike, 71", 22, 71.0f, 0.0f, 10},
                        Case{"glide, 21", 17, 21.0f, 10.0f, 10}}) {
    SCOPED_TRACE(c.name);
    // The bike must be linked before the robot enters the riding state.
    if (c.state == 22) data.jetBikeLink = &bike;
    robot->SetState(c.state);
    // Height and velocity are set after the state change, so that entering the state cannot
    // overwrite the values the collision is judged by.
    data.groundResult.height = c.height;
    data.SetLocalVelocity(mlVector3D(c.speed, 0.0f, 0.0f));
    robot->DoHandleWorldCollision(wall);
    EXPECT_EQ(robot->GetCurrentStateIndex(), c.after);
    robot->SetState(0);
  }
  // A slide keeps only the motion along the wall.
  robot->SetState(1);
  // The wall's normal points along negative x, so the 10 in x goes into the wall and is removed,
  // while the 5 in y runs along it and is kept.
  data.SetVelocity(mlVector3D(10.0f, 5.0f, 0.0f));
  robot->DoHandleWorldCollision(wall);
  EXPECT_NEAR(data.worldVelocity.x, 0.0f, 1e-4f);
  EXPECT_NEAR(data.worldVelocity.y, 5.0f, 1e-4f);
}

// A pulse of a weapon that needs the arm returns false until readyToFire is set. Companions that
// aim by themselves and the dash, which is no weapon, skip that wait. In the ragdoll state even
// the dash is refused.
TEST_F(Robot, AWeaponPulseWaitsForTheArmAndSelfAimingOnesDoNot) {
  gmMorphonData& data = robot->GetMorphonData();
  // With no companion weapon in slot 0 or 1 the torso-aiming shader finds the crosshair on its pivot and
  // cannot aim, so asking it to prepare does not ready the arm.
  gmMorphonState* aim = robot->GetStateMachine().GetMotionShader(1);
  ASSERT_NE(aim, nullptr);
  ASSERT_TRUE(aim->IsActive());
  data.aimEnabled = true;
  aim->PostPostUpdate(data, 1.0f / 30.0f);
  // The cast to a reference throws if shader 1 is not the torso-aiming one, so a changed order of
  // shaders shows here and not as a misleading result further down.
  ASSERT_FALSE(dynamic_cast<gmMorphonMotionShaderAimTorso&>(*aim).CanAim());
  data.aimEnabled = false;
  data.readyToFire = false;
  EXPECT_FALSE(robot->PulseGizmite(0x1, 0x1)) << "the assault blaster waits for the arm";
  EXPECT_FALSE(data.readyToFire);
  EXPECT_TRUE(robot->PulseGizmite(0x4, 0x1)) << "bit 2 aims by itself";
  EXPECT_TRUE(robot->PulseGizmite(0x40000000, 0x1)) << "the dash is no weapon";
  // The dash took the robot into its dash, where no companion is pulsed: back on its feet.
  robot->SetState(0);
  // Sets by hand what a finished aim would set, so the same pulse that was refused above now goes
  // through.
  data.readyToFire = true;
  EXPECT_TRUE(robot->PulseGizmite(0x1, 0x1));
  robot->SetState(10);
  EXPECT_FALSE(robot->PulseGizmite(0x40000000, 0x1)) << "no companion while ragdolled";
}

// State 1 follows, 9 docks and 10 is docked. The command works as a switch: it starts docking from
// 1 and ends the link from 9 or 10. Gliding, the vehicle form, both transformations, a cut scene
// and a failed mission break an existing link without a press and keep a press from forming one.
TEST_F(Robot, TheFusebondFormsAndBreaksByItsCommandAndTheRobotsState) {
  // The sidekick is made available and the juice filled up, so that neither can be the reason a
  // press fails to start docking.
  gmMetaGame::GetProgressData()->SetSidekickAvailable(true);
  gmMetaGameHeliantData* heliant = gmMetaGame::GetEpisodeData()->GetHeliantData();
  heliant->SetJuiceLevel(heliant->GetJuiceMaximum());
  gmSidekickActor sidekick(0);
  robot->SetSidekick(&sidekick);
  gmMetaGame::GetEpisodeData()->SetEpisode(0);
  struct Case {
    const char* name;
    int sidekickState;
    bool press;
    int robotState;
    bool cutScene;
    int mission;
    int after;
  };
  const Case cases[] = {
      {"press while following", 1, true, 0, false, 0, 9},
      {"press while docking", 9, true, 0, false, 0, 1},
      {"press while docked", 10, true, 0, false, 0, 1},
      {"no press", 1, false, 0, false, 0, 1},
      {"docked, no press", 10, false, 0, false, 0, 10},
      {"press while gliding", 1, true, 17, false, 0, 1},
      {"docked while gliding", 10, false, 17, false, 0, 1},
      {"docked in the vehicle form", 10, false, 8, false, 0, 1},
      {"docking in a transformation", 9, false, 13, false, 0, 1},
      {"docked in the other transformation", 10, false, 12, false, 0, 1},
      {"docked in a cut scene", 10, false, 0, true, 0, 1},
      {"press in a cut scene", 1, true, 0, true, 0, 1},
      {"docked, mission failed", 10, false, 0, false, 2, 1},
      {"press, mission failed", 1, true, 0, false, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sidekick.SetState(c.sidekickState);
    pad.pressed.clear();
    if (c.press) pad.pressed.insert(43);
    // Goes to the state machine directly to put the robot in the state a row names, so that only
    // the single UpdateFusebond below acts on the link.
    robot->GetStateMachine().SetState(c.robotState);
    gmCutSceneSystem::SetCutSceneActive(c.cutScene);
    gmMetaGame::GetEpisodeData()->SetMissionStatus(c.mission);
    robot->UpdateFusebond(1.0f / 30.0f);
    EXPECT_EQ(sidekick.GetCurrentState(), c.after);
    // Cut scene, mission and robot state are put back after each row. Any of them left over would
    // break the link in the next one.
    gmCutSceneSystem::SetCutSceneActive(false);
    gmMetaGame::GetEpisodeData()->SetMissionStatus(0);
    robot->GetStateMachine().SetState(0);
  }
  // The docking point follows the character's chest.
  mlVector3D position;
  mlQuaternion orientation;
  robot->GetSidekickConnection(position, orientation);
  // The chest lies away from the origin where the robot stands. A connection point that was never
  // filled in from the character would not pass.
  EXPECT_GT(std::fabs(position.x) + std::fabs(position.z), 1.0f);
  // The sidekick is a local object and is destroyed before TearDown uninitialises the robot, so
  // the robot has to let go of it here.
  robot->SetSidekick(nullptr);
  robot->UpdateFusebond(1.0f / 30.0f);  // nothing without a sidekick
  sidekick.SetState(gmSidekickActor::c_stateFollow);
  gmMetaGame::GetProgressData()->SetSidekickAvailable(false);
}

}  // namespace actorDamageTest
