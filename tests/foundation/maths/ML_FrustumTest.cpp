/*
 * Checks how a view frustum builds its six clip planes and bounding sphere, and how it classifies
 * points, spheres, boxes and capsules against them. Test returns 0 for outside, 1 for crossing and
 * 2 for inside; its sphere and box forms also take a status mask with one bit per plane, which
 * selects the planes to look at and loses bits as planes are cleared. The early tests use the
 * default shape with numbers worked out by hand. The last one compares random frusta with
 * FrustumReference, which redoes the work in plain scalar steps and answers -1 where rounding
 * could decide the result. A default frustum has no valid planes until ResetClipPlanes runs, so
 * tests on the default shape call it before they query.
 */
#include "foundation/maths/ML_Frustum.h"

#include "foundation/maths/ML_AlignedBox.h"
#include "foundation/maths/ML_SemiInfiniteCapsule.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

mlxFrustum MakeFrustum(float nearDistance, float farDistance, float tangent, float ratio,
                       const mlTransform& transform) {
  // ResetClipPlanes is not called here; callers read planes straight from the result, so the
  // setters and the copy must leave them usable.
  mlxFrustum frustum;
  frustum.SetNear(nearDistance);
  frustum.SetFar(farDistance);
  frustum.SetHorizontalTangent(tangent);
  frustum.SetVerticalRatio(ratio);
  frustum.SetTransform(transform);
  return frustum;
}

TEST(MathsFrustum, DefaultBoundingSphere) {
  mlxFrustum frustum;
  EXPECT_FALSE(frustum.ArePlanesValid());
  EXPECT_EQ(frustum.GetBoundingSphere().GetRadius(), 0.0f);
  frustum.ResetClipPlanes();
  EXPECT_TRUE(frustum.ArePlanesValid());
  // The centre is near + far / 2 = 1 + 500 = 501, not the midpoint 500.5. The radius reaches from
  // there to a far corner such as (1000, 1000, 1000), hence 499 along x and 1000 along y and z.
  EXPECT_TRUE(ts::VectorNear(frustum.GetBoundingSphere().GetCentre(), mlVector3D(501.0f, 0.0f, 0.0f), 0.0f));
  EXPECT_FLOAT_EQ(frustum.GetBoundingSphere().GetRadius(), std::sqrt(499.0f * 499.0f + 2.0f * 1000.0f * 1000.0f));
}

TEST(MathsFrustum, DefaultPlanesAndCorners) {
  mlxFrustum frustum;
  frustum.ResetClipPlanes();
  // The default tangent is 1, so the side planes lean at 45 degrees and both parts of their unit
  // normals are 1 / sqrt(2). Normals point into the frustum: the right plane's has positive y, so
  // the right side lies towards negative y.
  const float s = 1.0f / std::sqrt(2.0f);
  EXPECT_TRUE(
      ts::VectorNear(frustum.GetClipPlane(mlxFrustum::ClipPlane_Right).GetNormal(), mlVector3D(s, s, 0.0f), 1e-6f));
  EXPECT_TRUE(
      ts::VectorNear(frustum.GetClipPlane(mlxFrustum::ClipPlane_Top).GetNormal(), mlVector3D(s, 0.0f, -s), 1e-6f));
  // Signed distance is normal * point - distance. The far normal is (-1, 0, 0), so its distance is
  // -1000 and a point at x = 400 scores -400 + 1000 = 600, inside.
  EXPECT_EQ(frustum.GetClipPlane(mlxFrustum::ClipPlane_Far).GetDistance(), -1000.0f);
  EXPECT_EQ(frustum.GetClipPlane(mlxFrustum::ClipPlane_Near).GetDistance(), 1.0f);
  EXPECT_EQ(frustum.GetCornerIndex(mlxFrustum::ClipPlane_Right), 6);
  EXPECT_EQ(frustum.GetCornerIndex(mlxFrustum::ClipPlane_Left), 4);
  EXPECT_EQ(frustum.GetCornerIndex(mlxFrustum::ClipPlane_Far), 0);
  EXPECT_EQ(frustum.GetCornerIndex(mlxFrustum::ClipPlane_Bottom), 5);
}

