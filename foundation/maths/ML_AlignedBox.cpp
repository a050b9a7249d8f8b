/*
 * Grows an axis-aligned box and classifies spheres and planes against it. The sphere test measures
 * from the clamped closest point, while the plane test weighs two opposite corners chosen by the
 * normal's signs.
 */
#include "foundation/maths/ML_AlignedBox.h"

#include "foundation/maths/ML_Plane.h"
#include "foundation/maths/ML_Sphere.h"

// Both corners must hold values beforehand, since each is compared with p.
void mlxAlignedBox::Extend(const mlVector3D& p) {
  m_upper.Set(p.x > m_upper.x ? p.x : m_upper.x, p.y > m_upper.y ? p.y : m_upper.y, p.z > m_upper.z ? p.z : m_upper.z);
  m_lower.Set(p.x < m_lower.x ? p.x : m_lower.x, p.y < m_lower.y ? p.y : m_lower.y, p.z < m_lower.z ? p.z : m_lower.z);
}

mlVector3D mlxAlignedBox::GetClosestPointOnBox(const mlVector3D& p) const {
  mlVector3D c = p;
  for (int i = 0; i < 3; ++i) {
    if (c[i] > m_upper[i]) {
      c[i] = m_upper[i];
    }
    if (c[i] < m_lower[i]) {
      c[i] = m_lower[i];
    }
  }
  return c;
}

int mlxAlignedBox::Test(const mlxSphere& sphere) const {
  const mlVector3D d = GetClosestPointOnBox(sphere.GetCentre()) - sphere.GetCentre();
  return d * d <= sphere.GetRadius() * sphere.GetRadius() ? 2 : 0;
}

int mlxAlignedBox::Test(const mlxPlane& plane) const {
  const mlVector3D n = plane.GetNormal();
  float nearSum = -plane.GetDistance();
  float farSum = nearSum;
  for (int i = 0; i < 3; ++i) {
    // The sign picks the corner coordinate that lies least or farthest along the normal: normal
    // (1, 0, 0), plane distance 5 and x from 2 to 8 give sums -3 and 3, hence 1.
    if (n[i] >= 0.0f) {
      nearSum += n[i] * m_lower[i];
      farSum += n[i] * m_upper[i];
    } else {
      nearSum += n[i] * m_upper[i];
      farSum += n[i] * m_lower[i];
    }
  }
  if (farSum < 0.0f) {
    return 0;
  }
  return nearSum < 0.0f ? 1 : 2;
}

int mlxAlignedBox::GetPositiveAxisCorner(const mlVector3D& direction) {
  return 4 * (direction.x > 0.0f ? 1 : 0) + 2 * (direction.y > 0.0f ? 1 : 0) + (direction.z > 0.0f ? 1 : 0);
}
