/*
 * Adds orientation to the shared box by keeping three axes as the rows of a matrix. The shared
 * code asks for these axes and for the conversions between world and box space, and works with the
 * radii along them. A rebuild resets the axes to identity, while a re-fit takes them from the
 * matrix.
 */
#include "collision/PL_CollisionModelBox.h"

#include "foundation/maths/ML_Matrix3x4.h"

#include <cmath>

plCollisionModelBox::plCollisionModelBox() {
  // Inside a constructor this call reaches this class's own RebuildData, so the axes are set as
  // well.
  RebuildData(mlVector3D(-1.0f, -1.0f, -1.0f), mlVector3DOne);
}

plCollisionModelBox::plCollisionModelBox(const mlVector3D& min, const mlVector3D& max) {
  RebuildData(min, max);
}

plCollisionModel* plCollisionModelBox::CreateCopy() const {
  return new plCollisionModelBox(*this);
}

void plCollisionModelBox::RebuildData(const mlVector3D& min, const mlVector3D& max) {
  plCollisionModelBoxGeneric::RebuildData(min, max);
  m_axes = mlMatrix3x3Identity;
}

void plCollisionModelBox::TransformFrom(const mlMatrix3x4& matrix, float scale, const plCollisionModel& source) {
  plCollisionModelBoxGeneric::TransformFrom(matrix, scale, source);
  m_axes = mlMatrix3x3(matrix.row0, matrix.row1, matrix.row2);
  // The matrix rows carry the scale: at scale 2 they have length 2, and halving them gives unit
  // axes again. The scale must not be 0.
  if (scale != 1.0f) {
    const float inverse = 1.0f / scale;
    m_axes.row0 *= inverse;
    m_axes.row1 *= inverse;
    m_axes.row2 *= inverse;
  }
}

void plCollisionModelBox::GetExtents(float& xMin, float& xMax, float& yMin, float& yMax) const {
  // Each half edge adds its reach along the world axis. Radii (2, 1, 1) turned 90 degrees about z
  // give 1 on x and 2 on y.
  const float ex = m_radii.x * std::fabs(m_axes.row0.x) + m_radii.y * std::fabs(m_axes.row1.x) +
                   m_radii.z * std::fabs(m_axes.row2.x);
  const float ey = m_radii.x * std::fabs(m_axes.row0.y) + m_radii.y * std::fabs(m_axes.row1.y) +
                   m_radii.z * std::fabs(m_axes.row2.y);
  xMin = m_centre.x - ex;
  xMax = m_centre.x + ex;
  yMin = m_centre.y - ey;
  yMax = m_centre.y + ey;
}

mlVector3D plCollisionModelBox::GetPointLocal(const mlVector3D& p) const {
  return GetVectorLocal(p - m_centre);
}

mlVector3D plCollisionModelBox::GetVectorLocal(const mlVector3D& v) const {
  // The transpose undoes the rotation only while the axes are unit length and at right angles to
  // each other.
  return m_axes.TransformByTranspose(v);
}

mlVector3D plCollisionModelBox::TransformVector(const mlVector3D& v) const {
  return m_axes.Transform(v);
}
