// One contact of a Verlet particle with the level, as the integrator reports it before resolving it: the
// particle's velocity, the point, the normal away from the surface and the surface's material (or null).
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class plCollisionMaterial;

class gmVerletCollisionResult {
 public:
  mlVector3D m_velocity = mlVector3DZero;
  mlVector3D m_point = mlVector3DZero;
  mlVector3D m_normal = mlVector3DZero;
  const plCollisionMaterial* m_material = nullptr;
};
