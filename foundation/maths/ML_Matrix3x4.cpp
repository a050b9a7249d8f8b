/*
 * Applies, inverts and combines affine matrices whose fourth row is the translation. Points take
 * that row in and vectors leave it out. The batch transform and the affine product work on whole
 * quadwords, so they clear the spare lanes of the rows they combine, while the scalar methods name
 * x, y and z directly.
 */
#include "foundation/maths/ML_Matrix3x4.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Simd.h"

mlMatrix3x4::mlMatrix3x4(const mlQuaternion& q) {
  mlInternal::RotationRows(q, row0, row1, row2);
  row3 = mlVector3D(0.0f, 0.0f, 0.0f);
  row3.spare = 1.0f;
}

void mlMatrix3x4::SetIdentity() {
  row0 = mlVectorX;
  row1 = mlVectorY;
  row2 = mlVectorZ;
  row3.SetZero();
}

void mlMatrix3x4::SetRotation(const mlQuaternion& q) {
  mlInternal::RotationRows(q, row0, row1, row2);
}

void mlMatrix3x4::SetTranslation(const mlVector3D& v) {
  row3.Set(v.x, v.y, v.z);
  row3.spare = 1.0f;
}

mlVector3D mlMatrix3x4::TransformPoint(const mlVector3D& p) const {
  return mlVector3D(p.x * row0.x + p.y * row1.x + p.z * row2.x + row3.x,
                    p.x * row0.y + p.y * row1.y + p.z * row2.y + row3.y,
                    p.x * row0.z + p.y * row1.z + p.z * row2.z + row3.z);
}

void mlMatrix3x4::TransformPoints(mlVector3D* out, const mlVector3D* in, int count) const {
  using namespace mlSimd;
  // The spare lanes are cleared so that their contents, such as the 1.0 SetTranslation stores,
  // stay out of the sums. The rows are loaded once, before any output is written.
  const Float4 r0 = ClearSpare(Load(&row0));
  const Float4 r1 = ClearSpare(Load(&row1));
  const Float4 r2 = ClearSpare(Load(&row2));
  const Float4 r3 = ClearSpare(Load(&row3));
  for (int i = 0; i < count; ++i) {
    // Each point is read before its own slot is written, which allows out to equal in. Arrays
    // overlapping at a shift would not work: with out = in + 1, the first store replaces the
    // second input.
    const Float4 p = Load(&in[i]);
    Store(&out[i], SplatX(p) * r0 + SplatY(p) * r1 + SplatZ(p) * r2 + r3);
  }
}

mlVector3D mlMatrix3x4::TransformVector(const mlVector3D& v) const {
  return mlVector3D(v.x * row0.x + v.y * row1.x + v.z * row2.x, v.x * row0.y + v.y * row1.y + v.z * row2.y,
                    v.x * row0.z + v.y * row1.z + v.z * row2.z);
}

mlVector3D mlMatrix3x4::TransformVectorByTranspose(const mlVector3D& v) const {
  return mlVector3D(row0 * v, row1 * v, row2 * v);
}

mlVector3D mlMatrix3x4::TransformPointByTranspose(const mlVector3D& p) const {
  // The translation was added last, so it must come off first: with identity axes and row3 (5, 0,
  // 0), the point (7, 0, 0) returns to (2, 0, 0).
  const mlVector3D d = p - row3;
  return mlVector3D(row0 * d, row1 * d, row2 * d);
}

void mlMatrixInvert(mlMatrix3x4& out, const mlMatrix3x4& in) {
  const float m00 = in.row0.x, m01 = in.row0.y, m02 = in.row0.z;
  const float m10 = in.row1.x, m11 = in.row1.y, m12 = in.row1.z;
  const float m20 = in.row2.x, m21 = in.row2.y, m22 = in.row2.z;
  const mlVector3D t = in.row3;

  const float det = m00 * (m11 * m22 - m12 * m21) + m10 * (m21 * m02 - m22 * m01) + m20 * (m01 * m12 - m02 * m11);
  const float inverseDet = 1.0f / det;

  mlMatrix3x4 result;
  result.row0.Set((m11 * m22 - m12 * m21) * inverseDet, (m21 * m02 - m22 * m01) * inverseDet,
                  (m01 * m12 - m02 * m11) * inverseDet);
  result.row1.Set((m12 * m20 - m10 * m22) * inverseDet, (m00 * m22 - m02 * m20) * inverseDet,
                  (m02 * m10 - m00 * m12) * inverseDet);
  result.row2.Set((m10 * m21 - m11 * m20) * inverseDet, (m01 * m20 - m00 * m21) * inverseDet,
                  (m00 * m11 - m01 * m10) * inverseDet);
  // From q = p*A + t follows p = q*inverse(A) - t*inverse(A), so the new translation is the old
  // one passed through the inverse axes and negated. A scale of 2 with t = (4, 0, 0) gives (-2, 0,
  // 0).
  const mlVector3D back = t.x * result.row0 + t.y * result.row1 + t.z * result.row2;
  result.row3.Set(-back.x, -back.y, -back.z);
  out = result;
}

void mlMatrixMultiply(mlMatrix3x4& out, const mlMatrix3x4& a, const mlMatrix3x4& b) {
  using namespace mlSimd;
  const Float4 a0 = ClearSpare(Load(&a.row0));
  const Float4 a1 = ClearSpare(Load(&a.row1));
  const Float4 a2 = ClearSpare(Load(&a.row2));
  const Float4 a3 = ClearSpare(Load(&a.row3));
  // All eight rows are in registers before the first store, so writing out cannot disturb a or b.
  const Float4 b0 = Load(&b.row0);
  const Float4 b1 = Load(&b.row1);
  const Float4 b2 = Load(&b.row2);
  const Float4 b3 = Load(&b.row3);
  Store(&out.row0, SplatX(b0) * a0 + SplatY(b0) * a1 + SplatZ(b0) * a2);
  Store(&out.row1, SplatX(b1) * a0 + SplatY(b1) * a1 + SplatZ(b1) * a2);
  Store(&out.row2, SplatX(b2) * a0 + SplatY(b2) * a1 + SplatZ(b2) * a2);
  // Only b's translation is a point, so only this row adds a's translation: with a scaling by 2
  // and moving by 1 in x, a b translation of 3 becomes 3*2 + 1 = 7.
  Store(&out.row3, SplatX(b3) * a0 + SplatY(b3) * a1 + SplatZ(b3) * a2 + a3);
}

void mlMatrixMultiply(mlMatrix3x3& out, const mlMatrix3x4& a, const mlMatrix3x3& b) {
  // The temporary keeps b's rows intact until all three are transformed, as out may be b.
  const mlMatrix3x3 result(a.TransformVector(b.row0), a.TransformVector(b.row1), a.TransformVector(b.row2));
  out = result;
}
