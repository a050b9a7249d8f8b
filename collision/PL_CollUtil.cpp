#include "collision/PL_CollUtil.h"

#include "collision/PL_CollisionTriangle.h"
#include "foundation/maths/ML_Vector3D.h"

#include <cmath>

namespace {

// The smallest squared length or quadratic coefficient treated as non-zero.
constexpr float kSmallest = 0.000001f;

}  // namespace

bool plCollUtil_IsPointInTriangle(const mlVector3D& p, const CollisionTriangle& triangle) {
  const mlVector3D& n = triangle.normal;
  const mlVector3D& c0 = triangle.corner0;
  const mlVector3D& c1 = triangle.corner1;
  const mlVector3D& c2 = triangle.corner2;
  if (n * mlVectorCross(c1 - c0, p - c0) >= 0.0f) return false;
  if (n * mlVectorCross(c0 - c2, p - c0) >= 0.0f) return false;
  return n * mlVectorCross(c2 - c1, p - c1) < 0.0f;
}

mlVector3D ClosestPointOnLineSegmentToPoint(const mlVector3D& a, const mlVector3D& b, const mlVector3D& p) {
  const mlVector3D d = b - a;
  const float lengthSquared = d.MagnitudeSquared();
  if (lengthSquared < kSmallest) return a;
  const float u = ((p - a) * d) / lengthSquared;
  if (u <= 0.0f) return a;
  if (u >= 1.0f) return b;
  return a + d * u;
}

bool plCollUtil_LineSphereIntersection(float& t, mlVector3D& normal, const mlVector3D& a, const mlVector3D& b,
                                       mlVector3D centre, float radius) {
  const mlVector3D d = b - a;
  const mlVector3D f = a - centre;
  float qa = d * d;
  const float qb = 2.0f * (d * f);
  const float qc = f * f - radius * radius;
  const float discriminant = qb * qb - 4.0f * qa * qc;
  if (discriminant < 0.0f) return false;
  const float root = std::sqrt(discriminant);
  if (-qb + root < 0.0f) return false;
  if (qa < kSmallest) qa = kSmallest;
  if (-qb - root > 2.0f * qa) return false;
  t = (-qb - root) / (2.0f * qa);
  normal = (a + d * t) - centre;
  normal.NormaliseSafe();
  return true;
}

bool plCollUtil_SphereTriangleIntersection(const mlVector3D& centre, float radius, const CollisionTriangle& triangle) {
  if (std::fabs((centre - triangle.corner0) * triangle.normal) > radius) return false;
  if (plCollUtil_IsPointInTriangle(centre, triangle)) return true;
  const mlVector3D* corners[3] = {&triangle.corner0, &triangle.corner1, &triangle.corner2};
  const float radiusSquared = radius * radius;
  for (int k = 0; k < 3; ++k) {
    const mlVector3D q = ClosestPointOnLineSegmentToPoint(*corners[k], *corners[(k + 1) % 3], centre);
    if ((centre - q).MagnitudeSquared() < radiusSquared) return true;
  }
  return false;
}
