/*
 * Answers containment, line and sweep queries for a cylinder capped by two spheres, and hands out
 * its triangles for collision snapshots. The line queries take the body's part from the base class
 * and add the two end spheres here. A sweep becomes a line test against a larger radius. Snapshots
 * share one static unit mesh, which the first request builds and each request then scales,
 * stretches and turns to fit.
 */
#include "collision/PL_CollisionModelCapsule.h"

#include "collision/PL_CollUtil.h"
#include "collision/PL_CollisionSnapshot.h"
#include "collision/PL_CollisionUnitMesh.h"

#include <cmath>

namespace {

// An interval no crossing has opened yet.
constexpr float kEmptyInterval = 3.4e37f;
// Below this squared length a segment has no direction to meet the end spheres along.
constexpr float kShortSegment = 0.000001f;
// The unit mesh: segments around, vertical resolution (rings plus one).
constexpr int kCapsuleSegments = 10;
constexpr int kCapsuleVerticalResolution = 9;

}  // namespace

int plCollisionModelCapsule::s_triangleHorizontalResolution = 6;
int plCollisionModelCapsule::s_triangleVerticalResolution = 6;
int plCollisionModelCapsule::s_triangleCount = 0;
// Four vectors per triangle, three corners and then the normal: 160 triangles take 640 of the 720
// slots.
mlVector3D plCollisionModelCapsule::s_triangleVertexArray[720];

plCollisionModelCapsule::plCollisionModelCapsule(float length, float radius)
    : plCollisionModelCylinderGeneric(radius, length * 0.5f, mlVectorZ) {
  m_radius = BoundingRadius();
}

float plCollisionModelCapsule::BoundingRadius() const {
  return m_halfLength + m_cylinderRadius;
}

plCollisionModel* plCollisionModelCapsule::CreateCopy() const {
  auto* copy = new plCollisionModelCapsule(m_halfLength * 2.0f, m_cylinderRadius);
  // The constructor starts with the z axis, so the real axis has to be put back afterwards; the
  // caller owns the copy.
  copy->m_axis = m_axis;
  copy->SetCenter(m_centre);
  return copy;
}

bool plCollisionModelCapsule::IsPointInModel(const mlVector3D& p) const {
  const float rr = m_cylinderRadius * m_cylinderRadius;
  if ((p - GetTop()).MagnitudeSquared() < rr || (p - GetBottom()).MagnitudeSquared() < rr) return true;
  const mlVector3D w = p - m_centre;
  const float s = w * m_axis;
  const mlVector3D q = w - m_axis * s;
  return std::fabs(s) <= kContainmentTolerance * (m_halfLength + m_cylinderRadius) &&
         q.MagnitudeSquared() <= kContainmentTolerance * rr;
}

bool plCollisionModelCapsule::IsSphereInModel(const mlVector3D& centre, float radius) const {
  // The sphere need only touch: with R = 1 and radius 0.5, a centre 1.4 from an end-sphere centre
  // passes, as 1.96 < 2.25.
  const float reach = m_cylinderRadius + radius;
  const float reachSquared = reach * reach;
  if ((centre - GetTop()).MagnitudeSquared() < reachSquared || (centre - GetBottom()).MagnitudeSquared() < reachSquared)
    return true;
  const mlVector3D w = centre - m_centre;
  const float s = w * m_axis;
  const mlVector3D q = w - m_axis * s;
  return std::fabs(s) <= kContainmentTolerance * (m_halfLength + m_cylinderRadius + radius) &&
         q.MagnitudeSquared() <= kContainmentTolerance * reachSquared;
}

bool plCollisionModelCapsule::FirstHitCapsule(float& t, mlVector3D& normal, const mlVector3D& a, const mlVector3D& b,
                                              float radius) const {
  switch (SideHit(t, normal, a, b, radius, m_halfLength)) {
    case kSideHit:
      return true;
    // A line that misses the endless cylinder also misses both end spheres, since they have the
    // same radius and lie inside it.
    case kMissedAll:
      return false;
    case kSideMissed:
      break;
  }
  if (plCollUtil_LineSphereIntersection(t, normal, a, b, GetTop(), radius)) return true;
  return plCollUtil_LineSphereIntersection(t, normal, a, b, GetBottom(), radius);
}

bool plCollisionModelCapsule::TestLine(float& t, mlVector3D& normal, const mlVector3D& p0, const mlVector3D& p1) const {
  return FirstHitCapsule(t, normal, p0, p1, m_cylinderRadius);
}

