// A cubic Bezier segment in power-basis form: the point at t is a*t^3 + b*t^2 + c*t + p0.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class utCubicBezierData {
 public:
  utCubicBezierData() = default;
  // From the four control points.
  utCubicBezierData(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2, const mlVector3D& p3);

  void Set(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2, const mlVector3D& p3);
  mlVector3D GetPoint(float t) const;

  mlVector3D a;
  mlVector3D b;
  mlVector3D c;
  mlVector3D p0;
};
