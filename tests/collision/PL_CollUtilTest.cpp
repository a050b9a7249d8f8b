#include "collision/PL_CollUtil.h"

#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelCapsule.h"
#include "collision/PL_CollisionModelCylinder.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionTriangle.h"
#include "foundation/maths/ML_Matrix3x3.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The floor triangle (0,0,0), (0,4,0), (4,0,0): corners clockwise from above, normal +z.
CollisionTriangle Floor() {
  CollisionTriangle t;
  EXPECT_TRUE(t.Set(mlVector3D(0, 0, 0), mlVector3D(0, 4, 0), mlVector3D(4, 0, 0)));
  return t;
}

TEST(CollisionTriangle, SetWindsTheNormalAndRefusesNoArea) {
  CollisionTriangle t = Floor();
  EXPECT_TRUE(ts::VectorNear(t.GetNormal(), mlVectorZ, 0.0f));
  EXPECT_EQ(t.GetPlaneDistance(mlVector3D(7, 7, 2.5f)), 2.5f);
  EXPECT_EQ(t.material, nullptr);
  EXPECT_FALSE(t.Set(mlVector3D(1, 1, 1), mlVector3D(2, 2, 2), mlVector3D(3, 3, 3)));
  EXPECT_TRUE(ts::VectorNear(t.corner1, mlVector3D(0, 4, 0), 0.0f));
}

TEST(CollUtil, SphereTouchesTriangle) {
  struct Case {
    const char* name;
    mlVector3D centre;
    float radius;
    bool touches;
  };
  const Case cases[] = {
      {"over the face", {1, 1, 0.5f}, 0.6f, true},
      {"too high above it", {1, 1, 0.7f}, 0.6f, false},
      {"below, within reach", {1, 1, -0.5f}, 0.6f, true},
      {"beside an edge, in reach", {-0.3f, 1, 0}, 0.5f, true},
      {"beside an edge, out of reach", {-0.6f, 1, 0}, 0.5f, false},
      {"past the long edge", {2.5f, 2.5f, 0}, 0.5f, false},
      {"on an edge is outside the face but near it", {0, 2, 0.1f}, 0.2f, true},
  };
  const CollisionTriangle t = Floor();
  for (const Case& c : cases) {
    EXPECT_EQ(plCollUtil_SphereTriangleIntersection(c.centre, c.radius, t), c.touches) << c.name;
  }
  EXPECT_FALSE(plCollUtil_IsPointInTriangle(mlVector3D(0, 2, 5), t));
  EXPECT_TRUE(plCollUtil_IsPointInTriangle(mlVector3D(1, 1, 5), t));
}

TEST(CollUtil, LineEntersASphere) {
  float t = 0.0f;
  mlVector3D normal;
  EXPECT_TRUE(
      plCollUtil_LineSphereIntersection(t, normal, mlVector3D(-3, 0, 0), mlVector3D(3, 0, 0), mlVector3DZero, 1.0f));
  EXPECT_NEAR(t, 1.0f / 3.0f, 1e-6f);
  EXPECT_TRUE(ts::VectorNear(normal, mlVector3D(-1, 0, 0), 1e-6f));
  EXPECT_TRUE(
      plCollUtil_LineSphereIntersection(t, normal, mlVector3D(0, 0, 0), mlVector3D(3, 0, 0), mlVector3DZero, 1.0f));
  EXPECT_LT(t, 0.0f);  // from inside
  EXPECT_FALSE(plCollUtil_LineSphereIntersection(t, normal, mlVector3D(2, 0, 0), mlVector3D(3, 0, 0), mlVector3DZero,
                                                 1.0f));  // behind the start
  EXPECT_FALSE(plCollUtil_LineSphereIntersection(t, normal, mlVector3D(-3, 0, 0), mlVector3D(-2, 0, 0), mlVector3DZero,
                                                 1.0f));  // beyond the end
}

