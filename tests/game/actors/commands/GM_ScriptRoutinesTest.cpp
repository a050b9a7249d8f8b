// The script routines: point choice, side tests, headings, angle limits, shakes at a world position, clipping
// to an arc and the chance tests on the shared random draw.
#include "game/actors/commands/GM_ScriptRoutines.h"

#include "files/data/DB_Object.h"
#include "foundation/maths/ML_Transform.h"
#include "game/enemies/soldiers/GM_CreatureLightGrunt.h"
#include "game/render/cameras/GM_ShakeScript.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneNode.h"
#include "sound/game/GM_SoundRandom.h"
#include "tests/support/TS_ShakeViews.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;

TEST(ScriptRoutines, TiesGiveTheSecondPoint) {
  const mlVector3D ref(0, 0, 0), a(1, 0, 0), b(0, 1, 0), near(0.5f, 0, 0), high(0, 1, 5);
  EXPECT_EQ(&gmScriptRoutines::ClosestPoint(ref, a, b), &b);
  EXPECT_EQ(&gmScriptRoutines::FurthestPoint(ref, a, b), &b);
  EXPECT_EQ(&gmScriptRoutines::ClosestPoint2D(ref, a, b), &b);
  EXPECT_EQ(&gmScriptRoutines::ClosestPoint(ref, near, b), &near);
  EXPECT_EQ(&gmScriptRoutines::FurthestPoint(ref, near, b), &b);
  EXPECT_EQ(&gmScriptRoutines::FurthestPoint(ref, high, near), &high);
  // In the plane the height does not count: a tie again.
  EXPECT_EQ(&gmScriptRoutines::ClosestPoint2D(ref, a, high), &high);
  EXPECT_EQ(&gmScriptRoutines::ClosestPoint(ref, a, high), &a);
  EXPECT_FLOAT_EQ(gmScriptRoutines::DistPointsSquared2D(ref, high), 1.0f);
  EXPECT_FLOAT_EQ(gmScriptRoutines::DistPointsSquared(ref, high), 26.0f);
}

TEST(ScriptRoutines, InsideConvexShapesEitherWayRound) {
  const std::vector<mlVector2D> ccw = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const std::vector<mlVector2D> cw = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  struct Case {
    mlVector2D p;
    bool insideCcw;
    bool insideCw;
  };
  const Case cases[] = {
      {{0.5f, 0.5f}, true, true},   {{1.0f, 0.5f}, false, true},  // on an edge: outside counter-clockwise, inside
                                                                  // clockwise
      {{1.5f, 0.5f}, false, false}, {{-0.1f, 0.5f}, false, false}, {{0.999f, 0.001f}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_EQ(gmScriptRoutines::PointInsideConvexPoly2D(c.p, ccw), c.insideCcw);
    EXPECT_EQ(gmScriptRoutines::PointInsideConvexPoly2D(c.p, cw), c.insideCw);
  }
  EXPECT_FALSE(gmScriptRoutines::PointInsideConvexPoly2D({0.5f, 0.5f}, {{0, 0}, {1, 0}}));
  const mlVector3D a(0, 0, 0), b(4, 0, 0), c(0, 4, 9);
  EXPECT_TRUE(gmScriptRoutines::PointInsideTriangle2D(mlVector3D(1, 1, -50), a, b, c));
  EXPECT_TRUE(gmScriptRoutines::PointInsideTriangle2D(mlVector3D(1, 1, 0), a, c, b));
  EXPECT_FALSE(gmScriptRoutines::PointInsideTriangle2D(mlVector3D(3, 3, 0), a, b, c));
}

TEST(ScriptRoutines, LimitAngleWrapsTheCentre) {
  struct Case {
    float centre, angle, limit, expected;
  };
  const Case cases[] = {
      {3.0f, -3.0f, 0.5f, -3.0f},
      {0.0f, 1.0f, 0.25f, 0.25f},
      {0.0f, -1.0f, 0.25f, -0.25f},
      {0.0f, 0.1f, 0.25f, 0.1f},
      {-3.0f, 3.0f, 0.1f, -3.0f + 2.0f * kPi - 0.1f},  // centre to -3 + 2 pi, then its limit
      {20.0f * kPi, 0.5f, 1.0f, 0.5f},                 // ten whole turns away
      {1e30f, 0.0f, 0.5f, 0.5f},                       // huge: no loop, a limit of the wrapped centre
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.centre << " " << c.angle << " " << c.limit);
    const float got = gmScriptRoutines::LimitAngle(c.centre, c.angle, c.limit);
    if (std::fabs(c.centre) < 1e6f) {
      EXPECT_NEAR(got, c.expected, 1e-4f);
    } else {
      EXPECT_TRUE(std::isfinite(got));
    }
  }
  mlEulerAngles angles(1.0f, -1.0f, 3.0f);
  gmScriptRoutines::LimitRotation(mlEulerAngles(0, 0, -3.0f), angles, 0.25f, 2.0f, 0.5f);
  EXPECT_NEAR(angles.x, 0.25f, 1e-5f);
  EXPECT_NEAR(angles.y, -1.0f, 1e-4f);
  EXPECT_NEAR(angles.z, 3.0f, 1e-4f);
  mlEulerAngles clamped(2.0f, -2.0f, 0.1f);
  gmScriptRoutines::ClampEulerAngle(clamped, 1.0f);
  EXPECT_FLOAT_EQ(clamped.x, 1.0f);
  EXPECT_FLOAT_EQ(clamped.y, -1.0f);
  EXPECT_FLOAT_EQ(clamped.z, 0.1f);
}

