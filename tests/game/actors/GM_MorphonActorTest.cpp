// Player 0's robot: the pool manager makes it for the episode's character (its figure as its model), player 0's
// creature borrows it, gives it back around the hub before the pools' suspend destroys it, and borrows the
// new one after their resume; a robot destroyed while still lent is first taken back from its creature.
#include "game/actors/GM_MorphonActor.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/weapons/GM_CollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "animation/instruments/HI_Actor.h"
#include "animation/instruments/HI_State.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/player/effects/GM_MorphonMotionShaderFootslip.h"
#include "game/flow/level/GM_AnimLevelData.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/player/GM_MorphonCreature.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNodeMotionInterpolator.h"
#include "game/flow/lod/GM_SwitcherAnimationActor.h"
#include "foundation/maths/ML_Transform.h"
#include "tests/support/TS_RobotFigures.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <iterator>

#include <fstream>

#include <cmath>
#include <memory>
#include <optional>

namespace {

class PlayerRobot : public ::testing::Test {
 protected:
  void SetUp() override {
    anAnimationManager::Startup(500, 50, 50);
    m_episode = gmMetaGame::GetEpisodeData()->GetEpisode();
    gmMetaGame::GetEpisodeData()->SetEpisode(0);
    gmMetaGame::GetEpisodeData()->GetHeliantData()->SetHeliant(0);
    m_scene = std::make_unique<gxSceneNode>();
  }
  void TearDown() override {
    m_creature.reset();
    gmActorPoolManager::Shutdown();
    if (gmAnimLevelData::IsStarted()) gmAnimLevelData::Shutdown();
    m_scene.reset();
    m_robots.Release();
    gmMetaGame::GetEpisodeData()->GetHeliantData()->ClearData();
    gmMetaGame::GetEpisodeData()->SetEpisode(m_episode);
    anAnimationManager::Shutdown();
  }
  // The robots' figures in the animation library, with the model archive that makes actors of them; false
  // without the source folder.
  bool LoadRobots() { return m_robots.Load(); }
  static void StartPools() {
    gmAnimLevelData::Startup();
    gmActorPoolManager::Startup();
  }
  static gmActorPoolManager& Pools() { return *gmActorPoolManager::GetInstance(); }
  gmMorphonCreature& MakePlayer() {
    m_creature = std::make_unique<gmMorphonCreature>(0, *m_scene, 0, mlVector3D(1.0f, 2.0f, 0.0f), 90.0f, 1.0f);
    return *m_creature;
  }
  // Whether the pools would lend character 0's robot now (given back at once).
  static bool RobotFree() {
    gmMorphonActor* robot = Pools().GetPlayerActor(0);
    if (robot != nullptr) Pools().ReleasePlayerActor(robot);
    return robot != nullptr;
  }

  int m_episode = 0;
  ts::RobotFigures m_robots;
  std::unique_ptr<gxSceneNode> m_scene;
  std::unique_ptr<gmMorphonCreature> m_creature;
};

TEST_F(PlayerRobot, PlayerZeroBorrowsItsCharactersRobotWithItsFigureAsItsModel) {
  if (!LoadRobots()) GTEST_SKIP() << "no source folder";
  StartPools();
  gmMorphonCreature& player = MakePlayer();
  gmMorphonActor* robot = player.GetRobot();
  ASSERT_NE(robot, nullptr);
  EXPECT_EQ(player.GetActor(), robot);
  EXPECT_EQ(robot->GetHeliantID(), 0);
  EXPECT_EQ(robot->GetMorphonData().creature, &player);
  EXPECT_FALSE(RobotFree()) << "lent to player 0";
  anAnimationActor* model = robot->GetAnimationActor();
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(robot->OwnsModel());
  EXPECT_EQ(player.GetAnimationActor(), model);
  EXPECT_EQ(model->GetParent(), m_scene.get()) << "the model stands in the creature's scene";
  EXPECT_FLOAT_EQ(model->GetLocalToParentTransform()->GetTranslation().x, 1.0f);
  EXPECT_FLOAT_EQ(model->GetLocalToParentTransform()->GetTranslation().y, 2.0f);
  // The moves on foot come from the character's set, and the locomotion cycles follow the stride.
  hiActor* instruments = robot->GetInstrumentActor();
  ASSERT_NE(instruments, nullptr);
  for (const char* name : {"IdleOne", "IdleTwo", "WalkStrafeForward", "WalkStrafeBackward", "StrafeForward",
                           "StrafeBackward", "Skid", "JumpArc", "JumpLand"}) {
    SCOPED_TRACE(name);
    const hiState* state = instruments->GetState(qorString(name));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetComponentCount(), 2) << "on the body and on the gun arm";
    EXPECT_GT(state->GetLength(), 0.0f) << "an animation of the figure's set";
  }
  hiState* neutral = robot->GetMorphonData().neutralState;
  ASSERT_NE(neutral, nullptr);
  for (const float stride : {0.1f, 0.45f, 0.8f}) {
    neutral->SetPercent(stride);
    instruments->UpdateAnimation(0.0f);
    for (const char* name : {"WalkStrafeForward", "WalkStrafeBackward", "StrafeForward", "StrafeBackward"})
      EXPECT_NEAR(instruments->GetState(qorString(name))->GetPercent(), stride, 1e-4f) << name;
    EXPECT_NEAR(instruments->GetState(qorString("IdleOne"))->GetPercent(), 0.0f, 1e-4f) << "an idle runs by itself";
  }

