/*
 * Computes the length of a vector and divides by it; NormaliseSafe checks the component sum first,
 * so its division never meets a zero length.
 */
#include "foundation/maths/ML_Vector2D.h"

#include "foundation/maths/ML_Scalar.h"

float mlVector2D::Magnitude() const {
  return std::sqrt(MagnitudeSquared());
}

void mlVector2D::Normalise() {
  const float length = Magnitude();
  x /= length;
  y /= length;
}

bool mlVector2D::NormaliseSafe() {
  if (!mlInternal::NormaliseSafeAccepts(mlFabs(x) + mlFabs(y))) {
    return false;
  }
  Normalise();
  return true;
}
