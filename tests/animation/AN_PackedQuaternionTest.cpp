/*
 * Fixes the behaviour of quaternions packed into 16-bit components, where 30000 stands for 1.0,
 * and of splines with such keys. The first tests cover the arithmetic, the later ones evaluation,
 * packing from float splines and the stored forms. Keyed splines put their plain evaluation into
 * the global anGlobalQuaternion, not into the argument; the next evaluation overwrites it, so it
 * has to be read at once.
 */
#include "animation/AN_PackedQuaternion.h"

#include "animation/AN_PackedSplines.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector4D.h"
#include "tests/animation/AN_SplineTestSupport.h"
#include "tests/support/TS_SplineObjectWriter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The expected values are plain ints, so one outside 16 bits cannot be narrowed into a false
// match.
void ExpectPacked(const anPackedQuaternion& q, int w, int x, int y, int z) {
  EXPECT_EQ(q.w, w);
  EXPECT_EQ(q.x, x);
  EXPECT_EQ(q.y, y);
  EXPECT_EQ(q.z, z);
}

TEST(PackedQuaternion, EncodesSaturatesAndWraps) {
  // 0.70710677 times 30000 gives 21213. 1.2 would give 36000 and -2 would give -60000, so both
  // stop at the limit of 32700.
  ExpectPacked(anPackedQuaternion(mlVector4D(1.0f, 0.70710677f, 1.2f, -2.0f)), 30000, 21213, 32700, -32700);
  ExpectPacked(anPackedQuaternion(40000, -40000, 5, 0), 32700, -32700, 5, 0);
  EXPECT_NEAR(32700 * anPackedQuaternionRes, 1.09f, 1e-6f);
  anPackedQuaternion q(30000, -30000, 100, 0);
  ExpectPacked(q * 2.0f, 32700, -32700, 200, 0);
  ExpectPacked(2.0f * q, 32700, -32700, 200, 0);
  // Unlike the binary operator, the compound one wraps: 60000 - 65536 = -5536.
  q *= 2.0f;
  ExpectPacked(q, -5536, 5536, 200, 0);
  // Products far outside 16 bits still go through a 32-bit integer.
  anPackedQuaternion big(32700, 0, 0, 0);
  big *= 1e30f;
  // -1 is what the low 16 bits of the largest 32-bit integer, 2147483647, amount to.
  ExpectPacked(big, -1, 0, 0, 0);
  ExpectPacked(anPackedQuaternion(mlVector4D(1e30f, -1e30f, 0.0f, 0.0f)), 32700, -32700, 0, 0);
  // The sum of 60000 saturates at 32700, while the x component is added normally.
  ExpectPacked(anPackedQuaternion(30000, 0, 0, 0) + anPackedQuaternion(30000, 1, 0, 0), 32700, 1, 0, 0);
  ExpectPacked(anPackedQuaternion(0, 0, 0, 0) - anPackedQuaternion(30000, 0, 0, 0), -30000, 0, 0, 0);
}

TEST(PackedQuaternion, TransformKeepsTheScalarAndRotatesTheVector) {
  const anPackedQuaternion q(-12345, 30000, 0, 0);
  ExpectPacked(q.GetTransformed(mlTransform()), -12345, 30000, 0, 0);
  const mlTransform turn(mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707964f), mlVector3DZero, 1.0f);
  const anPackedQuaternion t = q.GetTransformed(turn);
  EXPECT_EQ(t.w, -12345);
  // A quarter turn about z moves x onto y. The absolute value leaves the sense of the turn open,
  // and the margin of 40 absorbs rounding.
  EXPECT_NEAR(std::abs(t.y), 30000, 40);
  EXPECT_NEAR(t.x, 0, 40);
}

TEST(PackedSpline, KeyedTypesEvaluateIntoTheSharedQuaternion) {
  const float times[] = {0.0f, 1.0f};
  const anPackedQuaternion values[] = {{30000, 0, 0, 0}, {0, 30000, 0, 0}};
  anAnimationSplineLinear<anPackedQuaternion> linear(2, times, values);
  anPackedQuaternion argument(1, 2, 3, 4);
  linear.GetData(argument, 0.5f);
  // Halfway between (1,0,0,0) and (0,1,0,0) both components are 0.5: the blend is linear and is
  // not normalised.
  EXPECT_FLOAT_EQ(anGlobalQuaternion.w, 0.5f);
  EXPECT_FLOAT_EQ(anGlobalQuaternion.x, 0.5f);
  ExpectPacked(argument, 1, 2, 3, 4);
  linear.GetData(argument, 1.0f);
  EXPECT_FLOAT_EQ(anGlobalQuaternion.w, 0.0f);
  // With a weight the result goes into the argument, replacing what it held: 15000 times 0.5 is
  // 7500.
  linear.GetData(argument, 0.5f, 0.5f);
  ExpectPacked(argument, 7500, 7500, 0, 0);
  linear.GetVelocity(argument, 0.5f);
  ExpectPacked(argument, -30000, 30000, 0, 0);

  anAnimationSplineScalar<anPackedQuaternion> scalar(new anAnimationSplineLinear<float>(2, times, times),
                                                     anPackedQuaternion(20000, 0, 0, 0));
  // The nines are a marker: they must survive, because a scalar spline writes its result to the
  // argument, here 0.5 times 20000.
  anGlobalQuaternion = mlQuaternion(9.0f, 9.0f, 9.0f, 9.0f);
  scalar.GetData(argument, 0.5f);
  ExpectPacked(argument, 10000, 0, 0, 0);
  EXPECT_EQ(anGlobalQuaternion.w, 9.0f);
}

