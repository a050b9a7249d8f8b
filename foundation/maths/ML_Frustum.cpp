/*
 * Builds six inward-facing clip planes from the view parameters and culls points, boxes and
 * capsules against them. A setter stores its value, clears the valid flag and rebuilds planes,
 * corner indices and bounding sphere together, so the tests only read finished state. Box tests
 * also narrow a status mask that the caller can hand on to enclosed volumes.
 */
#include "foundation/maths/ML_Frustum.h"

#include "foundation/maths/ML_AlignedBox.h"
#include "foundation/maths/ML_SemiInfiniteCapsule.h"

#include <cmath>

int g_mlxFrustumUseSphereTest = 1;

namespace {

constexpr float kFrustumDefaultNear = 1.0f;
constexpr float kFrustumDefaultFar = 1000.0f;
constexpr float kFrustumDefaultTangent = 1.0f;
constexpr float kFrustumDefaultRatio = 1.0f;

}  // namespace

mlxFrustum::mlxFrustum()
    : m_boundingSphere(mlVector3DZero, 0.0f),
      m_planes{},
      m_cornerIndices{},
      m_near(kFrustumDefaultNear),
      m_far(kFrustumDefaultFar),
      m_horizontalTangent(kFrustumDefaultTangent),
      m_verticalRatio(kFrustumDefaultRatio),
      m_transform(mlQuaternionIdentity, mlVector3DZero, 1.0f),
      m_planesValid(0) {}

// The flag must be cleared first, or ResetClipPlanes returns at once. This also means that a
// setter call replaces planes stored through SetClipPlane.
void mlxFrustum::InvalidateAndReset() {
  m_planesValid = 0;
  ResetClipPlanes();
}

void mlxFrustum::SetNear(float nearDistance) {
  m_near = nearDistance;
  InvalidateAndReset();
}

void mlxFrustum::SetFar(float farDistance) {
  m_far = farDistance;
  InvalidateAndReset();
}

void mlxFrustum::SetHorizontalTangent(float tangent) {
  m_horizontalTangent = tangent;
  InvalidateAndReset();
}

void mlxFrustum::SetVerticalRatio(float ratio) {
  m_verticalRatio = ratio;
  InvalidateAndReset();
}

void mlxFrustum::SetTransform(const mlTransform& transform) {
  m_transform = transform;
  InvalidateAndReset();
}

void mlxFrustum::SetClipPlane(ClipPlane plane, const mlxPlane& value) {
  m_planes[plane] = value;
  m_planesValid = 1;
}

void mlxFrustum::ResetClipPlanes() {
  if (m_planesValid != 0) {
    return;
  }
  const float t = m_horizontalTangent;
  const float v = t * m_verticalRatio;
  // Scales (t, 1, 0) to unit length, so that signed distances are true lengths and can be compared
  // with a sphere's radius. For t = 1 the factor is about 0.7071.
  const float sideScale = 1.0f / std::sqrt(1.0f + t * t);
  const float verticalScale = 1.0f / std::sqrt(1.0f + v * v);

  m_planes[ClipPlane_Right] = mlxPlane(mlVector3D(t * sideScale, sideScale, 0.0f), 0.0f);
  m_planes[ClipPlane_Left] = mlxPlane(mlVector3D(t * sideScale, -sideScale, 0.0f), 0.0f);
  // A signed distance is normal . p minus the plane distance, so both signs flip for the far
  // plane: with far 1000, a point at x = 990 gets -990 + 1000 = 10, inside.
  m_planes[ClipPlane_Far] = mlxPlane(mlVector3D(-1.0f, 0.0f, 0.0f), -m_far);
  m_planes[ClipPlane_Top] = mlxPlane(mlVector3D(v * verticalScale, 0.0f, -verticalScale), 0.0f);
  m_planes[ClipPlane_Bottom] = mlxPlane(mlVector3D(v * verticalScale, 0.0f, verticalScale), 0.0f);
  m_planes[ClipPlane_Near] = mlxPlane(mlVector3D(1.0f, 0.0f, 0.0f), m_near);

  for (int i = 0; i < kClipPlaneCount; ++i) {
    // The planes above are in view space. The corner index depends on the world-space normal, so
    // it has to be taken after the transform; under the identity the left plane's normal (+, -, 0)
    // gives index 4.
    m_planes[i].TransformInSitu(m_transform);
    m_cornerIndices[i] = mlxAlignedBox::GetPositiveAxisCorner(m_planes[i].GetNormal());
  }

  const mlVector3D localCentre(m_near + m_far * 0.5f, 0.0f, 0.0f);
  const mlVector3D farCorner(m_far, m_far * t, m_far * v);
  m_boundingSphere.Set(m_transform.TransformPoint(localCentre), mlDistanceBetween(farCorner, localCentre));
  m_planesValid = 1;
}

int mlxFrustum::Test(const mlVector3D& p) const {
  for (const mlxPlane& plane : m_planes) {
    if (plane.SignedDistance(p) < 0.0f) {
      return kOutside;
    }
  }
  return kInside;
}

int mlxFrustum::Test(const mlVector3D* points, int count) const {
  bool partlyOutside = false;
  for (const mlxPlane& plane : m_planes) {
    int outside = 0;
    for (int i = 0; i < count; ++i) {
      if (plane.SignedDistance(points[i]) < 0.0f) {
        ++outside;
      }
    }
    // Only a single plane with all points behind it proves a miss. Points spread behind different
    // planes give 1, even if the volume they span passes by the frustum.
    if (outside == count) {
      return kOutside;
    }
    if (outside != 0) {
      partlyOutside = true;
    }
  }
  return partlyOutside ? kIntersecting : kInside;
}

int mlxFrustum::Test(const mlxAlignedBox& box, ClipStatus& status) const {
  // No bits left means an enclosing volume was already found inside all the planes.
  if (status == 0) {
    return kInside;
  }
  if (g_mlxFrustumUseSphereTest != 0 && box.Test(m_boundingSphere) == 0) {
    return kOutside;
  }
  for (int i = 0; i < kClipPlaneCount; ++i) {
    const ClipStatus bit = 1u << i;
    if ((status & bit) == 0) {
      continue;
    }
    const int side = box.Test(m_planes[i]);
    if (side == 0) {
      return kOutside;
    }
    if (side == 2) {
      // Whatever lies within this box is also inside this plane, so its tests can skip it: 63
      // becomes 62 after plane 0. Bits cleared here stay cleared even if a later plane rejects the
      // box.
      status &= ~bit;
      if (status == 0) {
        return kInside;
      }
    }
  }
  return status != 0 ? kIntersecting : kInside;
}

bool mlxFrustum::Intersects(const mlxSemiInfiniteCapsule& capsule) const {
  for (const mlxPlane& plane : m_planes) {
    if (!capsule.Intersects(plane)) {
      return false;
    }
  }
  return true;
}