TEST(CollisionResult, ResetAndBuild) {
  plCollisionResult result;
  EXPECT_EQ(result.time, 2.0f);
  EXPECT_EQ(result.depth, 0.0f);
  EXPECT_EQ(result.material, nullptr);
  result.time = 0.5f;
  EXPECT_FALSE(BuildResult(result, mlVector3D(1, 1, 1), mlVector3DZero));
  EXPECT_EQ(result.time, 0.5f);
  EXPECT_TRUE(BuildResult(result, mlVector3D(1, 2, 3), mlVector3D(0, 3, 4)));
  EXPECT_EQ(result.time, 0.0f);
  EXPECT_FLOAT_EQ(result.depth, 5.0f);
  EXPECT_TRUE(ts::VectorNear(result.normal, mlVector3D(0, 0.6f, 0.8f), 1e-6f));
  EXPECT_TRUE(ts::VectorNear(result.point, mlVector3D(1, 2, 3), 0.0f));
  result.Reset();
  EXPECT_EQ(result.time, 2.0f);
  EXPECT_TRUE(ts::VectorNear(result.normal, mlVector3DZero, 0.0f));
}

// A floor of 20 x 20 around the origin at height 0, facing +z.
CollisionTriangle BigFloor() {
  CollisionTriangle t;
  EXPECT_TRUE(t.Set(mlVector3D(-10, -10, 0), mlVector3D(-10, 30, 0), mlVector3D(30, -10, 0)));
  return t;
}

TEST(CollUtil, EdgesAreOutsideUnlessAMarginWidensThem) {
  const CollisionTriangle t = Floor();
  EXPECT_FALSE(plCollUtil_IsPointInTriangle(mlVector3D(0, 2, 0), t));
  EXPECT_FALSE(plCollUtil_IsPointInTriangle(mlVector3D(2, 2, 0), t));
  EXPECT_FALSE(plCollUtil_IsPointInTriangle(mlVector3D(2, 0, 0), t));
  struct Case {
    mlVector3D p;
    float margin;
    bool inside;
  };
  const Case cases[] = {
      {{1, 1, 0}, 0.0001f, true}, {{-0.05f, 1, 0}, 0.1f, true}, {{-0.05f, 1, 0}, 0.04f, false},
      {{0, 2, 0}, 0.01f, true},   {{-0.2f, 1, 3}, 0.1f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plCollUtil_IsPointInTriangle(c.p, t, c.margin), c.inside) << c.p.x << " margin " << c.margin;
  }
}

TEST(CollUtil, ClosestPointsOfSegmentsAndLines) {
  // The second segment points against the first: its parameter stays between 0.2 and 0.6 of the first.
  EXPECT_TRUE(ts::VectorNear(plCollUtil_GetClosestPointOnLineToLine(mlVector3DZero, mlVector3D(10, 0, 0),
                                                                    mlVector3D(6, 1, 1), mlVector3D(-4, 0, 1)),
                             mlVector3D(6, 0, 0), 1e-5f));
  EXPECT_TRUE(ts::VectorNear(
      plCollUtil_GetClosestPointOnLineToRay(mlVector3DZero, mlVector3D(10, 0, 0), mlVector3D(3, 5, 7), mlVectorY),
      mlVector3D(3, 0, 0), 1e-5f));
  EXPECT_TRUE(ts::VectorNear(
      plCollUtil_GetClosestPointOnLineToRay(mlVector3DZero, mlVector3D(10, 0, 0), mlVector3D(-3, 5, 7), mlVectorY),
      mlVector3DZero, 0.0f));
  EXPECT_TRUE(ts::VectorNear(
      plCollUtil_GetClosestPointOnLineToRay(mlVector3DZero, mlVector3D(10, 0, 0), mlVector3D(30, 5, 7), mlVectorY),
      mlVector3D(10, 0, 0), 0.0f));
  EXPECT_TRUE(ts::VectorNear(
      plCollUtil_GetClosestPointOnLineToRay(mlVector3D(1, 2, 3), mlVector3D(10, 0, 0), mlVector3D(3, 5, 7), mlVectorX),
      mlVector3D(1, 2, 3), 0.0f));
}