TEST(MathsFrustum, PointTests) {
  mlxFrustum frustum;
  frustum.ResetClipPlanes();
  EXPECT_EQ(frustum.Test(mlVector3D(1000.0f, 0.0f, 0.0f)), 2);  // on the far plane
  EXPECT_EQ(frustum.Test(mlVector3D(1.0f, 0.0f, 0.0f)), 2);     // on the near plane
  EXPECT_EQ(frustum.Test(mlVector3D(1000.001f, 0.0f, 0.0f)), 0);
  EXPECT_EQ(frustum.Test(mlVector3D(0.999f, 0.0f, 0.0f)), 0);
  // With tangent 1 the half-width at depth 10 is 10, so offsets of 9 are inside and the 11 on the
  // next line is outside.
  EXPECT_EQ(frustum.Test(mlVector3D(10.0f, 9.0f, -9.0f)), 2);
  EXPECT_EQ(frustum.Test(mlVector3D(10.0f, 11.0f, 0.0f)), 0);

  // One point is in front of the near plane and the other is inside, so the set as a whole
  // crosses.
  const mlVector3D acrossNear[2] = {mlVector3D(0.5f, 0.0f, 0.0f), mlVector3D(5.0f, 0.0f, 0.0f)};
  EXPECT_EQ(frustum.Test(acrossNear, 2), 1);
  // Both points lie past x = 1000, and a single plane with the whole set outside it is enough to
  // reject.
  const mlVector3D beyond[2] = {mlVector3D(2000.0f, 0.0f, 0.0f), mlVector3D(1500.0f, 1.0f, 0.0f)};
  EXPECT_EQ(frustum.Test(beyond, 2), 0);
  const mlVector3D inside[2] = {mlVector3D(5.0f, 0.0f, 0.0f), mlVector3D(50.0f, 1.0f, 1.0f)};
  EXPECT_EQ(frustum.Test(inside, 2), 2);
  // Outside two different planes, but never all outside one: not rejected.
  const mlVector3D split[2] = {mlVector3D(0.5f, 0.0f, 0.0f), mlVector3D(2000.0f, 0.0f, 0.0f)};
  EXPECT_EQ(frustum.Test(split, 2), 1);
  // A count of zero gives 0, even though the array itself holds inside points.
  EXPECT_EQ(frustum.Test(inside, 0), 0);
}

TEST(MathsFrustum, SphereTouchingAPlaneIntersects) {
  mlxFrustum frustum;
  frustum.ResetClipPlanes();
  // The status is both input and output, so it has to be set again before each independent query.
  mlxFrustum::ClipStatus status = mlxFrustum::ClipStatus_All;
  // dist = radius against the far plane from inside, dist = -radius from outside.
  EXPECT_EQ(frustum.Test(mlxSphere(mlVector3D(990.0f, 0.0f, 0.0f), 10.0f), status), 1);
  // The sphere's centre is 10 from the far plane, which is not more than its radius, so that bit
  // stays. The near plane is 989 away and the side planes about 700, so their bits are cleared.
  EXPECT_EQ(status, 1u << mlxFrustum::ClipPlane_Far);
  status = mlxFrustum::ClipStatus_All;
  EXPECT_EQ(frustum.Test(mlxSphere(mlVector3D(1010.0f, 0.0f, 0.0f), 10.0f), status), 1);
}

