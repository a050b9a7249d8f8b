/*
 * Answers the shared box's questions about axes and conversions with the world axes, so that
 * turning a vector into or out of box space changes nothing.
 */
#include "collision/PL_CollisionModelBoxAA.h"

#include "foundation/maths/ML_Matrix3x3.h"

plCollisionModelBoxAA::plCollisionModelBoxAA() {
  RebuildData(mlVector3D(-1.0f, -1.0f, -1.0f), mlVector3DOne);
}

plCollisionModel* plCollisionModelBoxAA::CreateCopy() const {
  return new plCollisionModelBoxAA(*this);
}

// With no rotation the radii are the extents themselves: a centre x of 5 and a radius of 2 give 3
// to 7.
void plCollisionModelBoxAA::GetExtents(float& xMin, float& xMax, float& yMin, float& yMax) const {
  xMin = m_centre.x - m_radii.x;
  xMax = m_centre.x + m_radii.x;
  yMin = m_centre.y - m_radii.y;
  yMax = m_centre.y + m_radii.y;
}

// The reference is to a shared constant, so it does not depend on the box's lifetime.
const mlVector3D& plCollisionModelBoxAA::GetAxisI() const {
  return mlVectorX;
}

const mlVector3D& plCollisionModelBoxAA::GetAxisJ() const {
  return mlVectorY;
}

const mlVector3D& plCollisionModelBoxAA::GetAxisK() const {
  return mlVectorZ;
}

// The rows have to match the three single axes above, since the shared box uses both forms.
const mlMatrix3x3& plCollisionModelBoxAA::GetAxes() const {
  return mlMatrix3x3Identity;
}

mlVector3D plCollisionModelBoxAA::GetPointLocal(const mlVector3D& p) const {
  return p - m_centre;
}

mlVector3D plCollisionModelBoxAA::GetVectorLocal(const mlVector3D& v) const {
  return v;
}

mlVector3D plCollisionModelBoxAA::TransformVector(const mlVector3D& v) const {
  return v;
}
