/*
 * Adds a rotation to the shared mesh code: TransformFrom splits a matrix into rotation, scale and
 * position, and the base class's vertices and queries pass through that rotation by way of Rotate
 * and RotateBack.
 */
#include "collision/PL_CollisionModelMesh.h"

#include "foundation/maths/ML_Matrix3x4.h"

#include <cmath>

plCollisionModelMesh::plCollisionModelMesh() : m_rotation(mlMatrix3x3Identity) {
  Initialise();
}

void plCollisionModelMesh::Initialise() {
  plCollisionModelMeshGeneric::Initialise();
  m_rotation = mlMatrix3x3Identity;
}

plCollisionModel* plCollisionModelMesh::CreateCopy() const {
  return new plCollisionModelMesh(*this);
}

mlVector3D plCollisionModelMesh::Rotate(const mlVector3D& v) const {
  return m_rotation.Transform(v);
}

mlVector3D plCollisionModelMesh::RotateBack(const mlVector3D& v) const {
  return m_rotation.TransformByTranspose(v);
}

void plCollisionModelMesh::TransformFrom(const mlMatrix3x4& matrix, float scale, const plCollisionModel& source) {
  const auto& from = static_cast<const plCollisionModelMesh&>(source);
  // The rows carry the scale, so dividing it out leaves the pure rotation whose transpose serves
  // as its inverse; scale must not be 0.
  const float inverse = 1.0f / scale;
  m_rotation = mlMatrix3x3(matrix.row0 * inverse, matrix.row1 * inverse, matrix.row2 * inverse);
  m_centre = matrix.TransformPoint(from.m_centre);
  m_radius = from.m_radius * scale;
  m_position = matrix.TransformPoint(from.m_position);
  m_scale = from.m_scale * scale;
  const mlVector3D* rows[3] = {&m_rotation.row0, &m_rotation.row1, &m_rotation.row2};
  // Absolute values keep opposite signs from cancelling: half extents 2 and 1 turned by 45 degrees
  // reach 0.707 * 2 + 0.707 * 1, about 2.12.
  for (int j = 0; j < 3; ++j) {
    float reach = 0.0f;
    for (int i = 0; i < 3; ++i) reach += std::fabs((*rows[i])[j]) * from.m_halfExtent[i];
    m_halfExtent[j] = scale * reach;
  }
}
