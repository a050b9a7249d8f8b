// The view frustum that scenes, quadtrees, cells and creatures are culled against: six world-space clip
// planes from the near and far distances, the horizontal tangent (of half the horizontal field of view),
// the vertical ratio (vertical tangent over horizontal) and the view-to-world transform (looking along +X).
#pragma once
#include "foundation/maths/ML_Plane.h"
#include "foundation/maths/ML_Sphere.h"
#include "foundation/maths/ML_Transform.h"

#include <cstdint>

class mlxAlignedBox;
class mlxSemiInfiniteCapsule;

// Adds the bounding-sphere pre-test to the sphere and box tests (1, on, by default).
extern int g_mlxFrustumUseSphereTest;

class mlxFrustum {
 public:
  enum ClipPlane {
    ClipPlane_Right = 0,   // the -Y side: y >= -t*x
    ClipPlane_Left = 1,    // the +Y side: y <= t*x
    ClipPlane_Far = 2,     // x <= far
    ClipPlane_Top = 3,     // z <= v*x
    ClipPlane_Bottom = 4,  // z >= -v*x
    ClipPlane_Near = 5,    // x >= near
  };
  static constexpr int kClipPlaneCount = 6;

  // Bit i set: plane i is still to be tested. Tests clear the bits of planes a volume is wholly inside, so a
  // hierarchy passes the mask down; callers start from ClipStatus_All.
  using ClipStatus = unsigned int;
  static constexpr ClipStatus ClipStatus_All = 63;

  // Test results.
  static constexpr int kOutside = 0;
  static constexpr int kIntersecting = 1;
  static constexpr int kInside = 2;

  // Near 1, far 1000, tangent 1, ratio 1, identity transform (matrix stale), bounding radius 0, planes not
  // built yet.
  mlxFrustum();

  // Each setter clears the planes-valid flag and rebuilds the planes.
  void SetNear(float nearDistance);
  void SetFar(float farDistance);
  void SetHorizontalTangent(float tangent);
  void SetVerticalRatio(float ratio);
  void SetTransform(const mlTransform& transform);

  float GetNear() const { return m_near; }
  float GetFar() const { return m_far; }
  float GetHorizontalTangent() const { return m_horizontalTangent; }
  float GetVerticalRatio() const { return m_verticalRatio; }
  const mlTransform& GetTransform() const { return m_transform; }
  const mlxSphere& GetBoundingSphere() const { return m_boundingSphere; }
  int GetCornerIndex(ClipPlane plane) const { return m_cornerIndices[plane]; }
  bool ArePlanesValid() const { return m_planesValid != 0; }

  // Stores a hand-made plane and sets the planes-valid flag, so that ResetClipPlanes keeps it.
  void SetClipPlane(ClipPlane plane, const mlxPlane& value);
  const mlxPlane& GetClipPlane(ClipPlane plane) const { return m_planes[plane]; }
  // Rebuilds planes, corner indices and bounding sphere when the planes-valid flag is clear.
  void ResetClipPlanes();

  // 2 when the point is inside every plane (on a plane counts as inside), else 0.
  int Test(const mlVector3D& p) const;
  // 0 when every point lies outside one and the same plane (also for no points), 1 when some plane has
  // points on both sides, else 2.
  int Test(const mlVector3D* points, int count) const;
  // The cull test of every scene node, so it is inline.
  int Test(const mlxSphere& sphere, ClipStatus& status) const;
  int Test(const mlxAlignedBox& box, ClipStatus& status) const;
  // True when the capsule reaches the inside of each of the six planes.
  bool Intersects(const mlxSemiInfiniteCapsule& capsule) const;

 private:
  void InvalidateAndReset();
  // mlxSphere::Test's overlap rule, e = |c1 - c2|^2 - (r1 + r2)^2 < 0, without the square root of the depth.
  bool BoundingSphereOverlaps(const mlxSphere& sphere) const {
    const mlVector3D d = m_boundingSphere.GetCentre() - sphere.GetCentre();
    const float reach = m_boundingSphere.GetRadius() + sphere.GetRadius();
    return d * d - reach * reach < 0.0f;
  }

  mlxSphere m_boundingSphere;
  mlxPlane m_planes[kClipPlaneCount];
  int m_cornerIndices[kClipPlaneCount];
  float m_near;
  float m_far;
  float m_horizontalTangent;
  float m_verticalRatio;
  mlTransform m_transform;
  std::uint8_t m_planesValid;
};

inline int mlxFrustum::Test(const mlxSphere& sphere, ClipStatus& status) const {
  ClipStatus remaining = status;
  if (remaining == 0) {
    return kInside;
  }
  if (g_mlxFrustumUseSphereTest != 0 && !BoundingSphereOverlaps(sphere)) {
    return kOutside;
  }
  const mlVector3D& centre = sphere.GetCentre();
  const float radius = sphere.GetRadius();
  for (int i = 0; i < kClipPlaneCount; ++i) {
    const ClipStatus bit = 1u << i;
    if ((remaining & bit) == 0) {
      continue;
    }
    const float dist = m_planes[i].SignedDistance(centre);
    if (dist < -radius) {
      status = remaining;
      return kOutside;
    }
    if (dist > radius) {
      remaining &= ~bit;
      if (remaining == 0) {
        status = 0;
        return kInside;
      }
    }
  }
  status = remaining;
  return remaining != 0 ? kIntersecting : kInside;
}
