/*
 * Checks how animation splines are evaluated, loaded, written, cloned and packed into caller-owned
 * memory. The first tests build splines from plain arrays and compare values, velocities and the
 * cached key index. The file tests write blocks through a serialiser as text or binary and load
 * them back, covering older layouts, unknown types and round trips. The packing test deletes
 * originals before it reads their copies, so a copy that still pointed at its original would show
 * up. Counts or nesting the loader refuses end the process and are checked with death tests.
 */
#include "animation/AN_AnimationSpline.h"

#include "animation/AN_PackedSplines.h"
#include "files/PK_Serialiser.h"
#include "tests/animation/AN_SplineTestSupport.h"
#include "tests/support/TS_SplineObjectWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

namespace {

using an_test::CapturedLoadErrors;
using an_test::Load;
using Keys = std::vector<ts::SplineKey<float>>;

// The start value of -99 lies outside what the tests expect, so a GetData that writes nothing is
// seen as a wrong value.
float Value(const anAnimationSpline<float>& spline, float time) {
  float out = -99.0f;
  spline.GetData(out, time);
  return out;
}

float Velocity(const anAnimationSpline<float>& spline, float time) {
  float out = -99.0f;
  spline.GetVelocity(out, time);
  return out;
}

TEST(AnimationSpline, LookupHoldsTheEndsAndCachesTheSegment) {
  const float times[] = {0.0f, 1.0f, 2.0f};
  const float values[] = {10.0f, 20.0f, 40.0f};
  anAnimationSplineLinear<float> spline(3, times, values);
  struct Case {
    float time, value;
    int cache;
  };
  // A key's time belongs to the segment that starts there, so 1.0 caches key 1. Inside a segment
  // the value is blended: 1.5 is halfway from 20 to 40 and gives 30. Times outside the keys hold
  // the nearest end, and past the last key the cache is 2, the last key itself.
  const Case cases[] = {{-1.0f, 10.0f, 0}, {0.0f, 10.0f, 0}, {0.5f, 15.0f, 0}, {1.0f, 20.0f, 1},
                        {1.5f, 30.0f, 1},  {2.0f, 40.0f, 2}, {3.0f, 40.0f, 2}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Value(spline, c.time), c.value) << c.time;
    EXPECT_EQ(spline.GetKeyIndexCache(), c.cache) << c.time;
  }
}

TEST(AnimationSpline, LookupStepsForwardWrapsToTheStartAndScansOtherwise) {
  const float times[] = {0.0f, 1.0f, 2.0f, 3.0f};
  const float values[] = {0.0f, 1.0f, 2.0f, 3.0f};
  anAnimationSplineLinear<float> spline(4, times, values);
  // The cache is only a starting point for the search, and the answer must not depend on it. From
  // key 1, time 2.5 is one step forward to key 2. Time 0.2 then lies behind the cached key and is
  // found at the start.
  spline.GetKeyAndTween(1.5f);
  EXPECT_EQ(spline.GetKeyIndexCache(), 1);
  EXPECT_FLOAT_EQ(spline.GetKeyAndTween(2.5f), 0.5f);
  EXPECT_EQ(spline.GetKeyIndexCache(), 2);
  spline.GetKeyAndTween(0.2f);
  EXPECT_EQ(spline.GetKeyIndexCache(), 0);
  // Puts the cache on the last key, so that 1.2 is in neither the next segment nor the first one.
  // A scan has to find key 1, with a tween of 1.2 - 1.0 = 0.2.
  spline.SetKeyIndexCache(3);
  EXPECT_FLOAT_EQ(spline.GetKeyAndTween(1.2f), 0.2f);
  EXPECT_EQ(spline.GetKeyIndexCache(), 1);
}

