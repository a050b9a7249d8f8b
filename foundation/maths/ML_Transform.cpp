/*
 * Treats the quaternion, translation and scale as the master state and the three matrix axis rows
 * as a product of them. Setters that change rotation or scale clear the valid flag, and the next
 * GetMatrix call rebuilds the rows. Single forward transforms skip that step, while inverse and
 * batch transforms trigger it. Combination goes through TransformSelf, and combining with an
 * inverse inverts a copy first.
 */
#include "foundation/maths/ML_Transform.h"

#include "foundation/maths/ML_Vector3D.h"

constinit const mlTransform mlTransformIdentity;

mlTransform::mlTransform(const mlQuaternion& rotation, const mlVector3D& translation, float scale)
    : m_matrix(mlMatrix3x4Identity), m_rotation(rotation) {
  m_matrix.row3.Set(translation.x, translation.y, translation.z);
  SetScaleLane(scale);
  SetMatrixValid(false);
}

// The scale needs no separate copy, because it travels in the spare lane of the matrix's row 1.
mlTransform::mlTransform(const mlTransform& other) : m_matrix(other.m_matrix), m_rotation(other.m_rotation) {
  SetMatrixValid(false);
}

mlTransform& mlTransform::operator=(const mlTransform& other) {
  m_matrix = other.m_matrix;
  m_rotation = other.m_rotation;
  SetMatrixValid(false);
  return *this;
}

void mlTransform::SetRotation(const mlQuaternion& rotation) {
  m_rotation = rotation;
  SetMatrixValid(false);
}

void mlTransform::SetScale(float scale) {
  SetScaleLane(scale);
  SetMatrixValid(false);
}

void mlTransform::SetTranslation(const mlVector3D& translation) {
  m_matrix.row3.Set(translation.x, translation.y, translation.z);
}

void mlTransform::ApplyRotation(const mlQuaternion& rotation) {
  // The product applies its right operand first, so the new rotation goes on the left.
  m_rotation = rotation * m_rotation;
  SetMatrixValid(false);
}

void mlTransform::ApplyScale(float scale) {
  SetScaleLane(GetScale() * scale);
  SetMatrixValid(false);
}

void mlTransform::ApplyTranslation(const mlVector3D& offset) {
  m_matrix.row3 += offset;
  SetMatrixValid(false);
}

// Although const, this may write the mutable cache. The returned reference is to the live matrix,
// so its axis rows go out of date at the next change of rotation or scale.
const mlMatrix3x4& mlTransform::GetMatrix() const {
  if (!IsMatrixValid()) {
    UpdateMatrixAlways();
  }
  return m_matrix;
}

void mlTransform::UpdateMatrixAlways() const {
  const float scale = GetScale();
  mlVector3D row0;
  mlVector3D row1;
  mlVector3D row2;
  mlInternal::RotationRows(m_rotation, row0, row1, row2);
  // Set writes x, y and z only, so the scale kept in row 1's spare lane survives the rebuild.
  m_matrix.row0.Set(scale * row0.x, scale * row0.y, scale * row0.z);
  m_matrix.row1.Set(scale * row1.x, scale * row1.y, scale * row1.z);
  m_matrix.row2.Set(scale * row2.x, scale * row2.y, scale * row2.z);
  SetMatrixValid(true);
}

void mlTransform::SetMatrix(const mlMatrix3x4& m) {
  const mlMatrix3x4 source = m;
  // Normalising works on this separate copy, so source.row0 still has its full length when the
  // scale is read from it below.
  mlMatrix3x3 axes(source.row0, source.row1, source.row2);
  axes.row0.Normalise();
  axes.row1.Normalise();
  axes.row2.Normalise();
  m_rotation = mlQuaternionFromRotationMatrix(axes);
  m_matrix.row3.Set(source.row3.x, source.row3.y, source.row3.z);
  SetScaleLane(source.row0.Magnitude());
  SetMatrixValid(false);
}

mlVector3D mlTransform::TransformPoint(const mlVector3D& p) const {
  return m_rotation.TransformVector(GetScale() * p) + m_matrix.row3;
}

mlVector3D mlTransform::TransformVector(const mlVector3D& v) const {
  return m_rotation.TransformVector(GetScale() * v);
}