TEST(CollUtil, SeparationOverTimeOnOneAxis) {
  struct Case {
    const char* name;
    float speed, fixedLow, fixedHigh, movingLow, movingHigh, first, last;
    bool separated;
    float firstAfter, lastAfter;
  };
  const Case cases[] = {
      {"below, moving away", -1, 0, 1, -3, -2, -1e30f, 1e30f, true, -1e30f, 1e30f},
      {"below, approaching", 1, 0, 1, -3, -2, -1e30f, 1e30f, false, 2, 4},
      {"above, approaching", -1, 0, 1, 3, 4, -1e30f, 1e30f, false, 2, 4},
      {"above, still", 0, 0, 1, 3, 4, -1e30f, 1e30f, true, -1e30f, 1e30f},
      {"overlapping, still", 0, 0, 1, 0.5f, 2, 0.3f, 0.4f, false, 0.3f, 0.4f},
      {"overlapping, moving up", 2, 0, 1, 0.5f, 2, -1e30f, 1e30f, false, -1, 0.25f},
      {"contact too late for the interval", 1, 0, 1, -3, -2, 5, 1e30f, true, 5, 4},
  };
  for (const Case& c : cases) {
    float first = c.first;
    float last = c.last;
    EXPECT_EQ(plCollUtil_NoIntersect(c.speed, c.fixedLow, c.fixedHigh, c.movingLow, c.movingHigh, first, last),
              c.separated)
        << c.name;
    EXPECT_FLOAT_EQ(first, c.firstAfter) << c.name;
    EXPECT_FLOAT_EQ(last, c.lastAfter) << c.name;
  }
}

TEST(CollUtil, LinesMeetOnlyTheFrontOfATriangle) {
  struct Case {
    const char* name;
    mlVector3D start;
    mlVector3D direction;
    float bound;
    bool hits;
    float u;
  };
  const Case cases[] = {
      {"down through the face", {1, 1, 2}, {0, 0, -4}, 2.0f, true, 0.5f},
      {"parallel to the plane", {1, 1, 1}, {1, 0, 0}, 2.0f, false, 0},
      {"lying in the plane", {1, 1, 0}, {1, 0, 0}, 2.0f, false, 0},
      {"from behind", {1, 1, -2}, {0, 0, 4}, 2.0f, false, 0},
      {"starting behind, running away", {1, 1, -1}, {0, 0, -1}, 2.0f, false, 0},
      {"too short", {1, 1, 2}, {0, 0, -1}, 2.0f, false, 0},
      {"later than the bound", {1, 1, 2}, {0, 0, -4}, 0.4f, false, 0},
      {"at exactly the bound", {1, 1, 2}, {0, 0, -4}, 0.5f, true, 0.5f},
      {"beside the triangle", {3, 3, 2}, {0, 0, -4}, 2.0f, false, 0},
  };
  plCollisionMaterial material;
  CollisionTriangle t = Floor();
  t.material = &material;
  for (const Case& c : cases) {
    float u = c.bound;
    EXPECT_EQ(plCollUtil_TestTriangleLine(t, c.start, c.direction, u), c.hits) << c.name;
    plCollisionResult result;
    result.time = c.bound;
    EXPECT_EQ(plCollUtil_TestTriangleLine(result, t, c.start, c.direction), c.hits) << c.name;
    if (!c.hits) {
      EXPECT_EQ(u, c.bound) << c.name;
      EXPECT_EQ(result.time, c.bound) << c.name;
      continue;
    }
    EXPECT_FLOAT_EQ(u, c.u) << c.name;
    EXPECT_FLOAT_EQ(result.time, c.u) << c.name;
    EXPECT_FLOAT_EQ(result.depth, 4.0f * (1.0f - c.u) + 0.01f) << c.name;
    EXPECT_TRUE(ts::VectorNear(result.point, mlVector3D(1, 1, 0), 1e-6f)) << c.name;
    EXPECT_TRUE(ts::VectorNear(result.normal, mlVectorZ, 0.0f)) << c.name;
    EXPECT_EQ(result.material, &material) << c.name;
  }
}

TEST(CollUtil, LineAgainstSphereWithoutEntryDetails) {
  EXPECT_TRUE(plCollUtil_LineSphereIntersection(mlVector3D(-3, 0, 0), mlVector3D(3, 0, 0), mlVector3DZero, 1.0f));
  EXPECT_TRUE(plCollUtil_LineSphereIntersection(mlVector3D(0, 0, 0), mlVector3D(3, 0, 0), mlVector3DZero, 1.0f));
  EXPECT_FALSE(plCollUtil_LineSphereIntersection(mlVector3D(-3, 2, 0), mlVector3D(3, 2, 0), mlVector3DZero, 1.0f));
  EXPECT_FALSE(plCollUtil_LineSphereIntersection(mlVector3D(-3, 0, 0), mlVector3D(-2, 0, 0), mlVector3DZero, 1.0f));
}

