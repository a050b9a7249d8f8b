/*
 * Answers closest-point questions for planes and segments, tells the side of a line, and builds
 * planes and upright orientations. A plane holds its normal in x, y, z and its offset in w, so
 * that n.p = w on the plane; the projections rely on that normal having unit length. The segment
 * functions work with a position along the segment and limit it to the ends.
 */
#include "foundation/maths/UT_Geometry.h"

#include "foundation/maths/ML_Matrix3x3.h"
#include "foundation/maths/ML_Scalar.h"

namespace {

// Plane through three points: squared cross products below this mean collinear points.
constexpr float kGeometryCollinearLimit = 1.0e-7f;
// Closest point on a segment: squared lengths below this mean a point.
constexpr float kGeometryShortSegment = 1.0e-6f;
// Closest points between segments: denominators within this of 0 mean parallel or degenerate segments.
constexpr float kGeometryParallelLimit = 1.0e-5f;
// Upright frame: the up vector's height is replaced by this before normalising, so the frame stays close
// to upright and the given up only tilts it.
constexpr float kGeometryUprightHeight = 50.0f;

mlVector3D GeometryProjected(const mlVector4D& plane, const mlVector3D& p, float distance) {
  return mlVector3D(p.x - plane.x * distance, p.y - plane.y * distance, p.z - plane.z * distance);
}

float GeometryPlaneDistance(const mlVector4D& plane, const mlVector3D& p) {
  return plane.x * p.x + plane.y * p.y + plane.z * p.z - plane.w;
}

float GeometryClamp01(float value) {
  return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

}  // namespace

// The sign is that of the z component of (b - a) x (p - a), and z itself is ignored. With a at (0,
// 0) and b at (1, 0), the point (0, 1) gives 1 and so true; a point on the line gives false.
bool utSideOfLineSegment2D(const mlVector3D& p, const mlVector3D& a, const mlVector3D& b) {
  return (p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y) > 0.0f;
}

bool utSideOfLineSegment2D(const mlVector2D& p, const mlVector2D& a, const mlVector2D& b) {
  return (p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y) > 0.0f;
}

mlVector3D utRotatedVectorOnBasisAxes(float angle, const mlVector3D& u, const mlVector3D& v) {
  float s;
  float c;
  // The polynomial has no range reduction, so the angle is wrapped first. Angle 0 gives u, and a
  // quarter turn gives v.
  mlSinCosFast(mlAngleNormalise(angle), &s, &c);
  return u * c + v * s;
}

mlVector3D utClosestPointOnPlaneToPoint(const mlVector4D& plane, const mlVector3D& p) {
  return GeometryProjected(plane, p, GeometryPlaneDistance(plane, p));
}

mlVector3D utClosestPointOnPlaneToLineSegment(const mlVector4D& plane, const mlVector3D& a, const mlVector3D& b) {
  const float da = GeometryPlaneDistance(plane, a);
  const float db = GeometryPlaneDistance(plane, b);
  // Distances 3 and -1 give t = 0.75, the crossing point. With both ends on one side, t falls
  // outside 0 to 1 on the side of the nearer end: 1 and 3 give -0.5, so a is projected, while 3
  // and 1 give 1.5, so b is.
  const float t = da == db ? 0.5f : da / (da - db);
  if (t < 0.0f) {
    return GeometryProjected(plane, a, da);
  }
  if (t > 1.0f) {
    return GeometryProjected(plane, b, db);
  }
  return a + t * (b - a);
}

mlVector3D utClosestPointOnLineSegmentToPoint(const mlVector3D& a, const mlVector3D& b, const mlVector3D& p) {
  const mlVector3D d = b - a;
  const float length = d.Magnitude();
  const mlVector3D u(d.x / length, d.y / length, d.z / length);
  float s = u * (p - a);
  // Here s is a distance along the unit vector u, so its upper limit is the length and not 1.
  s = s < 0.0f ? 0.0f : (s > length ? length : s);
  return a + u * s;
}

mlVector3D mlClosestPointOnLineSegmentToPoint(const mlVector3D& a, const mlVector3D& b, const mlVector3D& p) {
  const mlVector3D d = b - a;
  const float dd = d * d;
  if (dd < kGeometryShortSegment) {
    return a;
  }
  // This t is a fraction of the segment, which needs only the squared length and no root.
  const float t = (d * (p - a)) / dd;
  if (t <= 0.0f) {
    return a;
  }
  if (t >= 1.0f) {
    return b;
  }
  return a + t * d;
}

bool utClosestPointsOnLineSegments(const mlVector3D& p1, const mlVector3D& p2, const mlVector3D& p3,
                                   const mlVector3D& p4, mlVector3D& onFirst, mlVector3D& onSecond) {
  const mlVector3D p13 = p1 - p3;
  const mlVector3D p43 = p4 - p3;
  const mlVector3D p21 = p2 - p1;
  const float d1343 = p13 * p43;
  const float d4321 = p43 * p21;
  const float d1321 = p13 * p21;
  const float d4343 = p43 * p43;
  const float d2121 = p21 * p21;

  const float denom = d2121 * d4343 - d4321 * d4321;
  if (mlFabs(denom) < kGeometryParallelLimit || mlFabs(d4343) < kGeometryParallelLimit) {
    // Both outputs are left untouched, so the caller must check the result before reading them.
    return false;
  }
  // These are the parameters of the nearest points on the two infinite lines, and mub depends on
  // mua before any clamping. For (0, 0, 0) to (2, 0, 0) and (1, -1, 1) to (1, 1, 1), both come to
  // 0.5, giving (1, 0, 0) and (1, 0, 1).
  const float mua = (d1343 * d4321 - d1321 * d4343) / denom;
  const float mub = (d1343 + d4321 * mua) / d4343;
  const mlVector3D first = p1 + GeometryClamp01(mua) * p21;
  const mlVector3D second = p3 + GeometryClamp01(mub) * p43;
  // Writing only after both points are known allows an output to be one of the input points.
  onFirst = first;
  onSecond = second;
  return true;
}

mlVector4D utPlaneIntersectingPoints(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2) {
  // The order of the points sets the facing: (1, 0, 0), (0, 1, 0) and the origin give the normal
  // (0, 0, -1).
  mlVector3D c = mlVectorCross(p1 - p2, p0 - p2);
  if (c * c < kGeometryCollinearLimit) {
    // Collinear points yield an all-zero plane, which callers can recognise by its zero normal.
    return mlVector4D(0.0f, 0.0f, 0.0f, 0.0f);
  }
  c.Normalise();
  return mlVector4D(c.x, c.y, c.z, c * p0);
}

mlQuaternion ComputeOrientation(const mlVector3D& forward, const mlVector3D& up) {
  mlVector3D f = forward;
  f.Normalise();
  mlVector3D u = up - f * (f * up);
  u.z = kGeometryUprightHeight;
  // With z at 50 the component sum cannot be too small, so the fallback serves only huge or
  // non-finite input.
  if (!u.NormaliseSafe()) {
    u = mlVectorZ;
  }
  // For forward X and up Z this gives side Y, and the rows form the identity matrix.
  mlVector3D side = mlVectorCross(u, f);
  side.Normalise();
  // After the height change u need not be perpendicular to f, so the top axis is derived afresh.
  // It needs no normalising, because f and side are perpendicular unit vectors.
  const mlVector3D top = mlVectorCross(f, side);
  return mlQuaternionFromRotationMatrix(mlMatrix3x3(f, side, top));
}
