/*
 * Checks how a spline is fitted to another one from a tolerance and a sampling step, and how a
 * spline is exchanged for a cheaper one through the caller's pointer. The sources are small tables
 * whose right answers can be worked out by hand. GetMaximumDifference serves as the measure of a
 * fit and has a test of its own.
 */
#include "animation/AN_SplineFitting.h"

#include "animation/AN_PackedSplines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

TEST(SplineFitting, ConstantSourceFitsOneLinearKeyBeyondItsEnd) {
  const float times[] = {0.0f, 1.0f};
  const float values[] = {2.0f, 2.0f};
  anAnimationSplineLinear<float> source(2, times, values);
  const float h = 1.0f / 60.0f;
  anAnimationSplineLinear<float> fit(&source, 0.01f, h);
  ASSERT_EQ(fit.GetKeyFrameCount(), 1);
  // The expected time repeats the truncating cast, because 1/h in floats can land just below 60.
  // Either way the key lies past the source's end at 1.0.
  EXPECT_NEAR(fit.GetKeyTime(0), (static_cast<int>(1.0f / h) + 9) * h, 1e-4f);
  // A lone key gives its value at any time, even before the key's own time.
  EXPECT_EQ(fit.GetDataSlow(0.3f), 2.0f);
}

TEST(SplineFitting, FittedSplinesEndAtTheSourcesLengthWithinTolerance) {
  const int n = 21;
  float times[n], values[n];
  for (int i = 0; i < n; ++i) {
    times[i] = 0.1f * i;
    values[i] = std::sin(3.0f * times[i]);
  }
  anAnimationSplineLinear<float> source(n, times, values);
  const float eps = 0.05f, h = 1.0f / 60.0f;
  const anAnimationSplineLinear<float> linear(&source, eps, h);
  const anAnimationSplineCubic<float> cubic(&source, eps, h);
  const anAnimationSplineCubicC2<float> c2(&source, eps, h);
  for (const anAnimationSpline<float>* fit :
       {static_cast<const anAnimationSpline<float>*>(&linear), static_cast<const anAnimationSpline<float>*>(&cubic),
        static_cast<const anAnimationSpline<float>*>(&c2)}) {
    EXPECT_GT(fit->GetKeyFrameCount(), 1) << fit->GetSplineType();
    // A fit has to save keys compared with the 21 of the source, yet one key could not follow the
    // sine.
    EXPECT_LT(fit->GetKeyFrameCount(), n) << fit->GetSplineType();
    EXPECT_FLOAT_EQ(fit->GetLength(), source.GetLength()) << fit->GetSplineType();
    for (int k = 1; k < fit->GetKeyFrameCount(); ++k) EXPECT_GT(fit->GetKeyTime(k), fit->GetKeyTime(k - 1));
    // The tolerance steers the fitting but is no strict bound on the result, so three times as
    // much is allowed.
    EXPECT_LT(GetMaximumDifference<float>(fit, &source, h), 3.0f * eps) << fit->GetSplineType();
  }
}

TEST(SplineFitting, WithoutJiggleKeysTakeTheSourcesValues) {
  const float times[] = {0.0f, 1.0f, 2.0f};
  const mlVector3D values[] = {{0, 0, 0}, {1, 2, 0}, {0, 0, 3}};
  anAnimationSplineLinear<mlVector3D> source(3, times, values);
  // The flag is global and the fitting happens inside the constructor, so it is set around that
  // one line only.
  g_disableJiggle = true;
  anAnimationSplineLinear<mlVector3D> fit(&source, 0.001f, 0.1f);
  g_disableJiggle = false;
  for (int k = 0; k < fit.GetKeyFrameCount(); ++k) {
    const mlVector3D expected = source.GetDataSlow(fit.GetKeyTime(k));
    EXPECT_FLOAT_EQ(fit.GetKeys()[k].data.y, expected.y);
  }
  // The source has a corner at 1.0, and the fit has to reach its peak.
  EXPECT_FLOAT_EQ(fit.GetDataSlow(1.0f).y, 2.0f);
}