TEST(CollUtil, SpherePenetrationFindsTheShallowestContact) {
  const CollisionTriangle t = Floor();
  float depth = 1.0f;
  mlVector3D position;
  mlVector3D normal;
  // Resting exactly on the face: a penetration of 0 is none.
  EXPECT_FALSE(plCollUtil_SphereTrianglePenetration(depth, position, normal, mlVector3D(1, 1, 1), 1.0f, t));
  EXPECT_TRUE(plCollUtil_SphereTrianglePenetration(depth, position, normal, mlVector3D(1, 1, 0.5f), 1.0f, t));
  EXPECT_FLOAT_EQ(depth, 0.5f);
  EXPECT_TRUE(ts::VectorNear(position, mlVector3D(1, 1, 0), 1e-6f));
  EXPECT_TRUE(ts::VectorNear(normal, mlVectorZ, 0.0f));
  // Deeper than the bound: not taken, bound kept.
  depth = 0.4f;
  EXPECT_FALSE(plCollUtil_SphereTrianglePenetration(depth, position, normal, mlVector3D(1, 1, 0.5f), 1.0f, t));
  EXPECT_EQ(depth, 0.4f);
  // Beside the edge x = 0: pushed away from the edge point.
  depth = 1.0f;
  EXPECT_TRUE(plCollUtil_SphereTrianglePenetration(depth, position, normal, mlVector3D(-0.5f, 1, 0.2f), 1.0f, t));
  const float distance = std::sqrt(0.25f + 0.04f);
  EXPECT_NEAR(depth, 1.0f - distance, 1e-6f);
  EXPECT_TRUE(ts::VectorNear(position, mlVector3D(0, 1, 0), 1e-6f));
  EXPECT_TRUE(ts::VectorNear(normal, mlVector3D(-0.5f, 0, 0.2f) * (1.0f / distance), 1e-6f));
}

TEST(CollUtil, SweptSphereMeetsFaceThenEdges) {
  const CollisionTriangle t = Floor();
  float time = 1.0f;
  mlVector3D position;
  mlVector3D normal;
  ASSERT_TRUE(
      plCollUtil_SphereTriangleCollision(time, position, normal, mlVector3D(1, 1, 3), 1.0f, mlVector3D(0, 0, -4), t));
  EXPECT_FLOAT_EQ(time, 0.5f);
  EXPECT_TRUE(ts::VectorNear(position, mlVector3D(1, 1, 0), 1e-6f));
  EXPECT_TRUE(ts::VectorNear(normal, mlVectorZ, 0.0f));
  // Not before the time so far.
  time = 0.4f;
  EXPECT_FALSE(
      plCollUtil_SphereTriangleCollision(time, position, normal, mlVector3D(1, 1, 3), 1.0f, mlVector3D(0, 0, -4), t));
  EXPECT_EQ(time, 0.4f);
  // Moving away, or behind the plane.
  time = 1.0f;
  EXPECT_FALSE(
      plCollUtil_SphereTriangleCollision(time, position, normal, mlVector3D(1, 1, 3), 1.0f, mlVector3D(0, 0, 4), t));
  EXPECT_FALSE(
      plCollUtil_SphereTriangleCollision(time, position, normal, mlVector3D(1, 1, -1), 1.0f, mlVector3D(0, 0, -1), t));
  // Sliding sideways into the edge x = 0, half a radius above the plane.
  ASSERT_TRUE(plCollUtil_SphereTriangleCollision(time, position, normal, mlVector3D(-2, 1, 0.5f), 1.0f,
                                                 mlVector3D(2, 0, 0), t));
  const float s = (8.0f - std::sqrt(12.0f)) / 8.0f;
  EXPECT_NEAR(time, s, 1e-5f);
  EXPECT_TRUE(ts::VectorNear(normal, mlVector3D(-2 + 2 * s, 0, 0.5f), 1e-5f));
  EXPECT_TRUE(ts::VectorNear(position, mlVector3D(0, 1, 0), 1e-3f));
}

// Ground as the sample world lays it: rows of quads of 2 from (-2, -2), each quad two triangles split along
// the diagonal from (x, y + 2) to (x + 2, y), all facing +z. Its seams run along x = 0, y = 0 and the
// diagonals; six triangles meet at the origin.
std::vector<CollisionTriangle> GroundPatch() {
  std::vector<CollisionTriangle> triangles;
  for (float y : {-2.0f, 0.0f}) {
    for (float x : {-2.0f, 0.0f}) {
      const mlVector3D p0(x, y, 0), p1(x, y + 2, 0), p2(x + 2, y, 0), p3(x + 2, y + 2, 0);
      triangles.emplace_back();
      EXPECT_TRUE(triangles.back().Set(p0, p1, p2));
      triangles.emplace_back();
      EXPECT_TRUE(triangles.back().Set(p1, p3, p2));
    }
  }
  return triangles;
}

