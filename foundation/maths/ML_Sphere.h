// A sphere by centre and radius, and the library's no-intersection value.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

// What the overlap tests return when there is no intersection: a tenth of the largest float.
inline constexpr float mlxNoIntersection = 3.40282347e37f;

class mlxSphere {
 public:
  mlxSphere() = default;
  constexpr mlxSphere(const mlVector3D& centre, float radius) : m_centre(centre), m_radius(radius) {}

  void Set(const mlVector3D& centre, float radius) {
    m_centre = centre;
    m_radius = radius;
  }
  void SetCentre(const mlVector3D& centre) { m_centre = centre; }
  void SetRadius(float radius) { m_radius = radius; }
  const mlVector3D& GetCentre() const { return m_centre; }
  float GetRadius() const { return m_radius; }

  // The depth of overlap sqrt((r1 + r2)^2 - |c1 - c2|^2) when the spheres overlap, else mlxNoIntersection.
  float Test(const mlxSphere& other) const;

 private:
  mlVector3D m_centre;
  float m_radius;
};
