#include "collision/PL_CollisionModelSphere.h"

#include "collision/PL_CollUtil.h"

plCollisionModel* plCollisionModelSphere::CreateCopy() const {
  return new plCollisionModelSphere(m_centre, m_radius);
}

bool plCollisionModelSphere::TestLine(float& t, mlVector3D& normal, const mlVector3D& p0, const mlVector3D& p1) const {
  return plCollUtil_LineSphereIntersection(t, normal, p0, p1, m_centre, m_radius);
}