TEST(CollUtil, ASphereComingStraightDownMeetsTheGroundOverEverySeamAndCorner) {
  // A point on an edge shared by two triangles is inside neither: the edges and corners must catch the
  // sphere there, at the moment its face would have.
  const std::vector<CollisionTriangle> ground = GroundPatch();
  const float r = 0.2f;
  struct Case {
    const char* name;
    float x, y;
  };
  const Case cases[] = {
      {"inside a triangle", -0.5f, -1.3f},     {"over the seam x = 0", 0.0f, -1.3f},
      {"over the seam y = 0", -1.3f, 0.0f},    {"over a diagonal", -1.0f, -1.0f},
      {"over the corner of six", 0.0f, 0.0f},  {"just beside the seam", -0.001f, -1.3f},
      {"just across the seam", 0.001f, -1.3f}, {"just beside the corner", -0.001f, 0.001f},
  };
  for (const Case& c : cases) {
    for (const float drop : {2.0f, 50.0f}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", dropped " << drop);
      const mlVector3D from(c.x, c.y, 1.0f);
      const mlVector3D to = from - mlVector3D(0, 0, drop);
      plCollisionResult result;
      const plCollisionModelSphere start(from, r);
      const plCollisionModelSphere end(to, r);
      ASSERT_GE(plCollUtil_SphereTriangleArrayCollision(result, start, end, ground.data(), 4 * 2), 0);
      EXPECT_NEAR(result.time, (1.0f - r) / drop, 1e-5f);
      EXPECT_TRUE(ts::VectorNear(result.normal, mlVectorZ, 1e-5f));
      // Pushed back out to rest 0.01 clear of the ground, straight up.
      EXPECT_TRUE(ts::VectorNear(to + result.normal * result.depth, mlVector3D(c.x, c.y, r + 0.01f), 1e-4f));
    }
  }
}

TEST(CollUtil, ASweptSphereMeetsACornerItPassesBeyondTheEdges) {
  const CollisionTriangle t = Floor();  // corners (0,0,0), (0,4,0), (4,0,0)
  const float r = 0.2f;
  // From beyond the corner at the origin, low over the plane and moving past the corner: the edges' lines
  // run through the sphere's way only beyond their ends, so the corner is what it meets, when
  // |(-0.1, -0.5 + s, 0.1)| = 0.2.
  const mlVector3D centre(-0.1f, -0.5f, 0.1f);
  const mlVector3D move(0.0f, 1.0f, 0.0f);
  float time = 1.0f;
  mlVector3D position;
  mlVector3D normal;
  ASSERT_TRUE(plCollUtil_SphereTriangleCollision(time, position, normal, centre, r, move, t));
  EXPECT_NEAR(time, 0.5f - std::sqrt(0.02f), 1e-5f);
  EXPECT_TRUE(ts::VectorNear(position, mlVector3DZero, 0.0f));
  EXPECT_TRUE(ts::VectorNear(normal, (centre + move * time) * (1.0f / r), 1e-5f));
  // A sphere sinking into the face as it slides towards an edge from the inside meets nothing new: the
  // face answers for it, not the edge.
  time = 1.0f;
  EXPECT_FALSE(
      plCollUtil_SphereTriangleCollision(time, position, normal, mlVector3D(1, 1, 0.15f), r, mlVector3D(-2, 0, 0), t));
}

TEST(CollUtil, SweptSphereFilterKeepsWhatMayTouch) {
  const CollisionTriangle t = Floor();
  EXPECT_TRUE(plCollUtil_SweptSphereTriangleIntersection(mlVector3D(1, 1, 3), 1.0f, mlVector3D(0, 0, -4), t));
  EXPECT_FALSE(plCollUtil_SweptSphereTriangleIntersection(mlVector3D(10, 10, 3), 1.0f, mlVector3D(0, 0, -4), t));
  EXPECT_FALSE(plCollUtil_SweptSphereTriangleIntersection(mlVector3D(1, 1, 3), 1.0f, mlVector3D(0, 0, -1), t));
  EXPECT_FALSE(plCollUtil_SweptSphereTriangleIntersection(mlVector3D(-1.5f, 1, 3), 1.0f, mlVector3D(0, 0, -6), t));
  EXPECT_TRUE(plCollUtil_SweptSphereTriangleIntersection(mlVector3D(-1.5f, 1, 3), 2.0f, mlVector3D(0, 0, -6), t));
}