TEST(MathsFrustum, SphereStraddlingOnlyTheNearPlaneKeepsItsBit) {
  mlxFrustum frustum;
  frustum.ResetClipPlanes();
  mlxFrustum::ClipStatus status = mlxFrustum::ClipStatus_All;
  // The centre is 0.5 past the near plane, less than the radius of 1. The side planes are 1.5 /
  // sqrt(2), about 1.06, away, just enough to clear their bits.
  EXPECT_EQ(frustum.Test(mlxSphere(mlVector3D(1.5f, 0.0f, 0.0f), 1.0f), status), 1);
  EXPECT_EQ(status, 1u << mlxFrustum::ClipPlane_Near);

  // A child passed the mask tests only the near plane: one wholly past it is inside.
  EXPECT_EQ(frustum.Test(mlxSphere(mlVector3D(3.0f, 0.0f, 0.0f), 0.5f), status), 2);
  EXPECT_EQ(status, 0u);
}

TEST(MathsFrustum, EmptyMaskMeansInsideWithoutLooking) {
  mlxFrustum frustum;
  frustum.ResetClipPlanes();
  // An empty mask says that an enclosing volume was already inside the six planes. The answer has
  // to come before the bounding sphere check too, or these far-off shapes would be rejected.
  mlxFrustum::ClipStatus status = 0;
  const mlxAlignedBox farAway(mlVector3D(-1e6f, -1e6f, -1e6f), mlVector3D(-1e6f + 1.0f, -1e6f + 1.0f, -1e6f + 1.0f));
  EXPECT_EQ(frustum.Test(farAway, status), 2);
  EXPECT_EQ(frustum.Test(mlxSphere(mlVector3D(-1e6f, 0.0f, 0.0f), 1.0f), status), 2);
}

TEST(MathsFrustum, SphereSwitchDropsOnlyThePreTest) {
  mlxFrustum frustum;
  frustum.ResetClipPlanes();
  // Just beyond the far corner: across the far, left and top planes, yet clear of the bounding sphere.
  const mlxSphere corner(mlVector3D(1003.0f, 1003.0f, 1003.0f), 3.5f);
  mlxFrustum::ClipStatus status = mlxFrustum::ClipStatus_All;
  // The centres are about 1504.7 apart, more than 1499.7 + 3.5, so the bounding sphere rejects.
  // The planes alone would not: the far distance is -3, within the radius of 3.5.
  EXPECT_EQ(frustum.Test(corner, status), 0);
  g_mlxFrustumUseSphereTest = 0;
  status = mlxFrustum::ClipStatus_All;
  EXPECT_NE(frustum.Test(corner, status), 0);
  // The switch is global, so it must be put back for later tests. The checks above are EXPECT
  // rather than ASSERT, so a failure still reaches this line.
  g_mlxFrustumUseSphereTest = 1;
}

TEST(MathsFrustum, HandSetPlanesSurviveAReset) {
  mlxFrustum frustum;
  const mlxPlane custom(mlVector3D(0.0f, 0.0f, 1.0f), 5.0f);
  // The plane is set before the reset, which must then fill in the other planes and leave this one
  // alone.
  frustum.SetClipPlane(mlxFrustum::ClipPlane_Top, custom);
  frustum.ResetClipPlanes();
  EXPECT_EQ(frustum.GetClipPlane(mlxFrustum::ClipPlane_Top).GetDistance(), 5.0f);
  // Changing the shape clears the flag and rebuilds everything.
  frustum.SetFar(500.0f);
  // The distance is 0 because the rebuilt side planes pass through the apex at the origin. No
  // second ResetClipPlanes call is needed after SetFar.
  EXPECT_EQ(frustum.GetClipPlane(mlxFrustum::ClipPlane_Top).GetDistance(), 0.0f);
  EXPECT_EQ(frustum.GetClipPlane(mlxFrustum::ClipPlane_Far).GetDistance(), -500.0f);
}