mlVector3D mlTransform::TransformPointInverse(const mlVector3D& p) const {
  const mlMatrix3x4& m = GetMatrix();
  // Each axis row already carries the scale once and the transformed point carries it again, hence
  // the square. With scale 2, a local x of 3 lies 6 along the axis, its dot product with the row
  // is 12, and 12 / 4 gives 3 back. The scale must not be 0.
  const float scaleSquared = GetScale() * GetScale();
  const mlVector3D d = p - m.row3;
  return mlVector3D((m.row0 * d) / scaleSquared, (m.row1 * d) / scaleSquared, (m.row2 * d) / scaleSquared);
}

mlVector3D mlTransform::TransformVectorInverse(const mlVector3D& v) const {
  const mlMatrix3x4& m = GetMatrix();
  const float scaleSquared = GetScale() * GetScale();
  return mlVector3D((m.row0 * v) / scaleSquared, (m.row1 * v) / scaleSquared, (m.row2 * v) / scaleSquared);
}

void mlTransform::TransformPoints(mlVector3D* out, const mlVector3D* in, int count) const {
  GetMatrix().TransformPoints(out, in, count);
}

void mlTransform::Invert() {
  // Flipping w alone gives the negated conjugate, which stands for the same rotation as the
  // conjugate: the inverse of a unit quaternion. It must come before the next line, which needs
  // the inverse rotation.
  m_rotation.w = -m_rotation.w;
  const mlVector3D rotated = m_rotation.TransformVector(m_matrix.row3);
  float scale = GetScale();
  if (scale == 1.0f) {
    m_matrix.row3.Set(-rotated.x, -rotated.y, -rotated.z);
  } else {
    scale = 1.0f / scale;
    SetScaleLane(scale);
    // Scale 2 and translation (4, 0, 0) without rotation invert to scale 0.5 and translation (-2,
    // 0, 0): the point 1 goes to 6, and 0.5 * 6 - 2 gives 1 again.
    m_matrix.row3.Set(-scale * rotated.x, -scale * rotated.y, -scale * rotated.z);
  }
  SetMatrixValid(false);
}

void mlTransform::Interpolate(float t, const mlTransform& a, const mlTransform& b) {
  // All three results are worked out before a member is written, so this transform may itself be a
  // or b.
  const mlQuaternion rotation = mlQuaternionInterpolate(t, a.m_rotation, b.m_rotation, 0);
  const mlVector3D translation = mlInterpolate(t, a.GetTranslation(), b.GetTranslation());
  const float scale = a.GetScale() + t * (b.GetScale() - a.GetScale());
  m_rotation = rotation;
  m_matrix.row3.Set(translation.x, translation.y, translation.z);
  SetScaleLane(scale);
  SetMatrixValid(false);
}

void mlTransform::TransformSelf(const mlTransform& parent) {
  // Copies of the parent's values keep the result right even when the parent is this same
  // transform.
  const mlQuaternion parentRotation = parent.m_rotation;
  const mlVector3D parentTranslation = parent.GetTranslation();
  const float parentScale = parent.GetScale();
  // The old translation is a point in the parent's space. At (1, 0, 0) under an unrotated parent
  // with scale 2 and translation (5, 0, 0), it becomes (7, 0, 0).
  const mlVector3D translation = parentRotation.TransformVector(GetTranslation()) * parentScale + parentTranslation;
  m_rotation = parentRotation * m_rotation;
  m_matrix.row3.Set(translation.x, translation.y, translation.z);
  SetScaleLane(GetScale() * parentScale);
  SetMatrixValid(false);
}

void mlCombineTransform(mlTransform& out, const mlTransform& a, const mlTransform& b) {
  // Copying a into out would destroy b here, so the result is built in a temporary.
  if (&out == &b) {
    mlTransform combined(a);
    combined.TransformSelf(b);
    out = combined;
    return;
  }
  if (&out != &a) {
    out = a;
  }
  out.TransformSelf(b);
}

void mlCombineTransformInverse(mlTransform& out, const mlTransform& a, const mlTransform& b) {
  // Inverting a copy leaves b unchanged and lets out be b.
  mlTransform inverse(b);
  inverse.Invert();
  mlCombineTransform(out, a, inverse);
}
