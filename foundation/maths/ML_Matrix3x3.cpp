/*
 * Implements rotation matrices for row vectors, where a vector's components weight the rows.
 * Products are built by transforming the right operand's rows, and transposes serve as inverses
 * for orthonormal matrices.
 */
#include "foundation/maths/ML_Matrix3x3.h"

#include "foundation/maths/ML_Quaternion.h"

void mlMatrix3x3::SetIdentity() {
  row0 = mlVectorX;
  row1 = mlVectorY;
  row2 = mlVectorZ;
}

void mlMatrix3x3::SetRotation(const mlQuaternion& q) {
  mlInternal::RotationRows(q, row0, row1, row2);
}

mlVector3D mlMatrix3x3::Transform(const mlVector3D& v) const {
  return mlVector3D(v.x * row0.x + v.y * row1.x + v.z * row2.x, v.x * row0.y + v.y * row1.y + v.z * row2.y,
                    v.x * row0.z + v.y * row1.z + v.z * row2.z);
}

mlVector3D mlMatrix3x3::TransformByTranspose(const mlVector3D& v) const {
  return mlVector3D(row0 * v, row1 * v, row2 * v);
}

// For an orthonormal other, the result applies this matrix first and then the inverse of other,
// without forming a transpose.
mlMatrix3x3 mlMatrix3x3::MultiplyByTranspose(const mlMatrix3x3& other) const {
  return mlMatrix3x3(mlVector3D(row0 * other.row0, row0 * other.row1, row0 * other.row2),
                     mlVector3D(row1 * other.row0, row1 * other.row1, row1 * other.row2),
                     mlVector3D(row2 * other.row0, row2 * other.row1, row2 * other.row2));
}

void mlMatrixTranspose(mlMatrix3x3& out, const mlMatrix3x3& in) {
  // Without the copy, a call with out as in would overwrite row0.y and row0.z before rows 1 and 2
  // read them.
  const mlMatrix3x3 source = in;
  out.row0.Set(source.row0.x, source.row1.x, source.row2.x);
  out.row1.Set(source.row0.y, source.row1.y, source.row2.y);
  out.row2.Set(source.row0.z, source.row1.z, source.row2.z);
}

void mlMatrixMultiply(mlMatrix3x3& out, const mlMatrix3x3& a, const mlMatrix3x3& b) {
  // Each row of b is the image of an axis, so passing it through a gives that axis's image under
  // both.
  const mlMatrix3x3 result(a.Transform(b.row0), a.Transform(b.row1), a.Transform(b.row2));
  out = result;
}
