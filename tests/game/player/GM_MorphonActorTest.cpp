#include "game/actors/GM_MorphonActor.h"

#include "game/flow/GM_MetaGame.h"
#include "game/flow/GM_MetaGameEpisodeData.h"
#include "game/flow/GM_MorphonCreature.h"
#include "game/render/GM_VisualEnvironmentState.h"
#include "game/player/GM_PlayerManager.h"
#include "graphics/scene/GX_SceneNode.h"

#include <gtest/gtest.h>

namespace {

TEST(MorphonActor, StartsWithoutAStateAndBlendsIntoTheVehicleInHalfASecond) {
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
  void TearDown() override {
    robot.Uninitialise();
    gmMetaGame::GetEpisodeData()->SetEpisode(0);
    gmVisualEnvironmentState::Shutdown();
    creature.reset();
    gmPlayerManager::Clear();
  }
  void Place() {
    creature = std::make_unique<gmMorphonCreature>(0, scene, 0, mlVector3DZero, 0.0f, 1.0f);
    robot.Initialise(mlVector3DZero, mlQuaternionIdentity, creature.get());
  }
  gxSceneNode scene;
  std::unique_ptr<gmMorphonCreature> creature;
  gmMorphonActor robot{1};
};

TEST_F(PlacedRobot, PlacedItIdlesAndOnTheHomeWorldItsFirstFrameStartsThePoweredGlide) {
  for (int episode : {0, 7}) {
    gmMetaGame::GetEpisodeData()->SetEpisode(episode);
    Place();
    EXPECT_EQ(robot.GetCurrentStateIndex(), gmMorphonActor::State_Idle);
    EXPECT_EQ(robot.GetMorphonData().creature, creature.get());
    robot.MorphonUpdate(1.0f / 30.0f);
    const int expected = episode == 7 ? gmMorphonActor::State_PoweredGlide : gmMorphonActor::State_Idle;
    EXPECT_EQ(robot.GetCurrentStateIndex(), expected) << episode;
    // Only the first frame after placing.
    robot.SetState(gmMorphonActor::State_Idle);
    robot.MorphonUpdate(1.0f / 30.0f);
    EXPECT_EQ(robot.GetCurrentStateIndex(), gmMorphonActor::State_Idle);
    robot.Uninitialise();
    EXPECT_EQ(robot.GetCurrentStateIndex(), -1);
  }
}

TEST_F(PlacedRobot, NearAPlanetsCoreItIsThrownOnce) {
  gmVisualEnvironmentState::Startup();
  gmVisualEnvironmentState::s_instance->SetPlanetaryGravity(true);
  Place();
  EXPECT_EQ(robot.GetCurrentStateIndex(), gmMorphonActor::State_Idle);
  robot.MorphonUpdate(1.0f / 30.0f);
  EXPECT_EQ(robot.GetCurrentStateIndex(), gmMorphonActor::State_Ragdoll);
  const gmMorphonState* ragdoll = robot.GetStateMachine().GetState(gmMorphonActor::State_Ragdoll);
  robot.MorphonUpdate(1.0f / 30.0f);
  EXPECT_EQ(robot.GetStateMachine().GetPreviousState(), gmMorphonActor::State_Idle);
  EXPECT_FALSE(ragdoll->IsFirstFrame());
  for (int state : {gmMorphonActor::State_FerronisRagdoll, gmMorphonActor::State_FerronisRecover,
                    gmMorphonActor::State_TractorBeam}) {
    robot.SetState(state);
    robot.MorphonUpdate(1.0f / 30.0f);
    EXPECT_EQ(robot.GetCurrentStateIndex(), state);
  }
}

}  // namespace
