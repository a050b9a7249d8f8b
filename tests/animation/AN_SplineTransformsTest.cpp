/*
 * Checks how a transform changes the keys of animation splines in place, and how a spline of
 * three-dimensional rotations becomes one of quaternions. The tests build small splines from plain
 * arrays, pass them to one of these functions and read single keys back. Rotation and translation
 * splines use different parts of a transform, so the constants also carry parts that must leave no
 * trace in the results.
 */
#include "animation/AN_SplineTransforms.h"

#include "animation/AN_PackedSplines.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector4D.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const mlTransform kScaledAndMoved(mlQuaternionIdentity, mlVector3D(5.0f, 6.0f, 7.0f), 2.0f);
// A quarter turn about z takes x to y and y to -x. The scale of 3 must have no effect on
// rotations: if it leaked in, 0.8 would come out as 2.4.
const mlTransform kTurn(mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707964f), mlVector3D(1.0f, 2.0f, 3.0f), 3.0f);

TEST(SplineTransforms, RotationKeepsTheScalarAndIgnoresScaleAndTranslation) {
  const float times[] = {0.0f, 1.0f};
  // The scalar sits in x and the vector in y, z and w, so the first key's vector (0.8, 0, 0) turns
  // to (0, 0.8, 0) and is found in z.
  const mlVector4D q[] = {{0.6f, 0.8f, 0.0f, 0.0f}, {-0.25f, 0.0f, 0.5f, 0.0f}};
  anAnimationSplineLinear<mlVector4D> same(2, times, q);
  TransformRotationSpline(&same, kScaledAndMoved);
  EXPECT_FLOAT_EQ(same.GetKeys()[0].data.y, 0.8f);
  anAnimationSplineLinear<mlVector4D> turned(2, times, q);
  TransformRotationSpline(&turned, kTurn);
  EXPECT_EQ(turned.GetKeys()[0].data.x, 0.6f);
  EXPECT_EQ(turned.GetKeys()[1].data.x, -0.25f);
  EXPECT_NEAR(turned.GetKeys()[0].data.z, 0.8f, 1e-3f);
  EXPECT_NEAR(turned.GetKeys()[0].data.y, 0.0f, 1e-3f);

  const anPackedQuaternion p[] = {{-7, 30000, 0, 0}, {9, 0, 0, 0}};
  anAnimationSplineLinear<anPackedQuaternion> packed(2, times, p);
  TransformRotationSpline(&packed, kTurn);
  EXPECT_EQ(packed.GetKeys()[0].data.w, -7);
  EXPECT_NEAR(packed.GetKeys()[0].data.y, 30000, 40);

  const mlVector3D v[] = {{1, 0, 0}, {0, 1, 0}};
  const mlVector3D vel[] = {{1, 0, 0}, {0, 0, 0}};
  anAnimationSplineCubicC2<mlVector3D> c2(2, times, v, vel);
  TransformRotationSpline(&c2, kTurn);
  EXPECT_NEAR(c2.GetKeyVelocity(0).y, 1.0f, 1e-3f);
  EXPECT_NEAR(c2.GetKeyData(1).x, -1.0f, 1e-3f);
}

TEST(SplineTransforms, ConstantAndScalarAreLeftAsTheyAre) {
  const float times[] = {0.0f, 1.0f};
  const mlVector3D v[] = {{1, 2, 3}, {4, 5, 6}};
  anAnimationSplineConstant<mlVector3D> constant(2, times, v);
  TransformTranslationSpline(&constant, kScaledAndMoved);
  TransformRotationSpline(&constant, kTurn);
  EXPECT_EQ(constant.GetDataSlow(0.0f).x, 1.0f);
  anAnimationSplineScalar<mlVector3D> scalar(new anAnimationSplineLinear<float>(2, times, times), v[0]);
  TransformTranslationSpline(&scalar, kScaledAndMoved);
  EXPECT_EQ(scalar.GetDirection().z, 3.0f);
}

TEST(SplineTransforms, TranslationScalesEveryPointWithoutMovingIt) {
  const float times[] = {0.0f, 1.0f};
  // Each key takes three points: its value, thirdPoint and twoThirdsPoint. All are doubled; adding
  // the translation as well would make the first z 13 instead of 6.
  const mlVector3D points[] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {-1, 0, 1}, {0, 0, 0}, {0, 0, 0}};
  anAnimationSplineCubic<mlVector3D> cubic(2, times, points);
  TransformTranslationSpline(&cubic, kScaledAndMoved);
  EXPECT_FLOAT_EQ(cubic.GetKeys()[0].data.z, 6.0f);
  EXPECT_FLOAT_EQ(cubic.GetKeys()[0].thirdPoint.x, 8.0f);
  EXPECT_FLOAT_EQ(cubic.GetKeys()[0].twoThirdsPoint.y, 16.0f);
  EXPECT_FLOAT_EQ(cubic.GetKeys()[1].data.x, -2.0f);
}

TEST(SplineTransforms, ThreeDimensionalRotationsBecomeQuaternions) {
  const float times[] = {0.0f, 1.0f, 2.0f};
  const mlVector3D v[] = {{0, 0, 0}, {0.6f, 0, 0}, {1.2f, 0, 0}};
  anAnimationSplineConstant<mlVector3D> source(3, times, v);
  std::unique_ptr<anAnimationSpline<mlVector4D>> converted(anConvert3DTo4DSpline(&source));
  auto* cubic = dynamic_cast<anAnimationSplineCubic<mlVector4D>*>(converted.get());
  ASSERT_NE(cubic, nullptr);
  ASSERT_EQ(cubic->GetKeyFrameCount(), 3);
  // 0.6 pairs with -0.8 because 0.36 + 0.64 = 1. The 1.2 lies past 1 and comes back as 2 - 1.2 =
  // 0.8, with both signs reversed.
  const mlVector4D expected[] = {{-1, 0, 0, 0}, {-0.8f, 0.6f, 0, 0}, {0.6f, -0.8f, 0, 0}};
  for (int k = 0; k < 3; ++k) {
    const auto& key = cubic->GetKeys()[k];
    EXPECT_EQ(key.time, times[k]);
    EXPECT_NEAR(key.data.x, expected[k].x, 1e-6f) << k;
    EXPECT_NEAR(key.data.y, expected[k].y, 1e-6f) << k;
  }
  // No segment follows the last key, so its control points rest on its own value.
  const auto& last = cubic->GetKeys()[2];
  EXPECT_EQ(last.thirdPoint.x, last.data.x);
  EXPECT_EQ(last.twoThirdsPoint.y, last.data.y);
}

}  // namespace