TEST(AnimationSpline, KeyTypesEvaluateTheirCurves) {
  const float two[] = {0.0f, 1.0f};
  const float constantValues[] = {3.0f, 7.0f};
  anAnimationSplineConstant<float> constant(2, two, constantValues);
  const float linearTimes[] = {0.0f, 2.0f};
  const float linearValues[] = {0.0f, 4.0f};
  anAnimationSplineLinear<float> linear(2, linearTimes, linearValues);
  const float cubicTimes[] = {0.0f, 3.0f};
  // Three numbers for each key: its value, then the curve's points at one third and two thirds of
  // the way to the next key. With 0, 1, 2 and the next value 3 over three seconds, the curve is a
  // straight line of slope 1, so 1.5 gives (0 + 3 + 6 + 3) / 8 = 1.5.
  const float cubicPoints[] = {0.0f, 1.0f, 2.0f, 3.0f, 3.0f, 3.0f};
  anAnimationSplineCubic<float> cubic(2, cubicTimes, cubicPoints);
  const float c2Values[] = {0.0f, 1.0f};
  const float c2Velocities[] = {1.0f, 1.0f};
  anAnimationSplineCubicC2<float> c2(2, two, c2Values, c2Velocities);
  struct Case {
    const anAnimationSpline<float>* spline;
    float time, value, velocity;
  };
  // Value and velocity treat the two ends differently. Before the first key the value is held, but
  // the velocity is still that of the first segment: linear at -1 gives 0 with velocity 4 / 2 = 2.
  // From the last key on the velocity is zero.
  const Case cases[] = {
      {&constant, -1.0f, 3.0f, 0.0f}, {&constant, 0.99f, 3.0f, 0.0f}, {&constant, 1.0f, 7.0f, 0.0f},
      {&constant, 5.0f, 7.0f, 0.0f},  {&linear, 0.5f, 1.0f, 2.0f},    {&linear, -1.0f, 0.0f, 2.0f},
      {&linear, 2.0f, 4.0f, 0.0f},    {&linear, 3.0f, 4.0f, 0.0f},    {&cubic, 1.5f, 1.5f, 1.0f},
      {&cubic, 1.0f, 1.0f, 1.0f},     {&c2, 0.5f, 0.5f, 1.0f},        {&c2, 1.0f, 1.0f, 0.0f},
      {&c2, 4.0f, 1.0f, 0.0f},        {&c2, -1.0f, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Value(*c.spline, c.time), c.value, 1e-5f) << c.spline->GetSplineType() << " at " << c.time;
    EXPECT_NEAR(Velocity(*c.spline, c.time), c.velocity, 1e-5f) << c.spline->GetSplineType() << " at " << c.time;
    // The form with a weight scales the value: linear at 2.0 is 4, so a weight of 0.5 gives 2. The
    // total starts at zero, so nothing else is mixed in.
    float weighted = 0.0f;
    c.spline->GetData(weighted, c.time, 0.5f);
    EXPECT_NEAR(weighted, 0.5f * c.value, 1e-5f);
  }
}

TEST(AnimationSpline, ScalarScalesItsDirectionAndOutlivesItsSource) {
  const float times[] = {0.0f, 1.0f};
  const float values[] = {0.0f, 1.0f};
  // The scalar multiplies a fixed direction by a nested float spline: at 0.5 the nested value is
  // 0.5, so the result is (1, 0, 0), and the nested slope of 1 gives a velocity of (2, 0, 0).
  auto* scalar = new anAnimationSplineScalar<mlVector3D>(new anAnimationSplineLinear<float>(2, times, values),
                                                         mlVector3D(2.0f, 0.0f, 0.0f));
  std::unique_ptr<anAnimationSpline<mlVector3D>> clone(scalar->Clone());
  // Deleted before the clone is read, so the clone must hold its own copy of the nested spline.
  delete scalar;
  const mlVector3D value = clone->GetDataSlow(0.5f);
  const mlVector3D velocity = clone->GetVelocitySlow(0.5f);
  EXPECT_FLOAT_EQ(value.x, 1.0f);
  EXPECT_FLOAT_EQ(value.y, 0.0f);
  EXPECT_FLOAT_EQ(velocity.x, 2.0f);
  EXPECT_FLOAT_EQ(clone->GetLength(), 1.0f);
  EXPECT_EQ(clone->GetKeyFrameCount(), 2);
}

