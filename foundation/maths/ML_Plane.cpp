/*
 * Derives planes from points or from another plane by finding a normal and dotting it with a point
 * known to lie on the plane.
 */
#include "foundation/maths/ML_Plane.h"

#include "foundation/maths/ML_Transform.h"

mlxPlane::mlxPlane(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2) {
  Set(p0, p1, p2);
}

void mlxPlane::Set(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2) {
  mlVector3D normal = mlVectorCross(p1 - p0, p2 - p0);
  normal.Normalise();
  Set(normal, normal * p0);
}

void mlxPlane::TransformInSitu(const mlTransform& transform) {
  // n*d lies on the plane only while the normal has unit length.
  const mlVector3D point = transform.TransformPoint(GetNormal() * GetDistance());
  const mlVector3D normal = transform.TransformVector(GetNormal());
  Set(normal, normal * point);
}