TEST(MathsFrustum, AssignmentCopiesEverything) {
  const mlxFrustum source = MakeFrustum(2.0f, 300.0f, 0.7f, 0.75f,
                                        mlTransform(mlQuaternion(mlAxis::Z, 1.0f), mlVector3D(5.0f, 6.0f, 7.0f), 1.0f));
  mlxFrustum copy;
  copy = source;
  EXPECT_TRUE(copy.ArePlanesValid());
  EXPECT_EQ(copy.GetFar(), 300.0f);
  // Valid planes do not imply a valid matrix: the copied transform still reports its matrix as not
  // built.
  EXPECT_FALSE(copy.GetTransform().IsMatrixValid());
  for (int i = 0; i < mlxFrustum::kClipPlaneCount; ++i) {
    const mlxFrustum::ClipPlane plane = static_cast<mlxFrustum::ClipPlane>(i);
    EXPECT_EQ(copy.GetClipPlane(plane).GetDistance(), source.GetClipPlane(plane).GetDistance());
  }
}

TEST(MathsFrustum, CapsuleMustReachEveryPlane) {
  mlxFrustum frustum;
  frustum.ResetClipPlanes();
  // The capsule starts behind the near plane, but its open end runs along +x through the whole
  // depth of the frustum.
  EXPECT_TRUE(frustum.Intersects(mlxSemiInfiniteCapsule(mlVector3D(-50.0f, 0.0f, 0.0f), mlVectorX, 1.0f)));
  // A shadow caster above the frustum casting upward never enters it.
  EXPECT_FALSE(frustum.Intersects(mlxSemiInfiniteCapsule(mlVector3D(100.0f, 0.0f, 500.0f), mlVectorZ, 1.0f)));
  // At x = 100 the top of the frustum is at z = 100, so from z = 500 the downward direction enters
  // it while the upward one moves further away.
  EXPECT_TRUE(frustum.Intersects(
      mlxSemiInfiniteCapsule(mlVector3D(100.0f, 0.0f, 500.0f), mlVector3D(0.0f, 0.0f, -1.0f), 1.0f)));
}

// The frustum tests against a brute-force reading of the geometry in the frustum's own space: point and
// sphere distances to the six local planes, box corners against the world planes.
class FrustumReference {
 public:
  explicit FrustumReference(const mlxFrustum& frustum) : m_frustum(frustum) {
    // At depth x the frustum reaches x * t sideways and x * v up and down. Dividing by st and sv
    // makes the normals unit length, so the results are true distances that can be compared with a
    // radius.
    const float t = frustum.GetHorizontalTangent();
    const float v = t * frustum.GetVerticalRatio();
    const float st = std::sqrt(1.0f + t * t);
    const float sv = std::sqrt(1.0f + v * v);
    // The index order must match ClipPlane, because index i is also bit i of the status mask and
    // is cast to a ClipPlane in Box.
    m_normals[0] = mlVector3D(t / st, 1.0f / st, 0.0f);
    m_normals[1] = mlVector3D(t / st, -1.0f / st, 0.0f);
    m_normals[2] = mlVector3D(-1.0f, 0.0f, 0.0f);
    m_normals[3] = mlVector3D(v / sv, 0.0f, -1.0f / sv);
    m_normals[4] = mlVector3D(v / sv, 0.0f, 1.0f / sv);
    m_normals[5] = mlVectorX;
    // The four side planes pass through the local origin, so their offset is zero.
    m_distances[0] = m_distances[1] = m_distances[3] = m_distances[4] = 0.0f;
    m_distances[2] = -frustum.GetFar();
    m_distances[5] = frustum.GetNear();
    m_boundingCentre = mlVector3D(frustum.GetNear() + 0.5f * frustum.GetFar(), 0.0f, 0.0f);
    m_boundingRadius =
        mlDistanceBetween(m_boundingCentre, mlVector3D(frustum.GetFar(), frustum.GetFar() * t, frustum.GetFar() * v));
  }

