// A path through control points: linear between consecutive points, or the uniform cubic B-spline of the
// closed point loop.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <vector>

class pkSerialiser;

class gxxSplinePath {
 public:
  enum InterpolationMode : int {
    kLinear = 0,
    kCubic = 1,
  };

  // No points, cubic.
  gxxSplinePath() = default;

  // "InterpolationMode", "pointCount: " and the "pointArray" block. Reading replaces the points; a negative
  // count, or one past the points the block holds, is fatal.
  void Serialise(pkSerialiser& s);

  // The B-spline through points i..i+3 (indices wrapping) at f, with i = t truncated and f = t - i: from 0
  // to pointCount - 3 it runs along the open curve. Zero for an empty path.
  mlVector3D GetPositionCubic(float t) const;
  // From point i towards point i+1 at f. Zero for an empty path.
  mlVector3D GetPositionLinear(float t) const;
  // By the interpolation mode; zero for a mode that is neither.
  mlVector3D GetPosition(float t) const;

  int GetPointCount() const { return static_cast<int>(m_points.size()); }
  const std::vector<mlVector3D>& GetPoints() const { return m_points; }
  std::vector<mlVector3D>& GetPoints() { return m_points; }
  void SetPoints(const std::vector<mlVector3D>& points) { m_points = points; }
  int GetInterpolationMode() const { return m_interpolationMode; }
  void SetInterpolationMode(int mode) { m_interpolationMode = mode; }

 private:
  // The index of point i + offset on the loop and the fraction f, for t.
  void Locate(float t, int offset, int& index, float& fraction) const;

  std::vector<mlVector3D> m_points;
  int m_interpolationMode = kCubic;
};