TEST(CollUtil, MovingBoxAgainstATriangle) {
  const CollisionTriangle floor = BigFloor();
  const mlVector3D half(0.5f, 0.5f, 0.5f);
  mlVector3D contact(7, 7, 7);
  mlVector3D normal(7, 7, 7);
  const float t = plCollUtil_BoxTriangleCollision(mlVector3D(0, 0, 2), half, mlMatrix3x3Identity, mlVector3D(0, 0, -4),
                                                  floor, contact, normal);
  EXPECT_FLOAT_EQ(t, 0.375f);
  EXPECT_TRUE(ts::VectorNear(normal, mlVectorZ, 1e-6f));
  // Landing flat, the whole bottom face touches: the contact is its middle, not one of its corners (which
  // would spin the box as it lands).
  EXPECT_TRUE(ts::VectorNear(contact, mlVector3DZero, 1e-5f));
  // The same turned about z: the box's own z axis is the floor's normal and must not move the contact to
  // the floor triangle's far corner.
  const float c = std::cos(0.7f);
  const float s = std::sin(0.7f);
  const mlMatrix3x3 turned(mlVector3D(c, s, 0), mlVector3D(-s, c, 0), mlVectorZ);
  EXPECT_FLOAT_EQ(
      plCollUtil_BoxTriangleCollision(mlVector3D(1, 2, 2), half, turned, mlVector3D(0, 0, -4), floor, contact, normal),
      0.375f);
  EXPECT_TRUE(ts::VectorNear(contact, mlVector3D(1, 2, 0), 1e-5f));
  EXPECT_TRUE(ts::VectorNear(normal, mlVectorZ, 1e-6f));
  // Tilted about x, one bottom edge leads: the contact is that edge's middle.
  const mlMatrix3x3 tilted(mlVectorX, mlVector3D(0, c, s), mlVector3D(0, -s, c));
  EXPECT_LT(
      plCollUtil_BoxTriangleCollision(mlVector3D(1, 2, 2), half, tilted, mlVector3D(0, 0, -4), floor, contact, normal),
      1.0f);
  EXPECT_NEAR(contact.x, 1.0f, 1e-5f);
  EXPECT_NEAR(contact.z, 0.0f, 1e-5f);

  struct Miss {
    const char* name;
    mlVector3D centre;
    mlVector3D move;
  };
  const Miss misses[] = {
      {"overlapping at the start", {0, 0, 0.2f}, {0, 0, -1}},
      {"moving away", {0, 0, 2}, {0, 0, 1}},
      {"stopping short", {0, 0, 2}, {0, 0, -1}},
      {"passing beside", {50, 0, 2}, {0, 0, -4}},
  };
  for (const Miss& m : misses) {
    contact = mlVector3D(7, 7, 7);
    EXPECT_EQ(plCollUtil_BoxTriangleCollision(m.centre, half, mlMatrix3x3Identity, m.move, floor, contact, normal),
              2.0f)
        << m.name;
    EXPECT_TRUE(ts::VectorNear(contact, mlVector3D(7, 7, 7), 0.0f)) << m.name;
  }
}

TEST(CollUtil, BoxFaceMeetingATriangleCornerIsPushedBackAgainstItsMove) {
  // A flat triangle pointing its corner (-1, 0, 0) at a box that moves toward -x: the box's -x face meets
  // the corner first, and the contact normal must push the box back toward +x.
  CollisionTriangle t;
  ASSERT_TRUE(t.Set(mlVector3D(-1, 0, 0), mlVector3D(-3, -1, 0), mlVector3D(-3, 1, 0)));
  mlVector3D contact;
  mlVector3D normal;
  const float time = plCollUtil_BoxTriangleCollision(mlVector3DZero, mlVector3D(0.5f, 0.5f, 0.5f), mlMatrix3x3Identity,
                                                     mlVector3D(-2, 0, 0), t, contact, normal);
  EXPECT_FLOAT_EQ(time, 0.25f);
  EXPECT_TRUE(ts::VectorNear(contact, mlVector3D(-1, 0, 0), 0.0f));
  EXPECT_TRUE(ts::VectorNear(normal, mlVectorX, 0.0f));
  // And the mirror image keeps -x.
  ASSERT_TRUE(t.Set(mlVector3D(1, 0, 0), mlVector3D(3, 1, 0), mlVector3D(3, -1, 0)));
  EXPECT_FLOAT_EQ(plCollUtil_BoxTriangleCollision(mlVector3DZero, mlVector3D(0.5f, 0.5f, 0.5f), mlMatrix3x3Identity,
                                                  mlVector3D(2, 0, 0), t, contact, normal),
                  0.25f);
  EXPECT_TRUE(ts::VectorNear(normal, mlVector3D(-1, 0, 0), 0.0f));
}

