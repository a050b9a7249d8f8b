// One cubic Hermite segment between two points with tangents, held as its power-basis coefficient matrix.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/UT_HermiteBase.h"

class utHermiteCurveSegment : public utHermiteBase {
 public:
  static constexpr int kMaxSteps = 38;

  // Coefficients = identity.
  utHermiteCurveSegment();
  utHermiteCurveSegment(const Point& start, const Point& end);

  void Set(const Point& start, const Point& end);

  // Position (t^3, t^2, t, 1)*M and tangent (3t^2, 2t, 1, 0)*M.
  Point operator[](float t) const override;
  mlVector3D PositionAtTime(float t) const override;
  // The polyline length through the positions at t = k/n from the shared parameter table; n from 0 to 38,
  // anything else is a fatal error.
  float Distance(int n) const override;

  const mlMatrix4x4& GetCoefficients() const { return m_coefficients; }

 private:
  mlMatrix4x4 m_coefficients;
};