bool plCollisionModelCapsule::TestSweptSphere(float& t, mlVector3D& normal, const mlVector3D& from,
                                              const mlVector3D& to, float radius) const {
  if (from.x == to.x && from.y == to.y && from.z == to.z) return false;
  return FirstHitCapsule(t, normal, from, to, m_cylinderRadius + radius);
}

bool plCollisionModelCapsule::TestLine(float& tIn, float& tOut, const mlVector3D& p0, const mlVector3D& p1) const {
  if (!plCollisionModelCylinderGeneric::TestLine(tIn, tOut, p0, p1)) {
    // An inverted interval lets the first sphere crossing replace both ends through fmin and fmax.
    tIn = kEmptyInterval;
    tOut = -kEmptyInterval;
  }
  const mlVector3D d = p1 - p0;
  const float a = d * d;
  if (a < kShortSegment) return tIn <= 1.0f && tOut >= 0.0f;
  const mlVector3D ends[2] = {GetTop(), GetBottom()};
  for (const mlVector3D& end : ends) {
    float t0, t1;
    if (!plCollUtil_LineSphereRoots(t0, t1, p0, d, end, m_cylinderRadius)) continue;
    // The capsule is convex, so widening leaves no gap. With half length 1 and R = 1, a line along
    // the axis from -4 to 4 gives 0.375 to 0.625 for the body, and the spheres widen it to 0.25 to
    // 0.75.
    tIn = std::fmin(tIn, t0);
    tOut = std::fmax(tOut, t1);
  }
  return tIn <= 1.0f && tOut >= 0.0f;
}

void plCollisionModelCapsule::BuildTriangleArray() {
  s_triangleHorizontalResolution = kCapsuleSegments;
  s_triangleVerticalResolution = kCapsuleVerticalResolution;
  constexpr int kRings = kCapsuleVerticalResolution - 1;
  constexpr float kStep = 180.0f / (kCapsuleVerticalResolution - 1);
  float ringSine[kRings];
  float ringZ[kRings];
  // Rings from the top: the upper end sphere down to its equator, then the lower one from its equator.
  for (int ring = 0; ring < kRings; ++ring) {
    // Eight rings at steps of 22.5 degrees. Rings 3 and 4 both sit at 90 degrees, at z = 1 and z =
    // -1, and the band between them is the cylinder wall.
    const bool upper = ring < kCapsuleVerticalResolution / 2;
    const float degrees = kStep * static_cast<float>(upper ? ring + 1 : ring);
    float cosine;
    plCollisionUnitMesh::SinCosDegrees(degrees, ringSine[ring], cosine);
    ringZ[ring] = upper ? 1.0f + cosine : cosine - 1.0f;
  }
  s_triangleCount = plCollisionUnitMesh::Build(s_triangleVertexArray, kCapsuleSegments, kRings, ringSine, ringZ, 2.0f);
}

void plCollisionModelCapsule::GetCollisionSnapshotSweptSphere(plCollisionSnapshot& snapshot, const mlVector3D& p0,
                                                              const mlVector3D& p1, float radius) const {
  float t;
  if (!plCollisionModel::TestSweptSphere(t, p0, p1, radius)) return;
  if (s_triangleCount == 0) BuildTriangleArray();
  mlVector3D filterCentre;
  float filterRadius;
  GetFilterSphere(filterCentre, filterRadius, p0, p1, radius);
  mlVector3D u, v;
  GetSnapshotFrame(u, v);
  const float R = m_cylinderRadius;
  // Scaling by R puts the end-sphere centres at R from the middle; this moves each half on to
  // m_halfLength. With R = 0.5 and half length 2, the tip at unit z = 2 lands at 1 + 1.5 = 2.5.
  const mlVector3D stretch = m_axis * (m_halfLength - R);
  const auto corner = [&](const mlVector3D& unit) {
    const mlVector3D p = m_centre + (u * unit.x + v * unit.y + m_axis * unit.z) * R;
    return unit.z > 0.0f ? p + stretch : p - stretch;
  };
  for (int i = 0; i < s_triangleCount; ++i) {
    const mlVector3D* unit = s_triangleVertexArray + 4 * i;
    // The stretch only slides whole halves along the axis, so the unit normals need turning but no
    // rescaling.
    const mlVector3D normal = u * unit[3].x + v * unit[3].y + m_axis * unit[3].z;
    if (!snapshot.AddTriangleNearSphere(corner(unit[0]), corner(unit[1]), corner(unit[2]), normal, filterCentre,
                                        filterRadius))
      return;
  }
}
