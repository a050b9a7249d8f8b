/*
 * Box and counter live with the caller, who zeroes the counter to begin a new box; a non-zero
 * counter extends the existing one.
 */
#include "graphics/scene/GX_VisitorAccumulateBoundingBox.h"

#include "graphics/scene/GX_BoundingBox.h"

#include <cmath>

gxVisitor_AccumulateBoundingBox::~gxVisitor_AccumulateBoundingBox() = default;

void gxVisitor_AccumulateBoundingBox::Visit(mlVector3D& position, mlVector3D&, gxColor&, mlVector2D&, float) const {
  if (*m_counter == 0) {
    m_box->lower = position;
    m_box->upper = position;
  } else {
    for (int axis = 0; axis < 3; ++axis) {
      // A NaN coordinate is ignored here, since fmax and fmin return the other operand.
      m_box->upper[axis] = std::fmax(m_box->upper[axis], position[axis]);
      m_box->lower[axis] = std::fmin(m_box->lower[axis], position[axis]);
    }
  }
  ++*m_counter;
}
