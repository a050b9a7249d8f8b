/*
 * Turns control points into polynomial coefficients once, so that evaluating a point needs no
 * control points.
 */
#include "foundation/maths/UT_CubicBezierData.h"

utCubicBezierData::utCubicBezierData(const mlVector3D& q0, const mlVector3D& q1, const mlVector3D& q2,
                                     const mlVector3D& q3) {
  Set(q0, q1, q2, q3);
}

void utCubicBezierData::Set(const mlVector3D& q0, const mlVector3D& q1, const mlVector3D& q2, const mlVector3D& q3) {
  const mlVector3D start = q0;
  // The order matters, since b uses c and a uses both. At t = 1 the four terms sum to q3.
  c = 3.0f * (q1 - start);
  b = 3.0f * (q2 - q1) - c;
  a = q3 - start - c - b;
  p0 = start;
}

mlVector3D utCubicBezierData::GetPoint(float t) const {
  return a * (t * t * t) + b * (t * t) + c * t + p0;
}