TEST(CollUtil, ArrayTestsWithNothingToPushLeaveTheResult) {
  plCollisionResult result;
  result.time = 0.7f;
  result.depth = 3.0f;
  const plCollisionModelSphere sphere0(mlVector3D(0, 0, 5), 1.0f);
  const plCollisionModelSphere sphere1(mlVector3D(1, 0, 5), 1.0f);
  plCollisionModelCylinder cylinder(2.0f, 0.5f, mlVectorZ);
  plCollisionModelCapsule capsule(2.0f, 0.5f);
  cylinder.SetCenter(mlVector3D(0, 0, 5));
  capsule.SetCenter(mlVector3D(0, 0, 5));
  const plCollisionModelBox box(mlVector3D(-0.5f, -0.5f, 4.5f), mlVector3D(0.5f, 0.5f, 5.5f));
  const CollisionTriangle floor = BigFloor();
  for (int count : {0, 1}) {
    const CollisionTriangle* list = count == 0 ? nullptr : &floor;
    EXPECT_EQ(plCollUtil_SphereTriangleArrayCollision(result, sphere0, sphere1, list, count), -1);
    EXPECT_EQ(plCollUtil_BoxTriangleArrayCollision(result, box, box, list, count), -1);
    EXPECT_EQ(plCollUtil_CapsuleTriangleArrayCollision(result, capsule, capsule, list, count), -1);
    EXPECT_EQ(plCollUtil_CylinderTriangleArrayCollision(result, cylinder, cylinder, list, count), -1);
  }
  EXPECT_EQ(result.time, 0.7f);
  EXPECT_EQ(result.depth, 3.0f);
}

