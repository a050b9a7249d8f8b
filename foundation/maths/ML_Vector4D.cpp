/*
 * Computes four-component lengths and normalises by them.
 */
#include "foundation/maths/ML_Vector4D.h"

#include "foundation/maths/ML_Scalar.h"

float mlVector4D::Magnitude() const {
  return std::sqrt(MagnitudeSquared());
}

void mlVector4D::Normalise() {
  const float inverse = mlInvSqrt(MagnitudeSquared());
  x *= inverse;
  y *= inverse;
  z *= inverse;
  w *= inverse;
}

bool mlVector4D::NormaliseSafe() {
  // A NaN component makes the sum NaN, which fails both comparisons, so the vector is refused.
  if (!mlInternal::NormaliseSafeAccepts(mlFabs(x) + mlFabs(y) + mlFabs(z) + mlFabs(w))) {
    return false;
  }
  Normalise();
  return true;
}