TEST(AnimationSpline, SplinesWithoutDataYieldZeroAndReadNothing) {
  anAnimationSplineCubicC2<mlVector3D> empty;
  const mlVector3D v = empty.GetDataSlow(1.0f);
  EXPECT_EQ(v.x + v.y + v.z, 0.0f);
  EXPECT_EQ(empty.GetLength(), 0.0f);
  anAnimationSplineScalar<float> scalar;
  EXPECT_EQ(scalar.GetDataSlow(0.5f), 0.0f);
  EXPECT_EQ(scalar.GetVelocitySlow(0.5f), 0.0f);
  EXPECT_EQ(scalar.GetLength(), 0.0f);
  // Two keys at one time: before them the velocity is zero, not a division by zero.
  const float times[] = {1.0f, 1.0f, 2.0f};
  const float points[] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
  anAnimationSplineCubic<float> cubic(3, times, points);
  // An exact comparison is enough to catch a division by the zero duration, since neither infinity
  // nor NaN equals zero.
  EXPECT_EQ(Velocity(cubic, 0.0f), 0.0f);
  const float values[] = {0.0f, 1.0f, 2.0f};
  anAnimationSplineCubicC2<float> c2(3, times, values, values);
  EXPECT_EQ(Velocity(c2, 0.0f), 0.0f);
}

class AnimationSplineFile : public ::testing::TestWithParam<bool> {};

TEST_P(AnimationSplineFile, UnknownTypesAndVersionsAreReportedAndSkipped) {
  const bool binary = GetParam();
  CapturedLoadErrors errors;
  ts::SerialiserWriter w(binary);
  // The four splines stand one after another inside Outer. A load has to use up its whole block,
  // even one it refuses, or the next load would start in the middle of the old block. The Constant
  // at the end proves the position by returning its 4.0.
  w.BeginBlock("Outer");
  w.BeginBlock("CubicB").Text("Version\t").Int(2).NewLine().EndBlock();
  w.BeginBlock("Keyframe").Text("Version\t").Int(2).NewLine().EndBlock();
  w.BeginBlock("Linear").Text("Version\t").Int(3).NewLine().Text("anything\t").Int(5).NewLine().EndBlock();
  ts::WriteKeyedSpline<float>(w, "Constant", {{0.0f, {4.0f}}}, 1);
  w.EndBlock();
  ts::SerialiserReader s(w.Bytes(), binary);
  s->BeginBlock("Outer", nullptr);
  for (int i = 0; i < 3; ++i) {
    std::unique_ptr<anAnimationSpline<float>> spline(anAnimationSpline<float>::LoadSpline(*s));
    EXPECT_EQ(spline->GetKeyFrameCount(), 0);
    EXPECT_EQ(spline->GetDataSlow(1.0f), 0.0f);
    // An unknown type name gives an empty CubicC2 in its place, so the caller never gets null
    // here. The third block has a known type, and its newer version leaves it without keys.
    if (i < 2) {
      EXPECT_NE(dynamic_cast<anAnimationSplineCubicC2<float>*>(spline.get()), nullptr);
    }
  }
  std::unique_ptr<anAnimationSpline<float>> after(anAnimationSpline<float>::LoadSpline(*s));
  EXPECT_EQ(after->GetDataSlow(0.0f), 4.0f);
  ASSERT_EQ(errors.messages.size(), 3u);
  EXPECT_EQ(errors.messages[0], "Unrecognised splineType: CubicB");
  EXPECT_EQ(errors.messages[1], "Unrecognised splineType: Keyframe");
  EXPECT_EQ(errors.messages[2], "Version mismatch in anAnimationSpline (data == 3, code == 2)");
}