  // The creature's own life: a resume gives the robot back and borrows it again, initialised for it.
  player.Resume();
  EXPECT_EQ(player.GetRobot(), robot);
  EXPECT_EQ(robot->GetCreature(), &player);
  EXPECT_EQ(model->GetParent(), m_scene.get());

  m_creature.reset();
  EXPECT_TRUE(RobotFree()) << "a destroyed creature gives its robot back";
  EXPECT_EQ(model->GetParent(), nullptr) << "out of the scene";
  EXPECT_EQ(robot->GetMorphonData().creature, nullptr);
  EXPECT_EQ(robot->GetCreature(), nullptr) << "uninitialised";
}

TEST_F(PlayerRobot, AroundTheHubTheRobotGoesBackBeforeThePoolsDestroyItAndTheNewOneIsBorrowed) {
  if (!LoadRobots()) GTEST_SKIP() << "no source folder";
  StartPools();
  gmMorphonCreature& player = MakePlayer();
  gmMorphonActor* before = player.GetRobot();
  ASSERT_NE(before, nullptr);
  player.Resume();
  EXPECT_EQ(before->GetCreature(), &player) << "serving the active creature";
  player.SuspendActor();
  EXPECT_EQ(before->GetCreature(), nullptr) << "given back uninitialised";
  EXPECT_EQ(player.GetActor(), nullptr);
  EXPECT_FALSE(player.HasActor());
  EXPECT_TRUE(RobotFree());
  EXPECT_TRUE(m_scene->GetFirstChild() == nullptr) << "the model left the scene";
  Pools().Suspend();
  Pools().Resume();
  player.ResumeActor();
  ASSERT_NE(player.GetRobot(), nullptr);
  EXPECT_EQ(player.GetRobot()->GetCreature(), &player) << "the new robot serves the still active creature";
  EXPECT_TRUE(player.HasActor());
  EXPECT_EQ(player.GetAnimationActor()->GetParent(), m_scene.get());
  EXPECT_FALSE(RobotFree());
}

// The robot's model is drawn through a motion interpolator that the model's switcher list owns: it hangs
// first under the model with every node of the figure below it, and its going (with the switchers, before the
// model's controllers let go of the nodes) leaves the nodes to the model, which deletes them itself.
TEST_F(PlayerRobot, TheModelsNodesHangBelowItsMotionInterpolatorAndGoWithTheModel) {
  if (!LoadRobots()) GTEST_SKIP() << "no source folder";
  StartPools();
  gmMorphonCreature& player = MakePlayer();
  ASSERT_NE(player.GetRobot(), nullptr);
  auto* model = dynamic_cast<gmSwitcherAnimationActor*>(player.GetRobot()->GetAnimationActor());
  ASSERT_NE(model, nullptr);
  gxSceneNodeMotionInterpolator* interpolator = nullptr;
  for (gxSceneStateSwitcher* switcher : model->GetSwitchers()) {
    if (auto* found = dynamic_cast<gxSceneNodeMotionInterpolator*>(switcher)) interpolator = found;
  }
  ASSERT_NE(interpolator, nullptr) << "one of the model's switchers";
  EXPECT_EQ(interpolator->GetTarget(), model);
  EXPECT_EQ(model->GetFirstChild(), interpolator);
  ASSERT_GT(model->GetNodeCount(), 0);
  for (int i = 0; i < model->GetNodeCount(); ++i) {
    const gxSceneNode* node = model->GetNode(i);
    if (node == nullptr || node == model) continue;
    const gxSceneNode* up = node;
    while (up != nullptr && up != interpolator) up = up->GetParent();
    EXPECT_EQ(up, interpolator) << "node " << i << " is drawn through the interpolator";
  }
  // A teleport puts the interpolator's last place at the model's new one: no sweep across the screen.
  const mlQuaternion turned(0.0f, 0.0f, 0.0f, 1.0f);
  player.GetRobot()->Teleport(mlVector3D(40.0f, -7.0f, 3.0f), turned);
  const mlTransform& previous = interpolator->GetContext().previous;
  EXPECT_NEAR(previous.GetTranslation().x, 40.0f, 1e-4f);
  EXPECT_NEAR(previous.GetTranslation().y, -7.0f, 1e-4f);
  EXPECT_NEAR(previous.GetTranslation().z, 3.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(previous.GetRotation().z), 1.0f, 1e-4f);
  // The creature gives the robot back and the pools destroy it with its model and switchers.
  m_creature.reset();
  gmActorPoolManager::Shutdown();
  EXPECT_EQ(gmActorPoolManager::GetInstance(), nullptr);
}