TEST(ScriptRoutines, HeadingsAndAxes) {
  EXPECT_NEAR(
      gmScriptRoutines::ExtractSafeAxisZ(gmScriptRoutines::HeadingFromAB(mlVector3D(1, 1, 0), mlVector3D(1, 3, 7))),
      kPi / 2.0f, 1e-4f);
  EXPECT_NEAR(gmScriptRoutines::ExtractSafeAxisZ(mlQuaternion(mlAxis::Z, -2.0f)), -2.0f, 1e-4f);
  const mlTransform frame(mlQuaternion(mlAxis::Z, kPi / 2.0f), mlVector3D(10, 0, 0), 1.0f);
  EXPECT_NEAR(gmScriptRoutines::AngleToPosition(frame, mlVector3D(10, 5, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(gmScriptRoutines::AngleToPosition(frame, mlVector3D(5, 0, 0)), kPi / 2.0f, 1e-4f);
  const mlVector3D local = gmScriptRoutines::LocalVectorToWorldPosition(frame, mlVector3D(10, 5, 0));
  // The axis-angle rotation comes from the fast sine and cosine.
  EXPECT_NEAR(local.x, 5.0f, 2e-3f);
  EXPECT_NEAR(local.y, 0.0f, 2e-3f);
  gmCreatureLightGrunt grunt(nullptr);  // at the origin facing +X
  EXPECT_NEAR(gmScriptRoutines::AngleToWorldPositionAroundZ(&grunt, mlVector3D(0, -3, 0)), -kPi / 2.0f, 1e-4f);
  // Facing exactly away is left alone; a small turn is kept; a large one is pulled back to the limit.
  const mlQuaternion reference = mlQuaternionIdentity;
  const mlQuaternion away(mlAxis::Z, kPi);
  const mlQuaternion away2 = gmScriptRoutines::ConstrainFacingOrientation(reference, away, 0.5f);
  EXPECT_FLOAT_EQ(away2.w, away.w);
  EXPECT_FLOAT_EQ(away2.z, away.z);
  const mlQuaternion small(mlAxis::Z, 0.3f);
  EXPECT_FLOAT_EQ(gmScriptRoutines::ConstrainFacingOrientation(reference, small, 0.5f).z, small.z);
  const mlQuaternion pulled =
      gmScriptRoutines::ConstrainFacingOrientation(reference, mlQuaternion(mlAxis::Z, 1.5f), 0.5f);
  EXPECT_NEAR(gmScriptRoutines::ExtractSafeAxisZ(pulled), 0.5f, 0.01f);
}

// The reference forms hand back the caller's default itself: a temporary default does not compile.
template <typename Default>
concept TakesDefault = requires(const dbObject& object, Default value) {
  gmGetBrindleData(object, "field", static_cast<Default>(value));
};
static_assert(TakesDefault<const mlVector3D&>);
static_assert(!TakesDefault<mlVector3D&&>);
static_assert(TakesDefault<const mlQuaternion&>);
static_assert(!TakesDefault<mlQuaternion&&>);
static_assert(TakesDefault<const qorString&>);
static_assert(!TakesDefault<qorString&&>);
static_assert(!TakesDefault<const char*>);
static_assert(TakesDefault<float> && TakesDefault<int> && TakesDefault<bool>);

TEST(ScriptRoutines, NodesTurnTowardsAPointInTheirSense) {
  struct Case {
    int mode;
    float target;     // heading of the target, seen from the node at the origin facing +X
    float firstTurn;  // after one call with a step of 0.5
    float left;
  };
  const Case cases[] = {
      {0, -0.3f, -0.3f, 0.0f},                     // the short way, reached at once
      {1, -0.3f, 0.5f, 2.0f * kPi - 0.3f - 0.5f},  // only positively: the long way round
      {2, 0.3f, -0.5f, 0.3f - 2.0f * kPi + 0.5f},  // only negatively
      {2, -1.0f, -0.5f, -0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    gxSceneNode node;
    node.SetPosition(0.0f, 0.0f, 2.0f);
    const mlVector3D target(10.0f * std::cos(c.target), 10.0f * std::sin(c.target), 50.0f);
    EXPECT_NEAR(gmScriptRoutines::AngleToWorldPosition(&node, target), c.target, 1e-4f);
    const float left = gmScriptRoutines::TurnTowardsWorldPosition2D(&node, 1.0f, -0.5f, target, c.mode);
    EXPECT_NEAR(left, c.left, 2e-3f);
    EXPECT_NEAR(gmScriptRoutines::ExtractSafeAxisZ(node.GetLocalToParentTransform()->GetRotation()), c.firstTurn,
                2e-3f);
  }
  // A target on the node itself counts as straight ahead.
  gxSceneNode here;
  EXPECT_FLOAT_EQ(gmScriptRoutines::AngleToWorldPosition(&here, mlVector3DZero), 0.0f);
}


TEST(ScriptRoutines, WorldShakesFadeWithTheDistanceFromView0sCamera) {
  struct Case {
    float distance;
    float shake;  // 0: no shake
  };
  const Case cases[] = {{2.0f, 1.0f}, {5.0f, 1.0f}, {10.0f, 0.5f}, {15.0f, 0.0f}, {40.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    tsShakeViews fresh;
    gmScriptRoutines::AddWorldShake(mlVector3D(0.0f, c.distance, 0.0f), 5.0f, 15.0f, mlVector3D(0, 0, 1));
    const gmShakeScript* shake = gmShakeScript::GetViewShakeScript(0);
    ASSERT_NE(shake, nullptr);
    if (c.shake == 0.0f) {
      EXPECT_EQ(shake->GetRecordCount(), 0);
      continue;
    }
    ASSERT_EQ(shake->GetRecordCount(), 1);
    const gmShakeScript::ShakeRecord& record = shake->GetRecord(0);
    EXPECT_FLOAT_EQ(record.amplitude.x, 0.0f);
    EXPECT_FLOAT_EQ(record.amplitude.y, 0.0f);
    EXPECT_FLOAT_EQ(record.amplitude.z, c.shake);
    // The world's shakes take the high-frequency preset.
    const gmCameraShakeParameters& preset = gmCameraShakeParameters_HighFrequencyShake;
    EXPECT_EQ(record.parameters.period.x, preset.period.x);
    EXPECT_EQ(record.parameters.period.y, preset.period.y);
    EXPECT_EQ(record.parameters.period.z, preset.period.z);
    EXPECT_EQ(record.parameters.decay, preset.decay);
  }
  // In one view the shakes gather: 1 + 1 + 0.5 up, held to the preset's limit of 2.
  tsShakeViews one;
  for (const Case& c : cases)
    gmScriptRoutines::AddWorldShake(mlVector3D(0.0f, c.distance, 0.0f), 5.0f, 15.0f, mlVector3D(0, 0, 1));
  const gmShakeScript* shake = gmShakeScript::GetViewShakeScript(0);
  ASSERT_NE(shake, nullptr);
  ASSERT_EQ(shake->GetRecordCount(), 1);
  EXPECT_FLOAT_EQ(shake->GetRecord(0).amplitude.z, 2.0f);
}

TEST(ScriptRoutines, AWorldShakeWithEqualRangesIsFullWithinAndNoneBeyond) {
  struct Case {
    float distance;
    float shake;
  };
  // Both ranges 20 (the rocket launcher's launch): exactly at 20 is within, never 0 / 0.
  const Case cases[] = {{5.0f, 0.4f}, {20.0f, 0.4f}, {20.5f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    tsShakeViews fresh;
    gmScriptRoutines::AddWorldShake(mlVector3D(0.0f, c.distance, 0.0f), 20.0f, 20.0f, mlVector3D(0, 0.08f, 0.4f));
    const gmShakeScript* shake = gmShakeScript::GetViewShakeScript(0);
    ASSERT_NE(shake, nullptr);
    if (c.shake == 0.0f) {
      EXPECT_EQ(shake->GetRecordCount(), 0);
      continue;
    }
    ASSERT_EQ(shake->GetRecordCount(), 1);
    EXPECT_FLOAT_EQ(shake->GetRecord(0).amplitude.z, c.shake);
    EXPECT_FLOAT_EQ(shake->GetRecord(0).amplitude.y, 0.08f);
  }
}

TEST(ScriptRoutines, ASegmentClippedToAWedge) {
  // The quarter between +X and +Y.
  const mlVector3D centre(0, 0, 0), a(10, 0, 0), b(0, 10, 0);
  mlVector3D p(1, 1, 3), q(2, 3, 3);
  EXPECT_TRUE(gmScriptRoutines::GetLineSegmentWithinArc(centre, a, b, p, q));
  EXPECT_FLOAT_EQ(p.z, 3.0f) << "wholly inside: unchanged";
  p = mlVector3D(-5, -1, 0);
  q = mlVector3D(-1, -5, 0);
  EXPECT_FALSE(gmScriptRoutines::GetLineSegmentWithinArc(centre, a, b, p, q));
  EXPECT_FLOAT_EQ(p.x, -5.0f);
  // From inside out across the +X ray: q comes back to the crossing.
  p = mlVector3D(2, 2, 1);
  q = mlVector3D(2, -2, 1);
  EXPECT_TRUE(gmScriptRoutines::GetLineSegmentWithinArc(centre, a, b, p, q));
  EXPECT_NEAR(q.x, 2.0f, 1e-4f);
  EXPECT_NEAR(q.y, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(q.z, 0.0f);
  // Through the wedge from outside to outside.
  p = mlVector3D(-1, 3, 0);
  q = mlVector3D(3, -1, 0);
  EXPECT_TRUE(gmScriptRoutines::GetLineSegmentWithinArc(centre, a, b, p, q));
  EXPECT_NEAR(p.x, 2.0f, 1e-4f);
  EXPECT_NEAR(p.y, 0.0f, 1e-4f);
  EXPECT_NEAR(q.x, 0.0f, 1e-4f);
  EXPECT_NEAR(q.y, 2.0f, 1e-4f);
}

TEST(ScriptRoutines, ChanceTestsDrawOnceEach) {
  std::uint32_t& seed = gmSoundRandom::OwnSeed();
  const std::uint32_t kept = seed;
  seed = 99;
  int always = 0;
  int never = 0;
  int half = 0;
  for (int i = 0; i < 2000; ++i) {
    always += gmScriptRoutines::TrueWithPercentage(100) ? 1 : 0;
    never += gmScriptRoutines::TrueWithPercentage(0) ? 1 : 0;
    half += gmScriptRoutines::TrueWithPercentage(50) ? 1 : 0;
  }
  EXPECT_EQ(always, 2000);
  EXPECT_EQ(never, 0);
  EXPECT_GT(half, 800);
  EXPECT_LT(half, 1200);
  EXPECT_TRUE(gmScriptRoutines::TrueWithPercentage(250));
  // One step of the generator per test: the draw 0xFFFF (x = 1) is not below a chance of 1.
  seed = 7;
  const std::uint32_t next = 7u * 1664525u + 1013904223u;
  const bool expected = static_cast<float>(next >> 16) * (1.0f / 65535.0f) < 0.3f;
  EXPECT_EQ(gmScriptRoutines::TrueWithPercentageF(0.3f), expected);
  EXPECT_EQ(seed, next);
  EXPECT_FALSE(gmScriptRoutines::TrueWithPercentageF(0.0f));
  seed = kept;
}

}  // namespace
