#include "foundation/maths/UT_Prediction.h"

#include <cmath>

namespace {

// Quadratic coefficients smaller than this are taken as 0: the equation is linear.
constexpr float kPredictionLinearLimit = 1.0e-5f;
constexpr float kPredictionNoRoot = -1.0f;

}  // namespace

float utQuadraticFormula_FindLowestPositiveRoot(float a, float b, float c) {
  if (-kPredictionLinearLimit < a && a < kPredictionLinearLimit) {
    return -c / b;
  }
  const float disc = b * b - 4.0f * a * c;
  if (disc < 0.0f) {
    return kPredictionNoRoot;
  }
  if (disc == 0.0f) {
    return -b / (2.0f * a);
  }
  const float root = std::sqrt(disc);
  const float r1 = (-b + root) / (2.0f * a);
  const float r2 = (-b - root) / (2.0f * a);
  if (r1 >= 0.0f && r2 >= 0.0f) {
    return r1 < r2 ? r1 : r2;
  }
  if (r1 >= 0.0f) {
    return r1;
  }
  if (r2 >= 0.0f) {
    return r2;
  }
  return kPredictionNoRoot;
}

float utPredictCollisionTime(const mlVector3D& posA, const mlVector3D& velA, const mlVector3D& posB,
                             const mlVector3D& velB, float speed) {
  if (speed <= 0.0f) {
    return kPredictionNoRoot;
  }
  const mlVector3D d = posB - posA;
  const mlVector3D v = velB - velA;
  const float t = utQuadraticFormula_FindLowestPositiveRoot(v * v - speed * speed, 2.0f * (v * d), d * d);
  // The root finder's linear and double-root cases return their value whatever its sign; a meeting in the
  // past (or no finite meeting at all) is no meeting.
  return t >= 0.0f && std::isfinite(t) ? t : kPredictionNoRoot;
}