// The pools suspended while player 0 still holds its robot: the creature is made to give it back rather than
// keep a destroyed actor.
TEST_F(PlayerRobot, ARobotDestroyedWhileLentIsFirstTakenBackFromItsCreature) {
  if (!LoadRobots()) GTEST_SKIP() << "no source folder";
  StartPools();
  gmMorphonCreature& player = MakePlayer();
  ASSERT_NE(player.GetRobot(), nullptr);
  EXPECT_TRUE(player.HasActor());
  Pools().Suspend();
  EXPECT_EQ(player.GetRobot(), nullptr);
  EXPECT_EQ(player.GetActor(), nullptr);
  EXPECT_FALSE(player.HasActor());
  EXPECT_TRUE(m_scene->GetFirstChild() == nullptr);
  Pools().Resume();
  player.ResumeActor();
  EXPECT_NE(player.GetRobot(), nullptr);
  // The manager destroyed at shutdown takes it back the same way.
  gmActorPoolManager::Shutdown();
  EXPECT_EQ(player.GetRobot(), nullptr);
  m_creature.reset();
  gmAnimLevelData::Shutdown();
}

TEST_F(PlayerRobot, WithoutPoolsOrACharacterThePlayerWalksUnseen) {
  if (!LoadRobots()) GTEST_SKIP() << "no source folder";
  {
    gmMorphonCreature& player = MakePlayer();
    EXPECT_EQ(player.GetActor(), nullptr) << "no pool manager";
    EXPECT_FALSE(player.HasActor());
  }
  gmMetaGame::GetEpisodeData()->GetHeliantData()->ClearData();
  StartPools();
  gmMorphonCreature& player = MakePlayer();
  EXPECT_EQ(player.GetCharacterId(), gmActorPoolManager::c_noCharacter);
  EXPECT_EQ(player.GetActor(), nullptr) << "no character: the pools made no robot";
  m_creature.reset();
  gmActorPoolManager::Shutdown();
  gmAnimLevelData::Shutdown();
  // A robot lent elsewhere leaves player 0 without one until it comes back.
  gmMetaGame::GetEpisodeData()->GetHeliantData()->SetHeliant(0);
  StartPools();
  gmMorphonActor* elsewhere = Pools().GetPlayerActor(0);
  ASSERT_NE(elsewhere, nullptr);
  gmMorphonCreature& second = MakePlayer();
  EXPECT_EQ(second.GetActor(), nullptr);
  Pools().ReleasePlayerActor(elsewhere);
  second.ResumeActor();
  EXPECT_EQ(second.GetRobot(), elsewhere);
  EXPECT_NE(elsewhere->GetAnimationActor(), nullptr);
}

}  // namespace

