// A curve of points with tangents, sampled by parameter; the arc length is measured along a polyline.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

// A knot vector: the parameter values at which a spline's control points sit.
struct utKnotVector {
  int count;
  float knots[4];
};

// The uniform Catmull-Rom knots: the segment runs from knot 0 to knot 1, with one neighbour on each side.
extern const utKnotVector c_catmullRomLinear;

class utHermiteBase {
 public:
  struct Point {
    mlVector3D position;
    mlVector3D tangent;
  };

  // The point (position and tangent) at parameter t.
  virtual Point operator[](float t) const = 0;
  // The position of operator[](t).
  virtual mlVector3D PositionAtTime(float t) const;
  // The length of the polyline through the positions at t = i/n, i = 0 to n.
  virtual float Distance(int n) const;

 protected:
  ~utHermiteBase() = default;
};