  // The distances of a world point to the six planes; false when any is within `margin` of `edge` or
  // -`edge` (too close to call in float).
  bool Distances(const mlVector3D& world, float edge, float margin, float out[6]) const {
    // Working in local space keeps the planes simple. Distances carry over unchanged because the
    // frusta given to this class have a rotation, a translation and a scale of 1.
    const mlVector3D local = m_frustum.GetTransform().TransformPointInverse(world);
    for (int i = 0; i < 6; ++i) {
      out[i] = m_normals[i] * local - m_distances[i];
      // For a sphere, edge is the radius: the answer changes at both +r and -r, so both are
      // guarded. On false the rest of out is not filled and must not be used.
      if (std::fabs(out[i] - edge) < margin || std::fabs(out[i] + edge) < margin) {
        return false;
      }
    }
    return true;
  }

  // -1 when too close to call.
  int Point(const mlVector3D& p) const {
    float d[6];
    if (!Distances(p, 0.0f, 1e-2f, d)) {
      return -1;
    }
    for (float x : d) {
      if (x < 0.0f) {
        return 0;
      }
    }
    return 2;
  }

  // Returns the expected result and narrows status in the same way as the frustum. The margin
  // check covers the six planes whatever the mask, so some cases are skipped that the mask would
  // have settled.
  int Sphere(const mlxSphere& sphere, unsigned& status) const {
    float d[6];
    const float r = sphere.GetRadius();
    if (!Distances(sphere.GetCentre(), r, 1e-2f, d)) {
      return -1;
    }
    // This must come before the bounding sphere check, since an empty mask means inside wherever
    // the sphere is.
    if (status == 0) {
      return 2;
    }
    const mlVector3D local = m_frustum.GetTransform().TransformPointInverse(sphere.GetCentre());
    // The gap between the two surfaces; positive means the spheres are apart. This check is
    // unconditional, so the reference matches the frustum only while g_mlxFrustumUseSphereTest is
    // on.
    const float gap = mlDistanceBetween(local, m_boundingCentre) - (m_boundingRadius + r);
    if (std::fabs(gap) < 1e-2f) {
      return -1;
    }
    if (gap >= 0.0f) {
      return 0;
    }
    // Mask rules: every plane is looked at in order until one rejects.
    for (int i = 0; i < 6; ++i) {
      if ((status & (1u << i)) == 0) {
        continue;
      }
      // With r = 5, a distance of -6 rejects, 3 keeps the plane's bit and 7 clears it.
      if (d[i] < -r) {
        return 0;
      }
      if (d[i] > r) {
        status &= ~(1u << i);
      }
    }
    // A bit that is left marks a plane the sphere still crosses; with none left it is inside the
    // planes it was asked about.
    return status != 0 ? 1 : 2;
  }

  // Uses the frustum's own world planes and bounding sphere, so it checks the box logic and relies
  // on Sphere and Point to check the planes.
  int Box(const mlxAlignedBox& box, unsigned& status) const {
    if (status == 0) {
      return 2;
    }
    mlVector3D corners[8];
    for (int c = 0; c < 8; ++c) {
      // The bits of c choose upper or lower for x, y and z. For example, c = 5 is binary 101:
      // upper x, lower y, upper z.
      corners[c] = mlVector3D(c & 4 ? box.GetUpper().x : box.GetLower().x, c & 2 ? box.GetUpper().y : box.GetLower().y,
                              c & 1 ? box.GetUpper().z : box.GetLower().z);
    }
    const mlxSphere& bounding = m_frustum.GetBoundingSphere();
    // The box misses the bounding sphere when its nearest point to the centre is further away than
    // the radius.
    const mlVector3D closest = box.GetClosestPointOnBox(bounding.GetCentre());
    const float gap = mlDistanceBetween(closest, bounding.GetCentre()) - bounding.GetRadius();
    if (std::fabs(gap) < 1e-2f) {
      return -1;
    }
    if (gap > 0.0f) {
      return 0;
    }
    for (int i = 0; i < 6; ++i) {
      if ((status & (1u << i)) == 0) {
        continue;
      }
      const mlxPlane& plane = m_frustum.GetClipPlane(static_cast<mlxFrustum::ClipPlane>(i));
      int outside = 0;
      for (const mlVector3D& corner : corners) {
        const float d = plane.SignedDistance(corner);
        if (std::fabs(d) < 1e-2f) {
          return -1;
        }
        outside += d < 0.0f ? 1 : 0;
      }
      // With all eight corners outside one plane the box is out; with none outside, that plane is
      // done with. In between, say three, the bit stays.
      if (outside == 8) {
        return 0;
      }
      if (outside == 0) {
        status &= ~(1u << i);
      }
    }
    return status != 0 ? 1 : 2;
  }