TEST(PackedSpline, PackSplineDilatesTimeAndKeepsTheKeyType) {
  const float times[] = {0.0f, 1.5f};
  const mlVector4D values[] = {{1, 0, 0, 0}, {0.70710677f, 0.70710677f, 0, 0}};
  anAnimationSplineLinear<mlVector4D> linear(2, times, values);
  std::unique_ptr<anAnimationSpline<anPackedQuaternion>> packed(packSpline(&linear));
  ASSERT_NE(dynamic_cast<anAnimationSplineLinear<anPackedQuaternion>*>(packed.get()), nullptr);
  EXPECT_EQ(packed->GetKeyTime(0), 0.0f);
  // Packing stretches time by ten, so a packed spline has to be asked at ten times the original
  // time.
  EXPECT_EQ(packed->GetKeyTime(1), 15.0f);
  anPackedQuaternion unused;
  packed->GetData(unused, 15.0f);
  EXPECT_NEAR(anGlobalQuaternion.x, 0.70710677f, 1e-4f);

  const mlVector4D velocities[] = {{10, 0, 0, 0}, {0, 0, 0, 0}};
  anAnimationSplineCubicC2<mlVector4D> c2(2, times, values, velocities);
  std::unique_ptr<anAnimationSpline<anPackedQuaternion>> packedC2(packSpline(&c2));
  auto* keys = dynamic_cast<anAnimationSplineCubicC2<anPackedQuaternion>*>(packedC2.get());
  ASSERT_NE(keys, nullptr);
  // Velocities shrink by the same factor of ten: 10 becomes 1.0, stored as 30000. Unscaled it
  // would have saturated at 32700.
  EXPECT_EQ(keys->GetKeyVelocity(0).w, 30000);

  anAnimationSplineScalar<mlVector4D> scalar;
  // A scalar spline has no packed form here, so callers have to be ready for null.
  EXPECT_EQ(packSpline(&scalar), nullptr);
}

// A key is a 4-byte time and three points of four 16-bit components: 4 + 3 * 8 = 28.
TEST(PackedSpline, BinaryCubicHoldsTwentyEightBytesPerKey) {
  const float times[] = {0.0f, 1.0f, 2.0f};
  const anPackedQuaternion points[] = {{1, 2, 3, 4},     {5, 6, 7, 8},     {9, 10, 11, 12},
                                       {13, 14, 15, 16}, {17, 18, 19, 20}, {21, 22, 23, 24},
                                       {25, 26, 27, 28}, {29, 30, 31, 32}, {33, 34, 35, 36}};
  std::size_t sizes[2];
  for (int n = 2; n <= 3; ++n) {
    ts::SerialiserWriter w(true);
    ts::WriteSpline<anPackedQuaternion>(w, anAnimationSplineCubic<anPackedQuaternion>(n, times, points));
    sizes[n - 2] = w.Bytes().size();
    auto read = an_test::Load<anPackedQuaternion>(w, true);
    auto* cubic = dynamic_cast<anAnimationSplineCubic<anPackedQuaternion>*>(read.get());
    ASSERT_NE(cubic, nullptr);
    // The points come in threes per key, so the second key's last point is points[5], which starts
    // at 21.
    ExpectPacked(cubic->GetKeys()[1].twoThirdsPoint, 21, 22, 23, 24);
  }
  // Subtracting the two sizes cancels whatever the stream holds besides the keys.
  EXPECT_EQ(sizes[1] - sizes[0], 28u);
}

TEST(PackedSpline, OldCubicTangentsConvertInPackedArithmetic) {
  ts::SerialiserWriter w(false);
  const std::vector<ts::SplineKey<anPackedQuaternion>> keys = {{0.0f, {{0, 0, 0, 0}, {300, 0, 0, 0}, {300, 0, 0, 0}}},
                                                               {2.0f, {{600, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}};
  ts::WriteKeyedSpline1<anPackedQuaternion>(w, "Cubic", keys,
                                            {"keyDataArray:", "keyVelocityStartArray:", "keyVelocityEndArray:"});
  auto read = an_test::Load<anPackedQuaternion>(w, false);
  auto* cubic = dynamic_cast<anAnimationSplineCubic<anPackedQuaternion>*>(read.get());
  ASSERT_NE(cubic, nullptr);
  // (20·0 + 7·600 + (4·300 − 2·300)·2) / 27 and (7·0 + 20·600 + (2·300 − 4·300)·2) / 27, each step truncated.
  EXPECT_NEAR(cubic->GetKeys()[0].thirdPoint.w, 200, 1);
  // The sums are 5400 / 27 = 200 above and 10800 / 27 = 400 here; the margin of 1 covers the
  // truncation.
  EXPECT_NEAR(cubic->GetKeys()[0].twoThirdsPoint.w, 400, 1);
  // The last key has no following key to form a segment with, so its point is simply its own
  // value.
  EXPECT_EQ(cubic->GetKeys()[1].thirdPoint.w, 600);
}

}  // namespace
