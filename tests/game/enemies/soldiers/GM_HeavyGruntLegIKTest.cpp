// The heavy soldier's leg solve: the hips come down for the lower foot and never for rising ones, each ankle
// ends under its hip exactly as far down (or up) as its foot was to move, the knee bends by the law of cosines
// and a straight leg stays straight; a leg bends no further than its shortest reach; bones of no length solve
// to nothing. On a sloped plane, the lowering the body works out for each foot from the ground's normal puts
// both ankles on the slope.
#include "game/enemies/soldiers/GM_HeavyGruntLegIK.h"

#include <gtest/gtest.h>

#include <cmath>

namespace heavyGruntLegIKTest {

using L = gmHeavyGruntLegIK;
constexpr float kThigh = 0.6f;
constexpr float kShin = 0.6f;
constexpr float kPi = 3.14159265f;

// The ankle's height relative to the hips' place before they came down, for leg `leg` of a solve.
float AnkleHeight(const L::Solution& s, int leg, float thigh = kThigh, float shin = kShin) {
  float forward = 0.0f, up = 0.0f;
  L::AnkleOf(thigh, shin, s.thighSwing[leg], s.kneeBend[leg], forward, up);
  EXPECT_NEAR(forward, 0.0f, 1e-5f) << "the ankle stays under the hip";
  return up - s.hipDrop;
}

TEST(HeavyGruntLegs, TheHipsComeDownForTheLowerFootAndEachAnkleMovesByItsOwnLowering) {
  struct Case {
    const char* what;
    float right, left;
    float hipDrop;
  } const cases[] = {
      {"level ground", 0.0f, 0.0f, 0.0f},
      {"the right foot downhill", 0.08f, -0.08f, 0.08f},
      {"the left foot downhill", -0.05f, 0.12f, 0.12f},
      {"both feet up a step", -0.1f, -0.04f, 0.0f},
      {"both feet down, unequally", 0.03f, 0.09f, 0.09f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float lowering[2] = {c.right, c.left};
    const L::Solution s = L::Solve(kThigh, kShin, lowering);
    EXPECT_NEAR(s.hipDrop, c.hipDrop, 1e-6f);
    for (int leg = 0; leg < 2; ++leg) {
      // The ankle's rest height is one straight leg under the hip.
      EXPECT_NEAR(AnkleHeight(s, leg), -(kThigh + kShin) - lowering[leg], 1e-4f) << "leg " << leg;
      EXPECT_NEAR(s.reach[leg], kThigh + kShin - s.hipDrop + lowering[leg], 1e-5f);
      // The knee's inner angle from the law of cosines on the two bones and the reach.
      const float inner =
          std::acos((kThigh * kThigh + kShin * kShin - s.reach[leg] * s.reach[leg]) / (2.0f * kThigh * kShin));
      EXPECT_NEAR(s.kneeBend[leg], kPi - inner, 1e-3f);
    }
    // The leg of the lower foot (when any foot goes down) stays straight.
    if (c.hipDrop > 0.0f) {
      const int lower = c.right >= c.left ? 0 : 1;
      EXPECT_NEAR(s.kneeBend[lower], 0.0f, 2e-3f);
    }
  }
}

TEST(HeavyGruntLegs, ALegOfUnequalBonesStillKeepsItsAnkleUnderItsHip) {
  const float lowering[2] = {0.1f, -0.15f};
  const L::Solution s = L::Solve(0.5f, 0.7f, lowering);
  EXPECT_NEAR(AnkleHeight(s, 0, 0.5f, 0.7f), -1.2f - 0.1f, 1e-4f);
  EXPECT_NEAR(AnkleHeight(s, 1, 0.5f, 0.7f), -1.2f + 0.15f, 1e-4f);
  EXPECT_GT(s.kneeBend[1], s.thighSwing[1]) << "the longer shin turns back further than the thigh swings";
}

TEST(HeavyGruntLegs, ALegBendsNoFurtherThanItsShortestReachAndTheHipsSinkNoFurtherThanThatAllows) {
  // The right foot a whole metre down, the left one half a metre up: the left leg cannot fold that far.
  const float lowering[2] = {1.0f, -0.5f};
  const L::Solution s = L::Solve(kThigh, kShin, lowering);
  const float shortest = L::c_shortestReach * (kThigh + kShin);
  EXPECT_NEAR(s.reach[1], shortest, 1e-5f);
  EXPECT_NEAR(s.hipDrop, kThigh + kShin - shortest - 0.5f, 1e-5f);
  EXPECT_NEAR(s.reach[0], kThigh + kShin, 1e-5f) << "the right leg straight, short of its foot's place";
  for (float v : {s.hipDrop, s.reach[0], s.reach[1], s.thighSwing[0], s.thighSwing[1], s.kneeBend[0], s.kneeBend[1]})
    EXPECT_TRUE(std::isfinite(v));
}

TEST(HeavyGruntLegs, BonesOfNoLengthSolveToNothing) {
  const float lowering[2] = {0.1f, -0.1f};
  for (const auto& [thigh, shin] : {std::pair{0.0f, 0.6f}, std::pair{0.6f, 0.0f}, std::pair{-1.0f, 0.6f}}) {
    const L::Solution s = L::Solve(thigh, shin, lowering);
    EXPECT_EQ(s.hipDrop, 0.0f);
    EXPECT_EQ(s.kneeBend[0], 0.0f);
    EXPECT_EQ(s.thighSwing[1], 0.0f);
  }
}

// The body's own rule for each foot (the foot's offset from the body, at the body's height, along the
// ground's normal) on a plane through the body's place, sloping by `degrees` towards its left and ahead: both
// ankles come to the plane's height under them (within the slope's cosine of it).
TEST(HeavyGruntLegs, OnASlopeTheFeetComeToTheGroundUnderThem) {
  struct Case {
    float degrees;
    float aheadShare;  // how much of the slope runs along the body's forward axis
  } const cases[] = {{8.0f, 0.0f}, {15.0f, 0.0f}, {12.0f, 0.5f}, {-10.0f, 0.3f}};
  const float feet[2][2] = {{0.0f, -0.22f}, {0.0f, 0.22f}};  // right, left: (x, y) off the body
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    const float t = c.degrees * kPi / 180.0f;
    // Ground z = gx x + gy y; its normal (-gx, -gy, 1) normalised.
    const float g = std::tan(t);
    const float gx = g * c.aheadShare, gy = g * std::sqrt(1.0f - c.aheadShare * c.aheadShare);
    const float n = std::sqrt(gx * gx + gy * gy + 1.0f);
    float lowering[2];
    for (int leg = 0; leg < 2; ++leg) lowering[leg] = (-gx * feet[leg][0] - gy * feet[leg][1]) / n;
    const L::Solution s = L::Solve(kThigh, kShin, lowering);
    for (int leg = 0; leg < 2; ++leg) {
      const float ground = gx * feet[leg][0] + gy * feet[leg][1];
      const float ankleRise = AnkleHeight(s, leg) + (kThigh + kShin);
      EXPECT_NEAR(ankleRise, ground, std::fabs(ground) * (1.0f - 1.0f / n) + 1e-4f) << "leg " << leg;
    }
    EXPECT_GT(s.hipDrop, 0.0f) << "one foot is downhill";
  }
}

}  // namespace heavyGruntLegIKTest
