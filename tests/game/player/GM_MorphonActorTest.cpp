#include "game/actors/actors/GM_ActorBossDevourax.h"
#include "game/actors/GM_MorphonActor.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationManager.h"
#include "animation/instruments/HI_Actor.h"
#include "animation/instruments/HI_Instrument.h"
#include "animation/instruments/HI_State.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "tests/support/TS_RobotFigures.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "game/player/GM_PlayerManager.h"
#include "graphics/scene/GX_SceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// The robots' figures in the animation library for the test's robots.
class MorphonActor : public ::testing::Test {
 protected:
  void SetUp() override {
    anAnimationManager::Startup(500, 50, 50);
    loaded = figures.Load();
  }
  void TearDown() override {
    figures.Release();
    anAnimationManager::Shutdown();
  }
  ts::RobotFigures figures;
  bool loaded = false;
};

TEST_F(MorphonActor, StartsWithoutAStateAndBlendsIntoTheVehicleInHalfASecond) {
  if (!loaded) GTEST_SKIP() << "no source folder";
  gmMorphonActor robot(0);
  EXPECT_EQ(robot.GetCurrentStateIndex(), -1);
  EXPECT_EQ(robot.GetMorphonData().characterIndex, 0);
  robot.SetState(gmMorphonActor::State_Idle);
  EXPECT_EQ(robot.GetCurrentStateIndex(), 0);
  robot.MorphonUpdate(0.1f);
  EXPECT_EQ(robot.GetRobotBlend(), 1.0f);
  for (int state : {gmMorphonActor::State_Vehicle, gmMorphonActor::State_TransformToVehicle,
                    gmMorphonActor::State_TransformToVehicleInAir}) {
    robot.SetState(state);
    for (int i = 0; i < 4; ++i) robot.MorphonUpdate(0.1f);
    EXPECT_NEAR(robot.GetRobotBlend(), 0.2f, 1e-5f) << state;
    robot.MorphonUpdate(0.1f);
    EXPECT_NEAR(robot.GetRobotBlend(), 0.0f, 1e-6f) << state;
    robot.MorphonUpdate(0.1f);
    EXPECT_EQ(robot.GetRobotBlend(), 0.0f);
    // Back to robot form, also from a transformation toward the robot.
    robot.SetState(12);
    for (int i = 0; i < 5; ++i) robot.MorphonUpdate(0.1f);
    EXPECT_NEAR(robot.GetRobotBlend(), 1.0f, 1e-6f);
  }
}

// A robot placed in a level for a creature of its own (the creature borrows no robot: there are no pools).
class PlacedRobot : public ::testing::Test {
 protected:
  void SetUp() override {
    anAnimationManager::Startup(500, 50, 50);
    if (!figures.Load()) GTEST_SKIP() << "no source folder";
    robot = std::make_unique<gmMorphonActor>(1);
  }
  void TearDown() override {
    if (robot != nullptr) robot->Uninitialise();
    robot.reset();
    figures.Release();
    anAnimationManager::Shutdown();
    gmMetaGame::GetEpisodeData()->SetEpisode(0);
    gmVisualEnvironmentState::Shutdown();
    creature.reset();
    gmPlayerManager::Clear();
  }
  void Place() {
    creature = std::make_unique<gmMorphonCreature>(0, scene, 0, mlVector3DZero, 0.0f, 1.0f);
    robot->Initialise(mlVector3DZero, mlQuaternionIdentity, creature.get());
    // Flat ground at z 0 under the probe, so that the idle robot stands.
    robot->GetMorphonData().groundTest = [](const mlVector3D& start, const mlVector3D& end, bool,
                                            gmMorphonDataGroundTestResult& contact) {
      if (start.z < 0.0f || end.z > 0.0f || start.z == end.z) return false;
      contact.point = start + (end - start) * (start.z / (start.z - end.z));
      contact.normal = mlVector3D(0.0f, 0.0f, 1.0f);
      contact.hit = true;
      return true;
    };
  }
  ts::RobotFigures figures;
  gxSceneNode scene;
  std::unique_ptr<gmMorphonCreature> creature;
  std::unique_ptr<gmMorphonActor> robot;
};