template <class T>
void ExpectSameKeys(const anAnimationSpline<T>& a, const anAnimationSpline<T>& b) {
  // Both splines are written as binary whatever form is under test, and the bytes are compared.
  // This gives an exact comparison for any T that can be written, without needing an equality
  // operator for its keys.
  ts::SerialiserWriter wa(true), wb(true);
  ts::WriteSpline<T>(wa, a);
  ts::WriteSpline<T>(wb, b);
  EXPECT_EQ(wa.Bytes(), wb.Bytes()) << a.GetSplineType();
}

// Since the keys are compared exactly, the text form too has to keep each float to its last bit.
template <class T>
void ExpectRoundTrip(const anAnimationSpline<T>& spline, bool binary) {
  ts::SerialiserWriter w(binary);
  ts::WriteSpline<T>(w, spline);
  auto read = Load<T>(w, binary);
  EXPECT_EQ(read->GetSplineType(), spline.GetSplineType());
  EXPECT_EQ(read->GetKeyFrameCount(), spline.GetKeyFrameCount());
  ExpectSameKeys<T>(*read, spline);
}

TEST_P(AnimationSplineFile, EveryKeyTypeReadsBackWhatWasWritten) {
  const bool binary = GetParam();
  const float times[] = {0.0f, 0.5f, 2.0f};
  // Nine vectors, because the cubic takes three for each of its three keys. Constant and linear
  // read just the first three, and CubicC2 takes its velocities from the fourth on.
  const mlVector3D v[] = {{1, 2, 3}, {-4, 5.25f, 6}, {7, 8, -9.5f}, {0, 1, 0}, {1, 0, 0},
                          {0, 0, 1}, {2, 2, 2},      {3, 3, 3},     {4, 4, 4}};
  const float f[] = {1.5f, -2.0f, 3.25f};
  ExpectRoundTrip<mlVector3D>(anAnimationSplineConstant<mlVector3D>(3, times, v), binary);
  ExpectRoundTrip<mlVector3D>(anAnimationSplineLinear<mlVector3D>(3, times, v), binary);
  ExpectRoundTrip<mlVector3D>(anAnimationSplineCubic<mlVector3D>(3, times, v), binary);
  ExpectRoundTrip<mlVector3D>(anAnimationSplineCubicC2<mlVector3D>(3, times, v, v + 3), binary);
  ExpectRoundTrip<mlVector3D>(
      anAnimationSplineScalar<mlVector3D>(new anAnimationSplineLinear<float>(3, times, f), v[0]), binary);
  const mlVector4D q[] = {{1, 0, 0, 0}, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 1, 0, 0}};
  ExpectRoundTrip<mlVector4D>(anAnimationSplineLinear<mlVector4D>(3, times, q), binary);
  ExpectRoundTrip<float>(anAnimationSplineCubicC2<float>(3, times, f, f), binary);
  const anPackedQuaternion p[] = {{30000, 0, 0, 0}, {0, 21213, -21213, 0}, {-5, 6, 7, 8},
                                  {1, 2, 3, 4},     {5, 6, 7, 8},          {9, 10, 11, 12},
                                  {13, 14, 15, 16}, {17, 18, 19, 20},      {21, 22, 23, 24}};
  ExpectRoundTrip<anPackedQuaternion>(anAnimationSplineCubic<anPackedQuaternion>(3, times, p), binary);
  ExpectRoundTrip<anPackedQuaternion>(anAnimationSplineLinear<anPackedQuaternion>(3, times, p), binary);
}

