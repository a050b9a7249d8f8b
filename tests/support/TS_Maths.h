// Comparisons and seeded random inputs for the maths tests: vectors, matrices and rotations compared
// component by component within a tolerance, and repeatable random vectors, rotations and transforms.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace ts {

inline constexpr float kPi = 3.14159265f;

inline ::testing::AssertionResult VectorNear(const mlVector3D& actual, const mlVector3D& expected, float tolerance) {
  // The tolerance is inclusive, so 0 asks for equal components. A NaN makes its comparison false
  // and therefore fails.
  if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
      std::fabs(actual.z - expected.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                       << tolerance << " of (" << expected.x << ", " << expected.y << ", " << expected.z
                                       << ")";
}

inline ::testing::AssertionResult MatrixNear(const mlMatrix3x4& actual, const mlMatrix3x4& expected, float tolerance) {
  const mlVector3D* a[4] = {&actual.row0, &actual.row1, &actual.row2, &actual.row3};
  const mlVector3D* e[4] = {&expected.row0, &expected.row1, &expected.row2, &expected.row3};
  // Stops at the first row that differs and adds its index to the vector message.
  for (int i = 0; i < 4; ++i) {
    ::testing::AssertionResult row = VectorNear(*a[i], *e[i], tolerance);
    if (!row) {
      return row << " in row " << i;
    }
  }
  return ::testing::AssertionSuccess();
}

// Equal as rotations: q and -q turn every vector the same way.
inline ::testing::AssertionResult SameRotation(const mlQuaternion& actual, const mlQuaternion& expected,
                                               float tolerance) {
  // A negative dot product means the two lie on opposite sides, so the expected one is negated
  // before comparing. For (1, 0, 0, 0) against (-1, 0, 0, 0) the product is -1, the sign flips and
  // the difference is 0. The failure message shows the expected value without the flip.
  const float sign =
      actual.w * expected.w + actual.x * expected.x + actual.y * expected.y + actual.z * expected.z < 0.0f ? -1.0f
                                                                                                           : 1.0f;
  if (std::fabs(actual.w - sign * expected.w) <= tolerance && std::fabs(actual.x - sign * expected.x) <= tolerance &&
      std::fabs(actual.y - sign * expected.y) <= tolerance && std::fabs(actual.z - sign * expected.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z
                                       << ") is not the rotation (" << expected.w << ", " << expected.x << ", "
                                       << expected.y << ", " << expected.z << ")";
}

// Repeatable random inputs for property tests.
class MathsRandom {
 public:
  // The same seed and the same order of calls repeat the values with a given standard library; the
  // distribution's algorithm is the library's own choice.
  explicit MathsRandom(unsigned seed) : m_engine(seed) {}

  // Needs lo <= hi; each call advances the shared engine.
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_engine); }

  mlVector3D Vector(float extent) {
    // The extent bounds each component, not the length. C++ leaves the order of evaluating
    // arguments open, so which draw lands in which component may differ between compilers.
    return mlVector3D(Uniform(-extent, extent), Uniform(-extent, extent), Uniform(-extent, extent));
  }

  mlVector3D UnitVector() {
    for (;;) {
      mlVector3D v = Vector(1.0f);
      const float lengthSquared = v.MagnitudeSquared();
      // Keeping only points inside the unit ball stops directions from crowding towards the cube's
      // corners, and dropping lengths up to 0.1 avoids scaling up tiny vectors. (0.5, 0.5, 0.5)
      // has 0.75 and is kept; (0.9, 0.9, 0) has 1.62 and is drawn again.
      if (lengthSquared > 0.01f && lengthSquared <= 1.0f) {
        v *= 1.0f / std::sqrt(lengthSquared);
        return v;
      }
    }
  }

  // Uniform enough over the rotations for these tests; always unit length.
  mlQuaternion Rotation() {
    for (;;) {
      mlQuaternion q(Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f));
      const float lengthSquared = q.MagnitudeSquared();
      // The same rejection in four dimensions, where roughly three draws in ten are kept.
      if (lengthSquared > 0.01f && lengthSquared <= 1.0f) {
        const float inverse = 1.0f / std::sqrt(lengthSquared);
        return mlQuaternion(q.w * inverse, q.x * inverse, q.y * inverse, q.z * inverse);
      }
    }
  }

  // The scale is uniform over the range given; a range without zero keeps the transform
  // invertible.
  mlTransform Transform(float extent, float minScale, float maxScale) {
    return mlTransform(Rotation(), Vector(extent), Uniform(minScale, maxScale));
  }

 private:
  std::mt19937 m_engine;
};

}  // namespace ts
