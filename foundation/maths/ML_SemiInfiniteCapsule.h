// A swept sphere without end: every point within the radius of the ray from the start point along the
// (unit) direction. Shadow casters are culled with it.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class mlMatrix3x4;
class mlxPlane;
class mlxSphere;

class mlxSemiInfiniteCapsule {
 public:
  mlxSemiInfiniteCapsule() = default;
  mlxSemiInfiniteCapsule(const mlVector3D& start, const mlVector3D& direction, float radius)
      : m_start(start), m_direction(direction), m_radius(radius) {}

  void Set(const mlVector3D& start, const mlVector3D& direction, float radius) {
    m_start = start;
    m_direction = direction;
    m_radius = radius;
  }
  const mlVector3D& GetStart() const { return m_start; }
  const mlVector3D& GetDirection() const { return m_direction; }
  float GetRadius() const { return m_radius; }

  // Start through TransformPoint, direction through TransformVector (not renormalised).
  void TransformInSitu(const mlMatrix3x4& m);
  // True when the start reaches the positive side (n.start - d >= -radius) or the ray heads toward it.
  bool Intersects(const mlxPlane& plane) const;
  // True when the sphere comes strictly closer than the sum of the radii to the ray.
  bool Intersects(const mlxSphere& sphere) const;

 private:
  mlVector3D m_start;
  mlVector3D m_direction;
  float m_radius;
};