TEST_P(AnimationSplineFile, OldCubicTangentsBecomePoints) {
  const bool binary = GetParam();
  // In the old layouts a key holds a value and two tangents. With tangents of 1 over two seconds,
  // a third of the segment is 2/3, so the points become 0 + 2/3 and 2 - 2/3 = 4/3. The last key
  // has no segment after it, and both of its points fall on its value, 2.
  const Keys keys = {{0.0f, {0.0f, 1.0f, 1.0f}}, {2.0f, {2.0f, 1.0f, 1.0f}}};
  // The tangents come in two layouts: form 0 writes them as separate named arrays, form 1 as keys
  // of version 1. Both must end in the same points.
  for (int form = 0; form < 2; ++form) {
    ts::SerialiserWriter w(binary);
    if (form == 0) {
      ts::WriteKeyedSpline1<float>(w, "Cubic", keys,
                                   {"keyDataArray:", "keyVelocityStartArray:", "keyVelocityEndArray:"});
    } else {
      ts::WriteKeyedSpline<float>(w, "Cubic", keys, 1);
    }
    auto spline = Load<float>(w, binary);
    auto* cubic = dynamic_cast<anAnimationSplineCubic<float>*>(spline.get());
    ASSERT_NE(cubic, nullptr);
    EXPECT_NEAR(cubic->GetKeys()[0].thirdPoint, 2.0f / 3.0f, 1e-6f) << form;
    EXPECT_NEAR(cubic->GetKeys()[0].twoThirdsPoint, 4.0f / 3.0f, 1e-6f) << form;
    EXPECT_EQ(cubic->GetKeys()[1].thirdPoint, 2.0f);
    EXPECT_EQ(cubic->GetKeys()[1].twoThirdsPoint, 2.0f);
  }
}

