/*
 * Answers point, line and swept-sphere queries for a sphere straight from the centre and radius
 * held by the base model. Only the snapshot query needs triangles: it scales and moves one unit
 * mesh shared by all spheres, which the first request that passes the sweep test builds into the
 * static array.
 */
#include "collision/PL_CollisionModelSphere.h"

#include "collision/PL_CollUtil.h"
#include "collision/PL_CollisionSnapshot.h"
#include "collision/PL_CollisionUnitMesh.h"

namespace {

// Tolerance factor of the containment test.
constexpr float kSphereContainmentTolerance = 1.001f;
// The unit mesh: segments around, vertical resolution.
constexpr int kSphereSegments = 6;
constexpr int kSphereVerticalResolution = 6;

}  // namespace

int plCollisionModelSphere::s_triangleHorizontalResolution = 6;
int plCollisionModelSphere::s_triangleVerticalResolution = 6;
int plCollisionModelSphere::s_triangleCount = 0;
mlVector3D plCollisionModelSphere::s_triangleVertexArray[720];

void plCollisionModelSphere::Initialise(const mlVector3D& centre, float radius) {
  SetCenter(centre);
  SetRadius(radius);
}

plCollisionModel* plCollisionModelSphere::CreateCopy() const {
  return new plCollisionModelSphere(m_centre, m_radius);
}

bool plCollisionModelSphere::IsPointInModel(const mlVector3D& p) const {
  return (p - m_centre).MagnitudeSquared() <= kSphereContainmentTolerance * m_radius * m_radius;
}

bool plCollisionModelSphere::TestLine(float& tIn, float& tOut, const mlVector3D& p0, const mlVector3D& p1) const {
  if (!plCollUtil_LineSphereRoots(tIn, tOut, p0, p1 - p0, m_centre, m_radius)) return false;
  // With p0 inside the sphere the entry is negative and the exit positive, which still counts as a
  // hit. A line from x = -2 to x = 2 through a unit sphere at the origin gives 0.25 and 0.75.
  if (tIn < 0.0f && tOut < 0.0f) return false;
  return tIn <= 1.0f;
}

bool plCollisionModelSphere::TestLine(float& t, mlVector3D& normal, const mlVector3D& p0, const mlVector3D& p1) const {
  return plCollUtil_LineSphereIntersection(t, normal, p0, p1, m_centre, m_radius);
}

void plCollisionModelSphere::BuildTriangleArray() {
  s_triangleHorizontalResolution = kSphereSegments;
  s_triangleVerticalResolution = kSphereVerticalResolution;
  float ringSine[kSphereVerticalResolution - 1];
  float ringZ[kSphereVerticalResolution - 1];
  // k runs from 1 to 5, giving rings at 30, 60, 90, 120 and 150 degrees. At 0 and 180 degrees the
  // sine is zero, so a ring there would shrink to a point.
  for (int k = 1; k < kSphereVerticalResolution; ++k) {
    plCollisionUnitMesh::SinCosDegrees(180.0f * static_cast<float>(k) / kSphereVerticalResolution, ringSine[k - 1],
                                       ringZ[k - 1]);
  }
  s_triangleCount = plCollisionUnitMesh::Build(s_triangleVertexArray, kSphereSegments, kSphereVerticalResolution - 1,
                                               ringSine, ringZ, 1.0f);
}

void plCollisionModelSphere::GetCollisionSnapshotSweptSphere(plCollisionSnapshot& snapshot, const mlVector3D& p0,
                                                             const mlVector3D& p1, float radius) const {
  float t;
  if (!plCollisionModel::TestSweptSphere(t, p0, p1, radius)) return;
  // A count of zero doubles as the mark that the mesh is not built yet.
  if (s_triangleCount == 0) BuildTriangleArray();
  // The filter sphere sits at the middle of the sweep and reaches both ends: radius 1 swept over a
  // length of 4 gives a filter radius of 3.
  const mlVector3D filterCentre = (p0 + p1) * 0.5f;
  const float filterRadius = radius + (p1 - p0).Magnitude() * 0.5f;
  for (int i = 0; i < s_triangleCount; ++i) {
    // Each triangle takes four entries, three corners and then its normal. The normal is passed on
    // unchanged because moving and evenly scaling the mesh does not turn it.
    const mlVector3D* unit = s_triangleVertexArray + 4 * i;
    if (!snapshot.AddTriangleNearSphere(m_centre + unit[0] * m_radius, m_centre + unit[1] * m_radius,
                                        m_centre + unit[2] * m_radius, unit[3], filterCentre, filterRadius))
      return;
  }
}
