/*
 * Steps values and points toward a target by a distance, not a fraction; the limited forms also
 * report whether the step was held back.
 */
#include "foundation/maths/UT_Interpolation.h"

#include "foundation/maths/ML_Scalar.h"

bool utIterpolateDistLimit(float a, float b, float limit, float& out) {
  // From 0 to 10 with limit 3, out becomes 3; a gap of exactly the limit lands on b and returns
  // false.
  if (mlFabs(b - a) > limit) {
    out = b > a ? a + limit : a - limit;
    return true;
  }
  out = b;
  return false;
}

bool utIterpolateDistLimit(const mlVector3D& from, const mlVector3D& to, float limit, mlVector3D& out) {
  mlVector3D d = to - from;
  if (limit * limit > d.MagnitudeSquared()) {
    out = to;
    return false;
  }
  if (d.NormaliseSafe()) {
    out = from + limit * d;
  } else {
    out = from;
  }
  return true;
}

mlVector3D utIterpolateDist(const mlVector3D& from, const mlVector3D& to, float dist) {
  mlVector3D d = to - from;
  if (!d.NormaliseSafe()) {
    return from;
  }
  return from + dist * d;
}