TEST_F(PlacedRobot, PlacedItIdlesAndOnTheHomeWorldItsFirstFrameStartsThePoweredGlide) {
  for (int episode : {0, 7}) {
    gmMetaGame::GetEpisodeData()->SetEpisode(episode);
    Place();
    EXPECT_EQ(robot->GetCurrentStateIndex(), gmMorphonActor::State_Idle);
    EXPECT_EQ(robot->GetMorphonData().creature, creature.get());
    robot->MorphonUpdate(1.0f / 30.0f);
    const int expected = episode == 7 ? gmMorphonActor::State_PoweredGlide : gmMorphonActor::State_Idle;
    EXPECT_EQ(robot->GetCurrentStateIndex(), expected) << episode;
    // Only the first frame after placing.
    robot->SetState(gmMorphonActor::State_Idle);
    robot->MorphonUpdate(1.0f / 30.0f);
    EXPECT_EQ(robot->GetCurrentStateIndex(), gmMorphonActor::State_Idle);
    robot->Uninitialise();
    EXPECT_EQ(robot->GetCurrentStateIndex(), -1);
  }
}

TEST_F(PlacedRobot, NearAPlanetsCoreItIsThrownOnce) {
  gmVisualEnvironmentState::Startup();
  gmVisualEnvironmentState::s_instance->SetPlanetaryGravity(true);
  // The robot learns of the planet when it is made.
  robot = std::make_unique<gmMorphonActor>(1);
  EXPECT_TRUE(robot->GetMorphonData().planetaryGravity);
  EXPECT_EQ(robot->GetMorphonData().maxSpeed, gmMorphonData::c_maxSpeedPlanetary);
  Place();
  EXPECT_EQ(robot->GetCurrentStateIndex(), gmMorphonActor::State_Idle);
  // Thrown; with the game's ragdoll pool empty it starts its get-up at once, and lying inside the planet's
  // surface the home-world rule hands it to the recovery, which is not thrown again.
  robot->MorphonUpdate(1.0f / 30.0f);
  EXPECT_EQ(robot->GetStateMachine().GetPreviousState(), gmMorphonActor::State_Ragdoll);
  EXPECT_EQ(robot->GetCurrentStateIndex(), gmMorphonActor::State_FerronisRecover);
  robot->SetState(gmMorphonActor::State_FerronisRagdoll);
  robot->MorphonUpdate(1.0f / 30.0f);
  const int afterHomeWorldRagdoll = robot->GetCurrentStateIndex();
  EXPECT_TRUE(afterHomeWorldRagdoll == gmMorphonActor::State_FerronisRagdoll ||
              afterHomeWorldRagdoll == gmMorphonActor::State_FerronisRecover)
      << afterHomeWorldRagdoll;
  // The recovery and the tractor beam (of a boss holding the robot) are not thrown again.
  gmActorBossDevourax boss;
  robot->GetMorphonData().holdingBoss = &boss;
  for (int state : {gmMorphonActor::State_FerronisRecover, gmMorphonActor::State_TractorBeam}) {
    robot->SetState(state);
    robot->MorphonUpdate(1.0f / 30.0f);
    EXPECT_EQ(robot->GetCurrentStateIndex(), state);
  }
  robot->SetState(gmMorphonActor::State_Idle);
  robot->GetMorphonData().holdingBoss = nullptr;
}