 private:
  // Held by reference, so the frustum must outlive this object.
  const mlxFrustum& m_frustum;
  mlVector3D m_normals[6];
  float m_distances[6];
  mlVector3D m_boundingCentre;
  float m_boundingRadius;
};

TEST(MathsFrustum, AgreesWithBruteForce) {
  ts::MathsRandom random(83);
  // Indexed by result: outside, crossing, inside. Only the sphere cases are counted.
  int outcomes[3] = {};
  for (int f = 0; f < 40; ++f) {
    const mlxFrustum frustum =
        MakeFrustum(random.Uniform(0.1f, 5.0f), random.Uniform(20.0f, 200.0f), random.Uniform(0.3f, 2.0f),
                    random.Uniform(0.5f, 1.5f), mlTransform(random.Rotation(), random.Vector(100.0f), 1.0f));
    const FrustumReference reference(frustum);
    const mlVector3D eye = frustum.GetTransform().GetTranslation();
    for (int i = 0; i < 400; ++i) {
      const mlVector3D p = eye + random.Vector(150.0f);
      const int expectedPoint = reference.Point(p);
      if (expectedPoint >= 0) {
        ASSERT_EQ(frustum.Test(p), expectedPoint) << f << "/" << i;
      }

      // Every fourth case uses a random mask: 0 to 63.99 is cut down to a whole number from 0 to
      // 63. The rest start with all six bits set.
      const unsigned startMask = i % 4 == 0 ? (static_cast<unsigned>(random.Uniform(0.0f, 63.99f)) & 63u) : 63u;
      const mlxSphere sphere(p, random.Uniform(0.0f, 30.0f));
      unsigned expectedStatus = startMask;
      const int expectedSphere = reference.Sphere(sphere, expectedStatus);
      if (expectedSphere >= 0) {
        mlxFrustum::ClipStatus status = startMask;
        ASSERT_EQ(frustum.Test(sphere, status), expectedSphere) << f << "/" << i;
        // After a rejection the mask may be partly narrowed, depending on which plane rejected, so
        // it is compared only for the other results.
        if (expectedSphere != 0) {
          ASSERT_EQ(status, expectedStatus) << f << "/" << i;
        }
        ++outcomes[expectedSphere];
      }

      const mlVector3D extent(random.Uniform(0.0f, 20.0f), random.Uniform(0.0f, 20.0f), random.Uniform(0.0f, 20.0f));
      // The extents are not negative, so lower never exceeds upper; a zero extent gives a flat
      // box.
      const mlxAlignedBox box(p - extent, p + extent);
      expectedStatus = startMask;
      const int expectedBox = reference.Box(box, expectedStatus);
      if (expectedBox >= 0) {
        mlxFrustum::ClipStatus status = startMask;
        ASSERT_EQ(frustum.Test(box, status), expectedBox) << f << "/" << i;
        if (expectedBox != 0) {
          ASSERT_EQ(status, expectedStatus) << f << "/" << i;
        }
      }
    }
  }
  // Every outcome was exercised.
  EXPECT_GT(outcomes[0], 100);
  // Without these minimum counts, the loop could pass while skipping nearly all its cases as too
  // close to call.
  EXPECT_GT(outcomes[1], 100);
  EXPECT_GT(outcomes[2], 100);
}

}  // namespace
