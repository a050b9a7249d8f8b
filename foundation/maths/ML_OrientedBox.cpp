/*
 * Looks for a direction that separates two boxes: the face axes of both, then the cross products
 * of their edges. On each one the overlap is the sum of the projected half-widths less the
 * distance between the centres. A negative overlap ends the test at once, by which time axis may
 * already hold an earlier candidate.
 */
#include "foundation/maths/ML_OrientedBox.h"

#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Sphere.h"

namespace {

// Half-width of the box along l, scaled by the length of l: half extents (1, 2, 3) on world axes
// with l = (0, 1, 0) give 2.
float OrientedBoxProjectedRadius(const mlVector3D axes[3], const mlVector3D& halfExtents, const mlVector3D& l) {
  return halfExtents.x * mlFabs(axes[0] * l) + halfExtents.y * mlFabs(axes[1] * l) +
         halfExtents.z * mlFabs(axes[2] * l);
}

}  // namespace

float mlxOrientedBox::Test(const mlxOrientedBox& other, mlVector3D& axis) const {
  const mlVector3D a[3] = {m_orientation.row0, m_orientation.row1, m_orientation.row2};
  const mlVector3D b[3] = {other.m_orientation.row0, other.m_orientation.row1, other.m_orientation.row2};
  const mlVector3D d = other.m_centre - m_centre;

  mlVector3D candidates[15];
  for (int i = 0; i < 3; ++i) {
    candidates[i] = a[i];
    candidates[3 + i] = b[i];
  }
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      candidates[6 + 3 * j + i] = mlVectorCross(a[i], b[j]);
    }
  }

  float best = mlxNoIntersection;
  bool found = false;
  for (const mlVector3D& l : candidates) {
    const float along = d * l;
    const float overlap = OrientedBoxProjectedRadius(a, m_halfExtents, l) +
                          OrientedBoxProjectedRadius(b, other.m_halfExtents, l) - mlFabs(along);
    if (overlap < 0.0f) {
      return mlxNoIntersection;
    }
    // The strict comparison keeps the earlier candidate on a tie, so face axes win over edge axes.
    if (!found || overlap < best) {
      found = true;
      best = overlap;
      axis = along <= 0.0f ? mlVector3D(-l.x, -l.y, -l.z) : l;
    }
  }
  return best;
}