// Each character's model: its prototype, the nodes taken by name (the gun in the hand its character holds it
// in), the gun arm split off the whole body, the still "Neutral" and the vehicle form's wheel count.
TEST_F(MorphonActor, EachCharacterTakesItsOwnFigureAndNodes) {
  if (!loaded) GTEST_SKIP() << "no source folder";
  const struct {
    unsigned short character;
    const char* gunHand;
    int wheels;
  } cases[] = {{0, "RHand", 6}, {1, "RHand", 4}, {2, "LHand", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.character);
    gmMorphonActor robot(c.character);
    anAnimationActor* model = robot.GetAnimationActor();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(robot.GetCurrentStateIndex(), -1);
    EXPECT_STREQ(robot.GetChestNode()->GetName().GetString().c_str(), "Chest");
    EXPECT_STREQ(robot.GetPelvisNode()->GetName().GetString().c_str(), "Pelvis");
    EXPECT_STREQ(robot.GetBackNode()->GetName().GetString().c_str(), "Back_geo");
    ASSERT_NE(robot.GetFireNode(), nullptr);
    EXPECT_STREQ(robot.GetFireNode()->GetName().GetString().c_str(), "FIRE");
    // The fire node hangs in the gun hand.
    const anAnimationActorNodeData* hand = model->GetNodeData(qorString(c.gunHand));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(robot.GetFireNode()->depth, hand->depth + 1);
    EXPECT_LT(model->GetNodeIndex(hand), model->GetNodeIndex(robot.GetFireNode()));
    hiActor* instruments = robot.GetInstrumentActor();
    ASSERT_NE(instruments, nullptr);
    EXPECT_NE(instruments->GetInstrument(qorString("GunArm")), nullptr);
    const gmMorphonData& data = robot.GetMorphonData();
    EXPECT_EQ(data.actor, &robot);
    EXPECT_EQ(data.model, model);
    ASSERT_NE(data.neutralState, nullptr);
    EXPECT_EQ(instruments->GetState(qorString("Neutral")), data.neutralState);
    EXPECT_EQ(data.vehicleWheelCount, c.wheels);
    EXPECT_EQ(model->GetFlags() & gmActorBase::c_traversalLive, 0u) << "hidden until placed";
  }
}

// The fire node falls back to "Gun_Null", then to the gun hand; a model without a node the robot takes by name
// stops the program, naming the node and the prototype.
TEST(MorphonActorFigure, TheFireNodeFallsBackAndAMissingNodeIsFatal) {
  const auto without = [](const std::string& name) {
    return [name](std::vector<tl::SceneDescriptionNode>& nodes) {
      // Renamed, with the nodes under it kept under it: the robot's box joints hang under the named nodes.
      for (tl::SceneDescriptionNode& node : nodes) {
        if (node.name == name) node.name = name + "_gone";
        if (node.parent == name) node.parent = name + "_gone";
      }
    };
  };
  const struct {
    unsigned short character;
    const char* figure;
    const char* expected;
  } fallbacks[] = {{0, "Valcor", "RHand"}, {2, "Medrix", "LHand"}};
  for (const auto& c : fallbacks) {
    SCOPED_TRACE(c.figure);
    anAnimationManager::Startup(500, 50, 50);
    {
      ts::RobotFigures figures;
      if (!figures.LoadEdited(c.figure, without("FIRE"))) {
        anAnimationManager::Shutdown();
        GTEST_SKIP() << "no source folder";
      }
      gmMorphonActor robot(c.character);
      EXPECT_STREQ(robot.GetFireNode()->GetName().GetString().c_str(), c.expected);
    }
    anAnimationManager::Shutdown();
  }
  anAnimationManager::Startup(500, 50, 50);
  {
    ts::RobotFigures figures;
    ASSERT_TRUE(figures.LoadEdited("Brisko", [](std::vector<tl::SceneDescriptionNode>& nodes) {
      for (tl::SceneDescriptionNode& node : nodes) {
        if (node.name == "FIRE") node.name = "Gun_Null";
      }
    }));
    gmMorphonActor robot(1);
    EXPECT_STREQ(robot.GetFireNode()->GetName().GetString().c_str(), "Gun_Null");
  }
  anAnimationManager::Shutdown();
  const struct {
    const char* node;
    const char* figure;
    unsigned short character;
  } missing[] = {{"Chest", "Valcor", 0}, {"Pelvis", "Brisko", 1}, {"Back_geo", "Medrix", 2}};
  for (const auto& m : missing) {
    EXPECT_EXIT(
        {
          anAnimationManager::Startup(500, 50, 50);
          ts::RobotFigures figures;
          if (!figures.LoadEdited(m.figure, without(m.node))) std::exit(3);
          gmMorphonActor robot(m.character);
        },
        ::testing::ExitedWithCode(1), std::string("AnimProto_") + m.figure + "\" has no node \"" + m.node);
  }
  // No prototype at all.
  EXPECT_EXIT(
      {
        anAnimationManager::Startup(500, 50, 50);
        gmMorphonActor robot(1);
      },
      ::testing::ExitedWithCode(1), "no animation prototype \"AnimProto_Brisko\"");
}

