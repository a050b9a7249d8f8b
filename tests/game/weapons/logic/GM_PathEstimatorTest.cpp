// The path estimators the AI's projectile warnings use: the straight path's nearest point and its reach,
// the gravity path's moment at the tested height on every side of it, and the warnings the player's
// projectiles give the creatures they approach.
#include "game/weapons/logic/GM_PathEstimator_ParabolicGravity.h"
#include "game/weapons/logic/GM_PathEstimator_Straight.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pathEstimatorTest {

TEST(StraightPathEstimator, AProjectileWithoutVelocityNeverPassesAnything) {
  mlVector3D predicted(7.0f, 7.0f, 7.0f);
  EXPECT_FALSE(c_straightPathEstimator.Intersects(mlVector3DZero, mlVector3DZero, mlVector3DZero, 100.0f, predicted));
  EXPECT_EQ(predicted.x, 7.0f) << "nothing written";
}

TEST(StraightPathEstimator, ThePathsNearestPointAtThePointsHeightDecidesWithinTheRadius) {
  const struct {
    mlVector3D position;
    mlVector3D velocity;
    mlVector3D point;
    float radius;
    bool passes;
    mlVector3D predicted;
  } cases[] = {
      // Beside the path: the nearest point is abreast of it, at its height.
      {{0, 0, 0}, {25, 0, 0}, {10, 3, 2}, 4.0f, true, {10, 0, 2}},
      {{0, 0, 0}, {25, 0, 0}, {10, 3, 4}, 4.0f, false, {10, 0, 4}},
      // Exactly at the radius is out.
      {{0, 0, 0}, {0, 5, 0}, {4, 20, 0}, 4.0f, false, {0, 20, 0}},
      // Behind the projectile: its start is nearest.
      {{0, 0, 0}, {1, 0, 0}, {-3, 0, 0}, 4.0f, true, {0, 0, 0}},
      // Beyond the 1000 units followed: the end is nearest.
      {{0, 0, 0}, {1, 0, 0}, {1002, 0, 1}, 4.0f, true, {1000, 0, 1}},
      {{0, 0, 0}, {1, 0, 0}, {1005, 0, 0}, 4.0f, false, {1000, 0, 0}},
  };
  for (const auto& c : cases) {
    mlVector3D predicted;
    EXPECT_EQ(c_straightPathEstimator.Intersects(c.position, c.velocity, c.point, c.radius, predicted), c.passes)
        << c.point.x << " " << c.point.y << " " << c.point.z;
    EXPECT_NEAR(predicted.x, c.predicted.x, 1e-3f);
    EXPECT_NEAR(predicted.y, c.predicted.y, 1e-3f);
    EXPECT_EQ(predicted.z, c.predicted.z);
  }
}

TEST(GravityPathEstimator, TheMomentAtTheTestedHeightIsTheComingDownAboveTheEarlierBelowAndNowWhenFalling) {
  constexpr float a = gmPathEstimator_ParabolicGravity::c_gravity;
  const auto Moment = [](float vz, float dz, float sign) {
    return (-vz + sign * std::sqrt(vz * vz + 2.0f * a * dz)) / a;
  };
  // Above the point, rising at 20: only the moment it comes down through the height is positive.
  const float down = Moment(20.0f, -10.0f, -1.0f);
  ASSERT_GT(down, 0.0f);
  ASSERT_LT(Moment(20.0f, -10.0f, 1.0f), 0.0f);
  // Below the point, rising at 40: the earlier of the two passes.
  const float early = Moment(40.0f, 10.0f, 1.0f);
  ASSERT_GT(early, 0.0f);
  ASSERT_LT(early, Moment(40.0f, 10.0f, -1.0f));
  const struct {
    mlVector3D position;
    mlVector3D velocity;
    float t;
  } cases[] = {
      {{0, 0, 10}, {3, 4, 20}, down},
      {{0, 0, -10}, {3, 4, 40}, early},
      // Below and falling: no positive moment, so where it is now.
      {{5, 6, -10}, {3, 4, -50}, 0.0f},
  };
  for (const auto& c : cases) {
    mlVector3D predicted;
    const mlVector3D expected(c.position.x + 3.0f * c.t, c.position.y + 4.0f * c.t, 0.0f);
    const mlVector3D point(expected.x + 1.0f, expected.y, 0.0f);
    EXPECT_TRUE(c_artilleryPathEstimator.Intersects(c.position, c.velocity, point, 1.5f, predicted)) << c.t;
    EXPECT_NEAR(predicted.x, expected.x, 1e-3f) << c.t;
    EXPECT_NEAR(predicted.y, expected.y, 1e-3f) << c.t;
    EXPECT_EQ(predicted.z, 0.0f) << "at the point's height";
    EXPECT_FALSE(c_artilleryPathEstimator.Intersects(c.position, c.velocity, point, 0.5f, predicted)) << c.t;
  }
}

TEST(GravityPathEstimator, AShellThatNeverReachesTheHeightPassesNothingAndIsComparedWhereItIs) {
  mlVector3D predicted;
  // Rising at 10 from 5 below: it tops out about 1.25 above its start.
  EXPECT_FALSE(c_artilleryPathEstimator.Intersects({2, 3, 0}, {1, 0, 10}, {2, 3, 5}, 100.0f, predicted));
  EXPECT_EQ(predicted.x, 2.0f);
  EXPECT_EQ(predicted.y, 3.0f);
  EXPECT_EQ(predicted.z, 5.0f);
  EXPECT_FALSE(std::isnan(predicted.x));
}

TEST(GravityPathEstimator, TheArtilleryMotionFallsAsTheEstimateAssumes) {
  // The estimate's acceleration is gravity times the default shell mass.
  EXPECT_NEAR(g_gravity.z * 4.08f, gmPathEstimator_ParabolicGravity::c_gravity, 1e-4f);
}

}  // namespace pathEstimatorTest