TEST_P(AnimationSplineFile, FirstFormCarriesVelocitiesAndScalarsTheirNestedCount) {
  const bool binary = GetParam();
  ts::SerialiserWriter w(binary);
  ts::WriteKeyedSpline1<float>(w, "CubicC2", {{0.0f, {0.0f, 1.0f}}, {1.0f, {1.0f, 1.0f}}},
                               {"keyDataArray:", "keyVelocityArray:"});
  auto c2 = Load<float>(w, binary);
  EXPECT_NEAR(c2->GetDataSlow(0.5f), 0.5f, 1e-6f);
  const float times[] = {0.0f, 1.0f, 3.0f};
  const float values[] = {0.0f, 1.0f, 2.0f};
  anAnimationSplineLinear<float> nested(3, times, values);
  ts::SerialiserWriter scalar(binary);
  ts::WriteScalarSpline<float>(scalar, 2.0f, &nested, 1);
  // The key count is that of the nested spline, 3. At 2.0 the nested spline is halfway between 1
  // and 2, and 1.5 times the factor 2 gives 3.
  auto read = Load<float>(scalar, binary);
  EXPECT_EQ(read->GetKeyFrameCount(), 3);
  EXPECT_FLOAT_EQ(read->GetDataSlow(2.0f), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Forms, AnimationSplineFile, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Binary" : "Text"; });

TEST(AnimationSpline, PackedIntoABlockTheCopyStandsAlone) {
  const float times[] = {0.0f, 1.0f, 2.0f};
  const mlVector4D values[] = {{0, 0, 0, 1}, {0, 0, 2, 0}, {4, 0, 0, 0}};
  auto* linear = new anAnimationSplineLinear<mlVector4D>(3, times, values);
  // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up: 100
  // bytes would become 115 / 16 * 16 = 112.
  void* block = std::aligned_alloc(16, (static_cast<std::size_t>(linear->GetClassSize()) + 15) / 16 * 16);
  anAnimationSpline<mlVector4D>* copy = linear->CopyIntoBlock(static_cast<char*>(block));
  delete linear;
  EXPECT_FLOAT_EQ(copy->GetDataSlow(1.5f).x, 2.0f);
  std::unique_ptr<anAnimationSpline<mlVector4D>> heap(copy->CopyFromBlock());
  // The copy lives in memory it did not allocate, so its destructor is called by hand and the
  // block is freed afterwards; delete would be wrong here. The heap copy is read after both steps
  // and must not refer to the block.
  copy->~anAnimationSpline<mlVector4D>();
  std::free(block);
  EXPECT_FLOAT_EQ(heap->GetDataSlow(0.5f).z, 1.0f);

  const float ft[] = {0.0f, 1.0f};
  auto* scalar = new anAnimationSplineScalar<float>(new anAnimationSplineLinear<float>(2, ft, ft), 3.0f);
  alignas(16) char scalarBlock[sizeof(anAnimationSplineScalar<float>)];
  // Checked before the copy, because the buffer is exactly as large as the scalar object, and a
  // larger class size would write past its end.
  ASSERT_EQ(scalar->GetClassSize(), static_cast<int>(sizeof scalarBlock));
  anAnimationSpline<float>* scalarCopy = scalar->CopyIntoBlock(scalarBlock);
  delete scalar;
  std::unique_ptr<anAnimationSpline<float>> scalarHeap(scalarCopy->CopyFromBlock());
  EXPECT_FLOAT_EQ(scalarCopy->GetDataSlow(0.5f), 1.5f);
  scalarCopy->~anAnimationSpline<float>();
  EXPECT_FLOAT_EQ(scalarHeap->GetDataSlow(1.0f), 3.0f);
}

TEST(AnimationSpline, MemoryCostsCountObjectsAndKeys) {
  const float times[] = {0.0f, 1.0f};
  const float values[] = {0.0f, 1.0f};
  anAnimationSplineLinear<float> linear(2, times, values);
  anAnimationSplineCubicC2<float> c2(2, times, values, values);
  const anMemoryCost cost = linear.GetMemorySize();
  // Slot 14 has to hold the key bytes, here two keys. CubicC2 is expected to add four bytes for
  // each key beyond its KeyData. The total must equal slots 4 and 14 together, so no cost may turn
  // up in another slot.
  EXPECT_EQ(cost.GetCost(14), 2 * static_cast<int>(sizeof(anAnimationSplineLinear<float>::KeyData)));
  EXPECT_EQ(c2.GetMemorySize().GetCost(14), 2 * static_cast<int>(sizeof(anAnimationSplineCubicC2<float>::KeyData) + 4));
  EXPECT_GT(cost.GetCost(4), 0);
  EXPECT_EQ(cost.GetTotalCost(), cost.GetCost(4) + cost.GetCost(14));
}

using AnimationSplineDeathTest = AnimationSplineFile;

TEST_P(AnimationSplineDeathTest, KeyCountsTheDataCannotHoldAreFatal) {
  const bool binary = GetParam();
  ts::SerialiserWriter negative(binary);
  ts::WriteKeyedSpline<float>(negative, "Linear", {}, 1, -5);
  EXPECT_EXIT(Load<float>(negative, binary), ::testing::ExitedWithCode(1), "spline keyFrameCount is negative");
  ts::SerialiserWriter many(binary);
  // One key is written and a billion are announced. The loader has to compare the count with the
  // data that is there, not rely on it.
  ts::WriteKeyedSpline<float>(many, "Linear", {{0.0f, {1.0f}}}, 1, 1000000000);
  EXPECT_EXIT(Load<float>(many, binary), ::testing::ExitedWithCode(1), "spline holds fewer keys than keyFrameCount");
}

TEST(AnimationSplineDeathTest, ScalarsNestOnlySoDeep) {
  ts::SerialiserWriter w(true);
  // Each block is the nested spline of the one around it, so loading goes one level deeper for
  // each. Forty levels are beyond the limit, and the load stops with an error instead of going on
  // down.
  for (int i = 0; i < 40; ++i) w.BeginBlock("Scalar").Int(1).Float(1.0f);
  for (int i = 0; i < 40; ++i) w.EndBlock();
  EXPECT_EXIT(Load<float>(w, true), ::testing::ExitedWithCode(1), "spline blocks nested too deep");
}

INSTANTIATE_TEST_SUITE_P(Forms, AnimationSplineDeathTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Binary" : "Text"; });

}  // namespace
