/*
 * Clamps the listener's position in the box's local space, then returns it to world space.
 */
#include "sound/library/AU_BoxPositionBehaviour.h"

mlVector3D auBoxPositionBehaviour::CalculatePosition() const {
  mlVector3D local = m_transform.TransformPointInverse(GetReferencePosition());
  // With an extent of 2, 5 becomes 2 and 1 stays.
  for (int axis = 0; axis < 3; ++axis) {
    const float extent = m_halfExtents[axis];
    if (local[axis] < -extent) local[axis] = -extent;
    if (local[axis] > extent) local[axis] = extent;
  }
  return m_transform.TransformPoint(local);
}