// A model of each kind dropped onto the floor: the time of first contact, the total push that clears the
// end position, the floor's normal and material.
TEST(CollUtil, ArrayTestsStopAShapeDroppedOntoTheFloor) {
  plCollisionMaterial material;
  CollisionTriangle floor[2] = {BigFloor(), BigFloor()};
  // A second triangle far away, which must not decide anything.
  floor[0].corner0 += mlVector3D(100, 0, 0);
  floor[0].corner1 += mlVector3D(100, 0, 0);
  floor[0].corner2 += mlVector3D(100, 0, 0);
  floor[1].material = &material;
  floor[1].userData = &material;

  struct Outcome {
    const char* name;
    int index;
    plCollisionResult result;
  };
  std::vector<Outcome> outcomes;
  {
    // Radius 1 from 5 down to -1: touches at 4 / 6; the push takes the centre back to 1.01.
    const plCollisionModelSphere start(mlVector3D(1, 1, 5), 1.0f);
    const plCollisionModelSphere end(mlVector3D(1, 1, -1), 1.0f);
    Outcome o{"sphere", 0, {}};
    o.index = plCollUtil_SphereTriangleArrayCollision(o.result, start, end, floor, 2);
    EXPECT_NEAR(o.result.time, 4.0f / 6.0f, 1e-6f);
    EXPECT_NEAR(o.result.depth, 2.0f + 0.01f, 1e-5f);
    EXPECT_TRUE(ts::VectorNear(o.result.point, mlVector3D(1, 1, 0), 1e-5f));
    outcomes.push_back(o);
  }
  {
    // A unit box from 2 down to -1: touches at 0.5; the push leaves its bottom 0.02 above the floor.
    plCollisionModelBox start(mlVector3D(-0.5f, -0.5f, 1.5f), mlVector3D(0.5f, 0.5f, 2.5f));
    plCollisionModelBox end(mlVector3D(-0.5f, -0.5f, -1.5f), mlVector3D(0.5f, 0.5f, -0.5f));
    Outcome o{"box", 0, {}};
    o.index = plCollUtil_BoxTriangleArrayCollision(o.result, start, end, floor, 2);
    EXPECT_NEAR(o.result.time, 0.5f, 1e-6f);
    EXPECT_NEAR(o.result.depth, 1.52f, 1e-5f);
    outcomes.push_back(o);
  }
  {
    // A box resting 0.05 into the floor, not moving: the probe lifts the start 0.05 + 0.02 clear, so the
    // sweep back down to the end touches at 2/7 of that move. The push brings it back onto the floor, and
    // no further: the start stood no clear of the floor, so it is not lifted above where it began.
    plCollisionModelBox rest(mlVector3D(-0.5f, -0.5f, -0.05f), mlVector3D(0.5f, 0.5f, 0.95f));
    Outcome o{"box at rest", 0, {}};
    o.index = plCollUtil_BoxTriangleArrayCollision(o.result, rest, rest, floor, 2);
    EXPECT_NEAR(o.result.time, 2.0f / 7.0f, 1e-3f);
    EXPECT_NEAR(o.result.depth, 0.05f, 1e-4f);
    outcomes.push_back(o);
  }
  {
    // A capsule of length 2, radius 0.5, from 3 down to 0.5: its lower sphere touches at 0.6.
    plCollisionModelCapsule start(2.0f, 0.5f);
    plCollisionModelCapsule end(2.0f, 0.5f);
    start.SetCenter(mlVector3D(0, 0, 3));
    end.SetCenter(mlVector3D(0, 0, 0.5f));
    Outcome o{"capsule", 0, {}};
    o.index = plCollUtil_CapsuleTriangleArrayCollision(o.result, start, end, floor, 2);
    EXPECT_NEAR(o.result.time, 0.6f, 1e-6f);
    EXPECT_NEAR(o.result.depth, 1.02f, 1e-5f);
    EXPECT_TRUE(ts::VectorNear(o.result.point, mlVector3DZero, 1e-5f));
    outcomes.push_back(o);
  }
  {
    // A cylinder of height 2, radius 0.5, from 3 down to 0.5: its base touches at 0.8, 0.5 deep at the end;
    // the resting base then takes the 0.01 push-out.
    plCollisionModelCylinder start(2.0f, 0.5f, mlVectorZ);
    plCollisionModelCylinder end(2.0f, 0.5f, mlVectorZ);
    start.SetCenter(mlVector3D(0, 0, 3));
    end.SetCenter(mlVector3D(0, 0, 0.5f));
    Outcome o{"cylinder", 0, {}};
    o.index = plCollUtil_CylinderTriangleArrayCollision(o.result, start, end, floor, 2);
    EXPECT_NEAR(o.result.time, 0.8f, 1e-6f);
    EXPECT_NEAR(o.result.depth, 0.51f, 1e-5f);
    outcomes.push_back(o);
  }
  for (const Outcome& o : outcomes) {
    EXPECT_EQ(o.index, 1) << o.name;
    EXPECT_TRUE(ts::VectorNear(o.result.normal, mlVectorZ, 1e-5f)) << o.name;
    EXPECT_EQ(o.result.material, &material) << o.name;
    EXPECT_EQ(o.result.userData, &material) << o.name;
  }
}

TEST(CollUtil, SphereArrayTestClearsACorner) {
  // A floor and a wall meeting along x = 0; a sphere driven into the corner ends clear of both.
  CollisionTriangle triangles[2];
  ASSERT_TRUE(triangles[0].Set(mlVector3D(-1, -10, 0), mlVector3D(-1, 10, 0), mlVector3D(10, -10, 0)));
  ASSERT_TRUE(triangles[1].Set(mlVector3D(0, -10, -1), mlVector3D(0, -10, 10), mlVector3D(0, 10, -1)));
  ASSERT_GT(triangles[1].normal.x, 0.99f);
  const plCollisionModelSphere start(mlVector3D(3, 0, 3), 1.0f);
  const plCollisionModelSphere end(mlVector3D(0.2f, 0, 0.2f), 1.0f);
  plCollisionResult result;
  ASSERT_GE(plCollUtil_SphereTriangleArrayCollision(result, start, end, triangles, 2), 0);
  const mlVector3D cleared = end.GetCenter() + result.normal * result.depth;
  EXPECT_GE(cleared.x, 1.0f);
  EXPECT_GE(cleared.z, 1.0f);
  EXPECT_LT(result.time, 1.0f);
}

}  // namespace