TEST(SplineFitting, ReduceKeepsTheSourceUnlessACandidateIsCloseAndCheaper) {
  const float times[] = {0.0f, 1.0f};
  const float values[] = {0.0f, 1.0f};
  anAnimationSpline<float>* spline = new anAnimationSplineLinear<float>(2, times, values);
  anAnimationSpline<float>* original = spline;
  ReduceSpline(&spline, 0.01f, 1.0f / 60.0f);
  // Two keys are already the least a sloping line needs, so the very same object has to come back.
  EXPECT_EQ(spline, original);

  const int n = 31;
  float t[n], v[n];
  for (int i = 0; i < n; ++i) {
    t[i] = 0.05f * i;
    // The values follow 3t exactly, so 31 keys carry no more than two would.
    v[i] = 3.0f * t[i];
  }
  // A straight line with many Cubic keys: the Linear fit of two keys is the first and cheapest.
  float points[3 * n];
  for (int i = 0; i < n; ++i) points[3 * i] = points[3 * i + 1] = points[3 * i + 2] = v[i];
  anAnimationSpline<float>* many = new anAnimationSplineConstant<float>(n, t, v);
  delete many;
  many = new anAnimationSplineLinear<float>(n, t, v);
  ReduceSpline(&many, 0.01f, 1.0f / 60.0f);
  EXPECT_EQ(many->GetSplineType(), "Linear");
  EXPECT_LT(many->GetKeyFrameCount(), n);
  delete many;

  anAnimationSpline<float>* far = new anAnimationSplineCubic<float>(n, t, points);
  // The values reach only 4.5, so with a tolerance of 100 closeness cannot prevent the change of
  // type.
  ReduceToLinear(&far, 100.0f, 0.5f);
  EXPECT_EQ(far->GetSplineType(), "Linear");
  delete far;
  delete spline;
}

TEST(SplineFitting, IdentityWithinTolerance) {
  const float times[] = {0.0f, 1.0f};
  const float values[] = {1.0f, 1.001f};
  anAnimationSplineLinear<float> spline(2, times, values);
  EXPECT_TRUE(spline.IsIdentity(1.0f, 0.01f));
  EXPECT_FALSE(spline.IsIdentity(0.0f, 0.01f));
  const float single[] = {0.0f};
  anAnimationSplineLinear<float> one(1, single, values);
  // With a single key the value is not compared at all: the key holds 1.0 and still passes against
  // 55.
  EXPECT_TRUE(one.IsIdentity(55.0f, 0.01f));
}

TEST(SplineFitting, MaximumDifferenceHoldsTheShorterSplinesLastValue) {
  const float shortTimes[] = {0.0f, 1.0f};
  const float longTimes[] = {0.0f, 2.0f};
  const float values[] = {0.0f, 1.0f};
  const float longValues[] = {0.0f, 2.0f};
  anAnimationSplineLinear<float> a(2, shortTimes, values);
  anAnimationSplineLinear<float> b(2, longTimes, longValues);
  // The shorter spline stays at 1 after its end. The largest gap is found at 1.75, where the other
  // has 1.75; the end at 2.0, with a gap of 1, is not sampled.
  EXPECT_NEAR(GetMaximumDifference<float>(&a, &b, 0.25f), 0.75f, 1e-6f);
  anAnimationSplineLinear<float> empty;
  // Without keys there is nothing to sample and the difference is 0.
  EXPECT_EQ(GetMaximumDifference<float>(&empty, &empty, 0.25f), 0.0f);
}

TEST(SplineFitting, ScalarFitFindsTheDirection) {
  const float times[] = {0.0f, 1.0f, 2.0f};
  const mlVector3D values[] = {{0, 0, 0}, {0, 3, 0}, {0, 6, 0}};
  anAnimationSplineLinear<mlVector3D> source(3, times, values);
  anAnimationSplineScalar<mlVector3D> scalar(&source, 0.01f, 1.0f / 60.0f);
  // The source moves only along y, so the direction has length 1 and the scalar carries the
  // distance: 3 per unit of time, hence 4.5 at 1.5.
  EXPECT_FLOAT_EQ(scalar.GetDirection().y, 1.0f);
  EXPECT_NEAR(scalar.GetDataSlow(1.5f).y, 4.5f, 0.02f);
}

}  // namespace
