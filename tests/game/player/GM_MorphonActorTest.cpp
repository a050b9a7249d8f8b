#include "game/actors/GM_MorphonActor.h"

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

}  // namespace
