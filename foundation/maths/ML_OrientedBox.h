// A box with its own axes: orientation rows (the box's axes in world space), centre and half extents.
#pragma once
#include "foundation/maths/ML_Matrix3x3.h"
#include "foundation/maths/ML_Vector3D.h"

class mlxOrientedBox {
 public:
  // Leaves the box uninitialised.
  mlxOrientedBox() = default;
  mlxOrientedBox(const mlMatrix3x3& orientation, const mlVector3D& centre, const mlVector3D& halfExtents)
      : m_orientation(orientation), m_centre(centre), m_halfExtents(halfExtents) {}

  void Set(const mlMatrix3x3& orientation, const mlVector3D& centre, const mlVector3D& halfExtents) {
    m_orientation = orientation;
    m_centre = centre;
    m_halfExtents = halfExtents;
  }
  const mlMatrix3x3& GetOrientation() const { return m_orientation; }
  const mlVector3D& GetCentre() const { return m_centre; }
  const mlVector3D& GetHalfExtents() const { return m_halfExtents; }

  // Separating-axis test over the 15 candidate axes: mlxNoIntersection when the boxes are apart (touching
  // is not apart), otherwise the smallest overlap found, its axis (pointing from this box toward the
  // other) written to `axis`. Edge axes are cross products used without normalising.
  float Test(const mlxOrientedBox& other, mlVector3D& axis) const;

 private:
  mlMatrix3x3 m_orientation;
  mlVector3D m_centre;
  mlVector3D m_halfExtents;
};
