// A cone by apex, unit axis and half-angle; the callers fill the half-angle's sine and cosine with it.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class mlxSphere;

class mlxCone {
 public:
  mlxCone() = default;
  mlxCone(const mlVector3D& apex, const mlVector3D& axis, float halfAngle, float sinHalfAngle, float cosHalfAngle)
      : m_apex(apex),
        m_axis(axis),
        m_halfAngle(halfAngle),
        m_sinHalfAngle(sinHalfAngle),
        m_cosHalfAngle(cosHalfAngle) {}

  void Set(const mlVector3D& apex, const mlVector3D& axis, float halfAngle, float sinHalfAngle, float cosHalfAngle) {
    *this = mlxCone(apex, axis, halfAngle, sinHalfAngle, cosHalfAngle);
  }
  const mlVector3D& GetApex() const { return m_apex; }
  const mlVector3D& GetAxis() const { return m_axis; }
  float GetHalfAngle() const { return m_halfAngle; }

  // True when the sphere's centre lies strictly inside the cone whose apex is moved forward along the axis
  // by the sphere's radius.
  bool Contains(const mlxSphere& sphere) const;

 private:
  mlVector3D m_apex;
  mlVector3D m_axis;
  float m_halfAngle;
  float m_sinHalfAngle;
  float m_cosHalfAngle;
};