// After a teleport the next frame reads the aim from the new orientation, whichever way it faces.
TEST_F(MorphonActor, ATeleportMakesTheNextFrameReadTheAimAgain) {
  if (!loaded) GTEST_SKIP() << "no source folder";
  gmMorphonActor robot(0);
  robot.SetState(gmMorphonActor::State_Idle);
  robot.MorphonUpdate(1.0f / 30.0f);
  EXPECT_FALSE(robot.IsFirstUpdate());
  for (const float heading : {0.5f, -2.0f, 3.0f}) {
    SCOPED_TRACE(heading);
    gmMorphonData& data = robot.GetMorphonData();
    data.aimAngles = mlEulerAngles(0.3f, 0.2f, 1.0f);
    const mlQuaternion facing = mlQuaternionFromEulerAngles(mlEulerAngles(0.0f, 0.0f, heading));
    data.SetLocalVelocity(mlVector3D(3.0f, 0.0f, 0.0f));
    robot.Teleport(mlVector3D(10.0f, -4.0f, 2.0f), facing);
    EXPECT_EQ(data.speed, 0.0f);
    EXPECT_FLOAT_EQ(robot.GetPosition().x, 10.0f);
    robot.MorphonUpdate(1.0f / 30.0f);
    EXPECT_NEAR(data.aimAngles.z, heading, 1e-3f);
    EXPECT_EQ(data.aimAngles.x, 0.0f);
    EXPECT_NEAR(data.feetAngle, heading, 1e-3f);
    // The torso's crosshair then takes the aim point: with no companion weapon it sits at the camera's pivot.
    EXPECT_NEAR(data.aimPoint.x, robot.GetPosition().x, 0.5f);
    EXPECT_NEAR(data.aimPoint.y, robot.GetPosition().y, 0.5f);
    EXPECT_EQ(data.aimDistance, 0.0f);
    // Later frames keep the aim the states give it.
    data.aimAngles.z = 0.1f;
    robot.MorphonUpdate(1.0f / 30.0f);
    EXPECT_EQ(data.aimAngles.z, 0.1f);
  }
}

// The sensor stands at the character's height up the up vector, in the vehicle form at its vehicle's (not in the
// transformations); the target point the same way with the target heights.
TEST_F(MorphonActor, SensorAndTargetHeightsFollowTheForm) {
  if (!loaded) GTEST_SKIP() << "no source folder";
  gmMorphonActor robot(1);
  robot.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
  robot.GetMorphonData().SetUpVector(mlVector3D(0.0f, 1.0f, 0.0f));
  const gmMetaGameHeliantStaticData tuning;
  for (const int state : {0, int{gmMorphonActor::State_Vehicle}, int{gmMorphonActor::State_TransformToVehicle}, 12}) {
    SCOPED_TRACE(state);
    robot.SetState(state);
    const bool vehicle = state == gmMorphonActor::State_Vehicle;
    const float height = vehicle ? tuning.m_heightVehicle : tuning.m_height;
    const float target = vehicle ? tuning.m_targetHeightVehicle : tuning.m_targetHeight;
    const mlVector3D sensor = robot.GetSensorPosition();
    EXPECT_NEAR(sensor.y, 2.0f + height, 1e-5f);
    EXPECT_NEAR(sensor.z, 3.0f, 1e-5f);
    mlVector3D point;
    EXPECT_TRUE(robot.GetTargetPosition(7, point));
    EXPECT_NEAR(point.y, 2.0f + target, 1e-5f);
  }
}

}  // namespace