namespace morphonActorAnswersTest {

using PlayerRobotAnswers = PlayerRobot;

TEST_F(PlayerRobotAnswers, ItsHealthIsTheCharactersEnergyAndAHitLowersIt) {
  if (!LoadRobots()) GTEST_SKIP() << "no source folder";
  StartPools();
  gmMorphonCreature& player = MakePlayer();
  gmMorphonActor* robot = player.GetRobot();
  ASSERT_NE(robot, nullptr);
  gmMetaGameHeliantData* character = gmMetaGame::GetEpisodeData()->GetHeliantData();
  const float maximum = character->GetVitrionMaximum();
  ASSERT_GT(maximum, 30.0f);
  EXPECT_FLOAT_EQ(robot->GetMaxHealth(), maximum);
  EXPECT_FLOAT_EQ(robot->GetHealth(), character->GetVitrionLevel());
  // The meta game's energy falls: the robot's health with it, not a figure of its own.
  character->DecrementVitrionLevel(character->GetVitrionLevel() - 25.0f);
  EXPECT_FLOAT_EQ(robot->GetHealth(), 25.0f);
  gmDamageDetails hit;
  hit.amount = 10.0f;
  player.TakeDamage(hit);
  EXPECT_FLOAT_EQ(robot->GetHealth(), 15.0f);
  EXPECT_FLOAT_EQ(robot->GetMaxHealth(), maximum);
}

TEST_F(PlayerRobotAnswers, ATeleportPlacesTheRobotStillInItsStateWithItsFootLetGo) {
  if (!LoadRobots()) GTEST_SKIP() << "no source folder";
  StartPools();
  gmMorphonCreature& player = MakePlayer();
  gmMorphonActor* robot = player.GetRobot();
  ASSERT_NE(robot, nullptr);
  robot->SetState(gmMorphonActor::State_Walk);
  robot->GetMorphonData().SetLocalVelocity(mlVector3D(2.0f, 1.0f, 0.0f));
  auto* footslip =
      dynamic_cast<gmMorphonMotionShaderFootslip*>(robot->GetStateMachine().GetMotionShader(0));
  ASSERT_NE(footslip, nullptr);
  ASSERT_FALSE(footslip->IsPinReleased());
  const mlQuaternion facing(mlVector3D(0.0f, 0.0f, 1.0f), 1.0f);
  player.Teleport(mlVector3D(-7.0f, 3.0f, 0.5f), facing);
  EXPECT_FLOAT_EQ(robot->GetPosition().x, -7.0f);
  EXPECT_FLOAT_EQ(robot->GetPosition().y, 3.0f);
  EXPECT_FLOAT_EQ(robot->GetPosition().z, 0.5f);
  EXPECT_NEAR(robot->GetOrientation().z, facing.z, 1e-5f);
  EXPECT_NEAR(robot->GetOrientation().w, facing.w, 1e-5f);
  EXPECT_FLOAT_EQ(player.GetPosition().x, -7.0f);
  EXPECT_FLOAT_EQ(robot->GetMorphonData().localVelocity.Magnitude(), 0.0f);
  EXPECT_EQ(robot->GetCurrentStateIndex(), gmMorphonActor::State_Walk) << "a teleport keeps the state";
  EXPECT_TRUE(robot->IsFirstUpdate()) << "its aim is read again";
  EXPECT_TRUE(footslip->IsPinReleased());
}

// Leaving the ground lets the planted foot go, so that a landing, on the same foot or not, does not pull the
// robot back towards where it took off; between the states on the ground the foot keeps its hold.
TEST_F(PlayerRobotAnswers, LeavingTheGroundLetsThePlantedFootGo) {
  if (!LoadRobots()) GTEST_SKIP() << "no source folder";
  StartPools();
  gmMorphonCreature& player = MakePlayer();
  gmMorphonActor* robot = player.GetRobot();
  ASSERT_NE(robot, nullptr);
  auto* footslip = dynamic_cast<gmMorphonMotionShaderFootslip*>(robot->GetStateMachine().GetMotionShader(0));
  ASSERT_NE(footslip, nullptr);
  struct Case {
    int state;
    bool released;
  };
  for (const Case c : {Case{gmMorphonActor::State_Jump, true}, Case{gmMorphonActor::State_Fall, true},
                       Case{gmMorphonActor::State_GlideFall, true}, Case{gmMorphonActor::State_Walk, false},
                       Case{gmMorphonActor::State_Run, false}}) {
    SCOPED_TRACE(c.state);
    robot->SetState(gmMorphonActor::State_Idle);
    footslip->SetFootDown(&robot->GetMorphonData(), gmMorphonMotionShaderFootslip::FootDown_None, false);
    footslip->SetFootDown(&robot->GetMorphonData(), gmMorphonMotionShaderFootslip::FootDown_Left, false);
    ASSERT_FALSE(footslip->IsPinReleased());
    robot->SetState(c.state);
    EXPECT_EQ(footslip->IsPinReleased(), c.released);
    // Back on the ground, the pin holds again from the next foot put down.
    robot->SetState(gmMorphonActor::State_Idle);
    footslip->SetFootDown(&robot->GetMorphonData(), gmMorphonMotionShaderFootslip::FootDown_Right, false);
    EXPECT_FALSE(footslip->IsPinReleased());
  }
}

TEST_F(PlayerRobotAnswers, ItsBodyMeetsTheWorldInTheWalkingOrTheGlidingMaterial) {
  if (!LoadRobots()) GTEST_SKIP() << "no source folder";
  // The disc's dictionary and Valcor's file: its main ball round the chest, its container and body parts.
  auto read = [](const std::string& name) {
    std::ifstream in(std::string(std::getenv("ROBOTS_SOURCE_DIR")) + "/data/collision/HitLocation/" + name,
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  m_robots.Root()->Write("collision/HitLocation/hitlocation.tmd", read("hitlocation.tmd"));
  m_robots.Root()->Write("collision/HitLocation/HitLocation_Valcor.tdb", read("HitLocation_Valcor.tdb"));
  gmCollisionManager::Startup();
  StartPools();
  gmMorphonCreature& player = MakePlayer();
  gmMorphonActor* robot = player.GetRobot();
  ASSERT_NE(robot, nullptr);
  const gmCollisionHelper* body = robot->GetHitLocationCollision()->GetCollisionHelper();
  ASSERT_NE(body, nullptr) << "the robot's main volume";
  EXPECT_EQ(robot->GetHitLocationCollision()->GetHitLocationCount(), 13);
  struct Case {
    bool gliding;
    bool slides;
    plCollisionMaterial* material;
  };
  const Case cases[] = {{false, false, gmCollisionMaterial::s_cmPlayerVSWorld},
                        {true, false, gmCollisionMaterial::s_cmGlidingPlayerVSWorld},
                        {true, true, gmCollisionMaterial::s_cmPlayerVSWorld},
                        {false, true, gmCollisionMaterial::s_cmPlayerVSWorld}};
  for (const Case& c : cases) {
    robot->GetMorphonData().glideSlidesOnInvisibleWalls = c.slides;
    robot->EnableCollision(true, c.gliding);
    ASSERT_NE(body->entity, nullptr);
    EXPECT_EQ(body->entity->GetMaterial(), c.material) << c.gliding << c.slides;
  }
  // Enabled again while enabled: still one entity, now back to walking.
  const std::size_t entities = plCollisionManager::GetActiveEntities().size();
  robot->EnableCollision(true, false);
  EXPECT_EQ(plCollisionManager::GetActiveEntities().size(), entities);
  robot->EnableCollision(false, false);
  EXPECT_EQ(body->entity, nullptr);
  m_creature.reset();
  gmActorPoolManager::Shutdown();
  gmCollisionManager::Shutdown();
}

TEST_F(PlayerRobotAnswers, WithoutALentRagdollTheJointsStandUpOverTheRobotAndItIsRagdollOnlyInStateTen) {
  if (!LoadRobots()) GTEST_SKIP() << "no source folder";
  StartPools();
  gmMorphonCreature& player = MakePlayer();
  gmMorphonActor* robot = player.GetRobot();
  ASSERT_NE(robot, nullptr);
  const float height = gmMetaGame::GetStaticData()->GetHeliantStaticData(0)->m_height;
  const mlVector3D at = robot->GetPosition();
  const struct {
    int joint;
    float share;
  } joints[] = {{gmMorphonActor::c_jointHips, 0.5f}, {gmMorphonActor::c_jointSpine, 0.75f},
                {gmMorphonActor::c_jointHead, 1.0f}, {5, 0.0f}};
  for (const auto& j : joints) {
    const mlVector3D p = player.GetRagdollJointPosition(j.joint);
    EXPECT_FLOAT_EQ(p.x, at.x) << j.joint;
    EXPECT_NEAR(p.z, at.z + height * j.share, 1e-4f) << j.joint;
  }
  EXPECT_FALSE(player.IsRagdoll());
  EXPECT_FALSE(player.RagdollRecovering());
  player.SetState(gmMorphonActor::State_Ragdoll);
  EXPECT_TRUE(player.IsRagdoll());
  // No ragdoll in the pool: nothing moves it.
  EXPECT_TRUE(player.RagdollStationary());
  player.SetState(gmMorphonActor::State_Idle);
  EXPECT_FALSE(player.RagdollRecovering()) << "recovering only in the ragdoll states";
}

}  // namespace morphonActorAnswersTest
