/*
 * Provides the box, segment and tolerance arithmetic of the pathfinder as functions without state.
 * Faces of a box become quads that store two coordinates plus the one along the axis;
 * gmPathfindUtils_OtherAxes decides which two, both when a quad is built and when GetVertex turns
 * it back into 3-D, so the two directions agree.
 */
#include "game/ai/pathfinding/GM_PathfindUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// The two coordinates that remain when the axis is removed, in increasing axis order.
void gmPathfindUtils_OtherAxes(mlAxis axis, int& u, int& v) {
  switch (axis) {
    case mlAxis::X:
      u = 1;
      v = 2;
      break;
    case mlAxis::Y:
      u = 0;
      v = 2;
      break;
    default:
      u = 0;
      v = 1;
      break;
  }
}

}  // namespace

mlVector3D utAxisAlignedQuad::GetVertex(int i) const {
  // Both start at the maximum, so every index outside 0 to 2 gives the far corner. Corners 0 and 3
  // are opposite, so index order does not walk round the rim. With axis Y, value 5, min (1,2) and
  // max (3,4), corner 1 is (1,5,4).
  float cu = max.x;
  float cv = max.y;
  if (i == 0) {
    cu = min.x;
    cv = min.y;
  } else if (i == 1) {
    cu = min.x;
    cv = max.y;
  } else if (i == 2) {
    cu = max.x;
    cv = min.y;
  }
  int u = 0, v = 0;
  gmPathfindUtils_OtherAxes(axis, u, v);
  mlVector3D p(0.0f, 0.0f, 0.0f);
  p[static_cast<int>(axis)] = value;
  p[u] = cu;
  p[v] = cv;
  return p;
}

namespace gmPathfindUtils {

// The value is taken as given and need not be a side of the box, so this can also cut a slice
// through its middle.
utAxisAlignedQuad gmFaceFromVolumeAndAxis(mlAxis axis, float value, const mlVector3D& min, const mlVector3D& max) {
  utAxisAlignedQuad quad;
  int u = 0, v = 0;
  gmPathfindUtils_OtherAxes(axis, u, v);
  quad.axis = axis;
  quad.value = value;
  quad.min = mlVector2D(min[u], min[v]);
  quad.max = mlVector2D(max[u], max[v]);
  return quad;
}

utAxisAlignedQuad gmFaceFromBoundingVolume(gmDirection direction, const mlVector3D& min, const mlVector3D& max) {
  switch (direction) {
    case gmDirection_PosX:
      return gmFaceFromVolumeAndAxis(mlAxis::X, max.x, min, max);
    case gmDirection_NegX:
      return gmFaceFromVolumeAndAxis(mlAxis::X, min.x, min, max);
    case gmDirection_PosY:
      return gmFaceFromVolumeAndAxis(mlAxis::Y, max.y, min, max);
    case gmDirection_NegY:
      return gmFaceFromVolumeAndAxis(mlAxis::Y, min.y, min, max);
    case gmDirection_PosZ:
      return gmFaceFromVolumeAndAxis(mlAxis::Z, max.z, min, max);
    default:
      return gmFaceFromVolumeAndAxis(mlAxis::Z, min.z, min, max);
  }
}

float AxisValue(const mlVector3D& v, mlAxis axis) {
  if (axis == mlAxis::X) return v.x;
  if (axis == mlAxis::Y) return v.y;
  return v.z;
}

float ClipT(float& tMin, float value, float low, float high) {
  // A range this narrow would make the division blow up, so the caller gets a plain distance
  // instead of a fraction.
  if (std::fabs(high - low) <= 0.01f) return value - low;
  const float t = (value - low) / (high - low);
  // The fraction is not clamped: 7 in 5..9 gives 0.5, while 3 gives -0.5 and takes tMin below
  // zero.
  tMin = std::min(tMin, t);
  return t;
}

float DistanceSquaredXY(const mlVector3D& a, const mlVector3D& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

mlVector3D ClosestPointOnSegment(const mlVector3D& a, const mlVector3D& b, const mlVector3D& p) {
  const mlVector3D d = b - a;
  const float lengthSquared = d.MagnitudeSquared();
  // Written as a negation so that a length that is not a number also returns a.
  if (!(lengthSquared > 0.0f)) return a;
  // The product of two vectors is their dot product, so t is the projection of p along the
  // segment. From (0,0,0) to (4,0,0), p = (6,3,0) gives 24/16 = 1.5, held to 1, which is b.
  const float t = std::clamp(((p - a) * d) / lengthSquared, 0.0f, 1.0f);
  return a + d * t;
}

// The test is per axis, not by distance: with a tolerance of 0.001, offsets of 0.0009 on all three
// axes pass. A coordinate that is not a number fails it.
bool NearlyEqual(const mlVector3D& a, const mlVector3D& b, float tolerance) {
  const mlVector3D d = a - b;
  return d.x > -tolerance && d.x < tolerance && d.y > -tolerance && d.y < tolerance && d.z > -tolerance &&
         d.z < tolerance;
}

}  // namespace gmPathfindUtils
