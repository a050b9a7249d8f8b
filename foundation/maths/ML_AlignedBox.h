// An axis-aligned box by its lower and upper corners.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class mlxPlane;
class mlxSphere;

class mlxAlignedBox {
 public:
  // Leaves the corners uninitialised.
  mlxAlignedBox() = default;
  constexpr mlxAlignedBox(const mlVector3D& lower, const mlVector3D& upper) : m_lower(lower), m_upper(upper) {}

  void Set(const mlVector3D& lower, const mlVector3D& upper) {
    m_lower = lower;
    m_upper = upper;
  }
  const mlVector3D& GetLower() const { return m_lower; }
  const mlVector3D& GetUpper() const { return m_upper; }

  // Grows the box to take in p.
  void Extend(const mlVector3D& p);
  // p limited from above by the upper corner, then from below by the lower corner.
  mlVector3D GetClosestPointOnBox(const mlVector3D& p) const;
  // 2 when the sphere reaches the box (squared distance at most radius^2), else 0.
  int Test(const mlxSphere& sphere) const;
  // 0 wholly on the negative side, 1 across the plane, 2 wholly on the positive side (touching counts).
  int Test(const mlxPlane& plane) const;

  // 4*(x > 0) + 2*(y > 0) + (z > 0): the corner farthest along the direction, bits 2, 1, 0 meaning that
  // x, y and z come from the upper corner.
  static int GetPositiveAxisCorner(const mlVector3D& direction);

 private:
  mlVector3D m_lower;
  mlVector3D m_upper;
};
