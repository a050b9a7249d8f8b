/*
 * Computes lengths and distances, and normalises with a single reciprocal root.
 */
#include "foundation/maths/ML_Vector3D.h"

#include "foundation/maths/ML_Scalar.h"

float mlVector3D::Magnitude() const {
  return std::sqrt(MagnitudeSquared());
}

void mlVector3D::Normalise() {
  const float inverse = mlInvSqrt(MagnitudeSquared());
  x *= inverse;
  y *= inverse;
  z *= inverse;
  // The spare lane is overwritten with one over the old squared length: a vector of length 2
  // leaves 0.25 here.
  spare = inverse * inverse;
}

bool mlVector3D::NormaliseSafe() {
  const float sum = mlFabs(x) + mlFabs(y) + mlFabs(z);
  if (!mlInternal::NormaliseSafeAccepts(sum)) {
    return false;
  }
  Normalise();
  return true;
}

float mlDistanceBetween(const mlVector3D& a, const mlVector3D& b) {
  return (a - b).Magnitude();
}
