/*
 * Pins down how a bounding volume behaves as one of three kinds (zero, sphere or infinite) and
 * what its operations give when the kinds meet. Two shared constants and a small helper supply the
 * operands, and the merge and containment tests walk tables of pairs whose row names appear in a
 * failure. Later tests cover scaling, transforming and comparing, then two ways of fitting a
 * sphere to points, with the quick fit as the upper bound for the slow one. The tests change local
 * volumes only, so their order does not matter.
 */
#include "graphics/scene/GX_BoundingVolume.h"

#include "foundation/maths/ML_Transform.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

namespace {

const gxBoundingVolume kInfinite(gxBoundingVolumeType_Infinite);
const gxBoundingVolume kZero(gxBoundingVolumeType_Zero);

gxBoundingVolume Sphere(float x, float y, float z, float r) {
  return gxBoundingVolume(mlVector3D(x, y, z), r);
}

TEST(BoundingVolume, KindsComeFromTheRadius) {
  EXPECT_EQ(gxBoundingVolume().GetType(), gxBoundingVolumeType_Zero);
  EXPECT_EQ(kInfinite.GetSphereRadius(), 3.4028235e37f);
  // The bit pattern pins the exact float, a tenth of the largest one, because the infinite kind is
  // recognised by this value alone.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(kInfinite.GetSphereRadius()), 0x7DCCCCCCu);
  // A radius of zero is still a sphere, a single point; it takes a negative radius to make the
  // zero kind.
  EXPECT_EQ(Sphere(0, 0, 0, 0).GetType(), gxBoundingVolumeType_Sphere);
  EXPECT_EQ(Sphere(0, 0, 0, -0.5f).GetType(), gxBoundingVolumeType_Zero);
  // Only the exact value is infinite.
  EXPECT_EQ(Sphere(0, 0, 0, 3.4e38f).GetType(), gxBoundingVolumeType_Sphere);
  gxBoundingVolume v = Sphere(1, 2, 3, 4);
  // Setting the sphere kind drops the radius from 4 to 0 but keeps the centre.
  v.SetType(gxBoundingVolumeType_Sphere);
  EXPECT_EQ(v.GetSphereRadius(), 0.0f);
  EXPECT_TRUE(ts::VectorNear(v.GetSphereCentre(), mlVector3D(1, 2, 3), 0));
}

TEST(BoundingVolume, MergeRules) {
  // A true merge spans both spheres and pads the radius by 0.1 percent. For radii 1 and 3 with
  // centres 10 apart the span is 1 + 10 + 3 = 14, so the radius is 7 and the centre lies 7 - 1 = 6
  // along x. Rows where one operand already covers the other expect that operand back without
  // padding.
  struct {
    const char* what;
    gxBoundingVolume a, b;
    mlVector3D centre;
    float radius;
  } const cases[] = {
      {"disjoint unit spheres 4 apart", Sphere(0, 0, 0, 1), Sphere(4, 0, 0, 1), {2, 0, 0}, 3.0f * 1.001f},
      {"into zero copies infinite", kZero, kInfinite, {0, 0, 0}, 3.4028235e37f},
      {"into zero copies a sphere", kZero, Sphere(1, 2, 3, 4), {1, 2, 3}, 4.0f},
      {"same centre keeps the larger", Sphere(1, 1, 1, 2), Sphere(1, 1, 1, 5), {1, 1, 1}, 5.0f},
      {"infinite absorbs", kInfinite, Sphere(1, 1, 1, 5), {0, 0, 0}, 3.4028235e37f},
      {"zero adds nothing", Sphere(1, 1, 1, 2), kZero, {1, 1, 1}, 2.0f},
      {"sphere into infinite-containing", Sphere(1, 1, 1, 2), kInfinite, {0, 0, 0}, 3.4028235e37f},
      {"unequal spheres", Sphere(0, 0, 0, 1), Sphere(10, 0, 0, 3), {(0.5f * 14 - 1), 0, 0}, 7.0f * 1.001f},
  };
  for (const auto& c : cases) {
    gxBoundingVolume v = c.a;
    v.Merge(c.b);
    EXPECT_TRUE(ts::VectorNear(v.GetSphereCentre(), c.centre, 1e-5f)) << c.what;
    EXPECT_FLOAT_EQ(v.GetSphereRadius(), c.radius) << c.what;
  }
}

TEST(BoundingVolume, ContainsAndIntersects) {
  const gxBoundingVolume big = Sphere(0, 0, 0, 10);
  const gxBoundingVolume small = Sphere(3, 0, 0, 2);
  const gxBoundingVolume apart = Sphere(30, 0, 0, 2);
  // The first column answers whether b lies within a, so swapping the operands matters. Zero is
  // contained even by zero, yet intersects nothing. At the rim, 8 + 2 equals the radius 10 and
  // still counts as contained.
  struct {
    const char* what;
    gxBoundingVolume a, b;
    bool contains, intersects;
  } const cases[] = {
      {"zero in zero", kZero, kZero, true, false},
      {"zero in sphere", big, kZero, true, false},
      {"sphere in zero", kZero, small, false, false},
      {"infinite in sphere", big, kInfinite, false, true},
      {"sphere in infinite", kInfinite, small, true, true},
      {"inner sphere", big, small, true, true},
      {"outer sphere", small, big, false, true},
      {"touching at the rim", big, Sphere(8, 0, 0, 2), true, true},
      {"apart", big, apart, false, false},
      {"infinite and zero", kInfinite, kZero, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.Contains(c.b), c.contains) << c.what;
    EXPECT_EQ(c.a.Intersects(c.b), c.intersects) << c.what;
  }
  EXPECT_TRUE(big.Contains(mlVector3D(10, 0, 0)));
  EXPECT_FALSE(big.Contains(mlVector3D(10.01f, 0, 0)));
  EXPECT_EQ(big.GetDistanceTo(mlVector3D(5, 0, 0)), 0.0f);
  // Distance is measured from the surface, 13 - 10 = 3, and is zero for a point inside.
  EXPECT_FLOAT_EQ(big.GetDistanceTo(mlVector3D(0, 13, 0)), 3.0f);
}

TEST(BoundingVolume, ScaleAndTransformLeaveInfiniteAndZeroAlone) {
  const mlTransform t(mlQuaternion(mlAxis::Z, ts::kPi / 2), mlVector3D(1, 2, 3), -2.0f);
  for (const gxBoundingVolume& special : {kInfinite, kZero}) {
    gxBoundingVolume v = special;
    // Scaling the infinite radius would give a finite float that no longer matches the marker
    // value, turning the volume into an ordinary sphere.
    v.Scale(3.0f);
    v.Transform(t);
    EXPECT_FALSE(v != special);
  }
  gxBoundingVolume v = Sphere(1, 0, 0, 2);
  v.Transform(t);
  // The transform's scale is -2, and the radius takes its magnitude: 2 * 2 = 4.
  EXPECT_FLOAT_EQ(v.GetSphereRadius(), 4.0f);
  EXPECT_TRUE(ts::VectorNear(v.GetSphereCentre(), t.TransformPoint(mlVector3D(1, 0, 0)), 1e-5f));
  v.Scale(0.5f);
  EXPECT_FLOAT_EQ(v.GetSphereRadius(), 2.0f);
}

TEST(BoundingVolume, InequalityHasATolerance) {
  const gxBoundingVolume a = Sphere(1, 2, 3, 4);
  // All four components are off by 5e-6 at once and still compare equal, while 0.001 in just one
  // of them does not.
  EXPECT_FALSE(a != Sphere(1 + 5e-6f, 2 + 5e-6f, 3 + 5e-6f, 4 + 5e-6f));
  EXPECT_TRUE(a != Sphere(1, 2, 3, 4.001f));
  EXPECT_TRUE(a != Sphere(1, 2.001f, 3, 4));
}

TEST(BoundingVolume, GenerateVolumeFitsTheBox) {
  gxBoundingVolume v = Sphere(5, 5, 5, 5);
  // No points turns an existing sphere into the zero kind, and the null array is allowed with a
  // count of 0.
  v.GenerateVolume(0, nullptr);
  EXPECT_EQ(v.GetType(), gxBoundingVolumeType_Zero);
  const mlVector3D one[] = {{3, 4, 5}};
  v.GenerateVolume(1, one);
  EXPECT_TRUE(ts::VectorNear(v.GetSphereCentre(), one[0], 0));
  EXPECT_EQ(v.GetSphereRadius(), 0.0f);
  v.GenerateVolumeSlow(1, one);
  EXPECT_EQ(v.GetSphereRadius(), 0.0f);
  const mlVector3D two[] = {{-2, 0, 0}, {2, 0, 0}};
  v.GenerateVolume(2, two);
  // The half extent of 2 is padded by 1 percent.
  EXPECT_FLOAT_EQ(v.GetSphereRadius(), 2.0f * 1.01f);
}

TEST(BoundingVolume, SlowFitIsNeverLooserAndEnclosesEveryPoint) {
  // A fixed seed makes each run with the same standard library see the same points.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-20.0f, 20.0f);
  for (int trial = 0; trial < 20; ++trial) {
    // The trials use 3 to 22 points, with z squeezed to within 6 of zero so that the clouds are
    // flat rather than cubic.
    std::vector<mlVector3D> points(3 + trial);
    for (mlVector3D& p : points) p = mlVector3D(coordinate(random), coordinate(random), 0.3f * coordinate(random));
    gxBoundingVolume quick, slow;
    quick.GenerateVolume(static_cast<int>(points.size()), points.data());
    slow.GenerateVolumeSlow(static_cast<int>(points.size()), points.data());
    EXPECT_LE(slow.GetSphereRadius(), quick.GetSphereRadius() + 0.001f) << trial;
    for (const mlVector3D& p : points) EXPECT_TRUE(slow.Contains(p)) << trial;
  }
}

}  // namespace
